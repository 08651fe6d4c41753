#pragma once
// The characters of one stored text, in 12 bytes.
//
// A layer may hold a hundred thousand texts, nearly all of them short net
// names ("vdd", "gnd"); a std::string spends 32 bytes on each. Up to 11
// characters are kept here in place, NUL-terminated; a longer text goes to
// one heap block of its own, which this object owns. The characters are
// kept exactly, embedded NULs included; c_str() stays valid as long as the
// object lives and is not assigned to.
//
// In place, the last byte holds 11 less the length, so that an 11-character
// text ends in the 0 it needs as terminator. A text on the heap marks that
// byte with heap_mark and keeps the block's address in the first bytes; the
// block holds the length (4 bytes), the characters and a NUL.
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace TD::Lithoscan {

class TextChars {
public:
    TextChars() { set_empty(); }
    explicit TextChars(std::string_view s) { assign(s); }
    // Implicit, so that a text record can be written as {{x, y}, "VDD"}.
    TextChars(const char* s) : TextChars(std::string_view(s)) {}
    TextChars(const TextChars& other) : TextChars(other.view()) {}
    TextChars(TextChars&& other) noexcept
    {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.set_empty();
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

    const char* c_str() const { return on_heap() ? heap() + sizeof(std::uint32_t) : bytes_; }
    std::size_t size() const
    {
        if (!on_heap())
            return in_place - static_cast<unsigned char>(bytes_[in_place]);
        std::uint32_t n;
        std::memcpy(&n, heap(), sizeof n);
        return n;
    }
    bool empty() const { return size() == 0; }
    std::string_view view() const { return {c_str(), size()}; }
    // A copy; there is no implicit conversion, so no caller can take c_str()
    // of a temporary by mistake.
    std::string str() const { return std::string(view()); }

    void swap(TextChars& other) noexcept
    {
        char t[sizeof bytes_];
        std::memcpy(t, bytes_, sizeof bytes_);
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        std::memcpy(other.bytes_, t, sizeof bytes_);
    }

    friend bool operator==(const TextChars& a, std::string_view b) { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& os, const TextChars& t) { return os << t.view(); }

private:
    static constexpr std::size_t in_place = 11;
    static constexpr unsigned char heap_mark = 0xff;

    bool on_heap() const { return static_cast<unsigned char>(bytes_[in_place]) == heap_mark; }
    // The block's address is kept in the first bytes, copied in and out, so
    // that the object needs no pointer alignment.
    char* heap() const
    {
        char* p;
        std::memcpy(&p, bytes_, sizeof p);
        return p;
    }
    void set_empty()
    {
        bytes_[0] = '\0';
        bytes_[in_place] = static_cast<char>(in_place);
    }
    void assign(std::string_view s)
    {
        if (s.size() <= in_place) {
            std::memcpy(bytes_, s.data(), s.size());
            bytes_[s.size()] = '\0';
            bytes_[in_place] = static_cast<char>(in_place - s.size());
            return;
        }
        const auto n = static_cast<std::uint32_t>(s.size());
        char* block = new char[sizeof n + s.size() + 1];
        std::memcpy(block, &n, sizeof n);
        std::memcpy(block + sizeof n, s.data(), s.size());
        block[sizeof n + s.size()] = '\0';
        std::memcpy(bytes_, &block, sizeof block);
        bytes_[in_place] = static_cast<char>(heap_mark);
    }

    char bytes_[in_place + 1];
};

} // namespace TD::Lithoscan
