#pragma once
// Exceptions that carry one fixed text as what(): the texts the readers log
// and the error boxes show, under types a handler can name.
#include <exception>

namespace TD::util {

// A fixed text (a string literal: never copied, never freed).
class TextError : public std::exception {
public:
    explicit TextError(const char* text) noexcept : text_(text) {}
    const char* what() const noexcept override { return text_; }

private:
    const char* text_;
};

// A checked index at or past a fixed container's size: "Array::at".
class IndexError : public TextError {
public:
    IndexError() noexcept : TextError("Array::at") {}
};

// No room for more elements in a fixed container: "StaticVector::push_back".
class CapacityError : public TextError {
public:
    CapacityError() noexcept : TextError("StaticVector::push_back") {}
};

// A failed file access: "Can't open file", "file seek error", "file read
// error" or "file write error".
class FileError : public TextError {
public:
    using TextError::TextError;
};

} // namespace TD::util
