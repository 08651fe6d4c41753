#pragma once
// MD5 digest of a text (RFC 1321) written as 32 characters. The hex form is
// the usual lower-case digest; the letter form writes each four-bit value v
// as 'a' + v, so names made from it hold only the letters a to p (the
// renderer names its cached thumbnails this way).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace TD::util {

// The 32 digest characters and a terminating zero, held by value so that
// making one never touches the heap. A default-made text is empty.
class Md5Text {
public:
    static constexpr std::size_t capacity = 32;

    Md5Text() = default;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const char* c_str() const { return chars_.data(); }
    std::string_view view() const { return {chars_.data(), size_}; }
    std::string str() const { return std::string(view()); }
    char operator[](std::size_t i) const { return chars_[i]; }

    friend bool operator==(const Md5Text& a, std::string_view b) { return a.view() == b; }

private:
    friend Md5Text md5(const std::string& text, bool hex);

    std::array<char, capacity + 1> chars_{};
    std::size_t size_ = 0;
};

// The 16 digest bytes of RFC 1321 over the bytes of `data`, in the RFC's order.
std::array<unsigned char, 16> md5_digest(std::string_view data);

// The digest of `text` (its stored bytes, no terminator) as 32 characters:
// lower-case hex digits with `hex` set, letters a-p with it clear; the high
// four bits of each byte first.
Md5Text md5(const std::string& text, bool hex);

} // namespace TD::util
