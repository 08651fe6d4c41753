#pragma once
// The component library's exception: a message meant for the user. It is
// also a std::exception whose what() is the message in UTF-8, so code that
// only knows standard exceptions still shows its text. `RegistryException`
// is what the registry raises for a value it cannot read or write.
#include <exception>
#include <string>

#include "platform/strings.h"

namespace TD::platform {

class Exception : public std::exception {
public:
    explicit Exception(const UnicodeString& message)
        : message_(message), utf8_(message.toStdString())
    {
    }
    explicit Exception(const char* message) : Exception(std::string(message)) {}
    explicit Exception(const std::string& message)
        : message_(QString::fromStdString(message)), utf8_(message)
    {
    }

    const UnicodeString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    UnicodeString message_;
    std::string utf8_;
};

class RegistryException : public Exception {
public:
    using Exception::Exception;
};

// Call inside a catch block: the text of the exception being handled, by
// the first kind that fits: the message of an Exception, what() of a
// std::exception, a thrown C string, a thrown std::string, else
// "internal error" (also outside a handler). Never throws.
std::string current_exception_text();

} // namespace TD::platform
