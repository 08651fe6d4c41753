#pragma once
// The characters of one stored text, in 16 bytes.
//
// A layer may hold a hundred thousand texts, nearly all of them short net
// names ("vdd", "gnd"); a std::string spends 32 bytes on each. Up to 11
// characters are kept here in place, NUL-terminated; a longer text goes to
// one heap block of its own, which this object owns. The characters are
// kept exactly, embedded NULs included; c_str() stays valid as long as the
// object lives and is not assigned to.
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace TD::Lithoscan {

class TextChars {
public:
    TextChars() { chars_[0] = '\0'; }
    explicit TextChars(std::string_view s) { assign(s); }
    // Implicit, so that a text record can be written as {{x, y}, "VDD"}.
    TextChars(const char* s) : TextChars(std::string_view(s)) {}
    TextChars(const TextChars& other) : TextChars(other.view()) {}
    TextChars(TextChars&& other) noexcept : size_(other.size_)
    {
        std::memcpy(chars_, other.chars_, sizeof chars_);
        other.size_ = 0;
        other.chars_[0] = '\0';
    }
    TextChars& operator=(const TextChars& other)
    {
        if (this != &other) {
            TextChars copy(other);
            swap(copy);
        }
        return *this;
    }
    TextChars& operator=(TextChars&& other) noexcept
    {
        TextChars taken(std::move(other));
        swap(taken);
        return *this;
    }
    ~TextChars()
    {
        if (on_heap())
            delete[] heap();
    }

    const char* c_str() const { return on_heap() ? heap() : chars_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view view() const { return {c_str(), size_}; }
    // A copy; there is no implicit conversion, so no caller can take c_str()
    // of a temporary by mistake.
    std::string str() const { return std::string(view()); }

    void swap(TextChars& other) noexcept
    {
        std::swap(size_, other.size_);
        char t[sizeof chars_];
        std::memcpy(t, chars_, sizeof chars_);
        std::memcpy(chars_, other.chars_, sizeof chars_);
        std::memcpy(other.chars_, t, sizeof chars_);
    }

    friend bool operator==(const TextChars& a, std::string_view b) { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& os, const TextChars& t) { return os << t.view(); }

private:
    static constexpr std::size_t in_place = 11;

    bool on_heap() const { return size_ > in_place; }
    // The block's address is kept in the first bytes of chars_, copied in
    // and out, so that the object needs no pointer alignment.
    char* heap() const
    {
        char* p;
        std::memcpy(&p, chars_, sizeof p);
        return p;
    }
    void assign(std::string_view s)
    {
        size_ = static_cast<std::uint32_t>(s.size());
        char* to = chars_;
        if (on_heap()) {
            to = new char[s.size() + 1];
            std::memcpy(chars_, &to, sizeof to);
        }
        std::memcpy(to, s.data(), s.size());
        to[s.size()] = '\0';
    }

    std::uint32_t size_ = 0;
    char chars_[in_place + 1];
};

} // namespace TD::Lithoscan
