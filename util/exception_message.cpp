/*
 * Appends the platform layer's text for the exception currently being handled.
 */
#include "util/exception_message.h"

#include "platform/exception.h"

namespace TD::util {

std::string& append_exception_message(std::string& text)
{
    return text += platform::current_exception_text();
}

} // namespace TD::util
