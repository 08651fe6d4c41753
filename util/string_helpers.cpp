#include "util/string_helpers.h"

namespace TD::util {

std::string to_std_string(const platform::UnicodeString& text)
{
    return text.toStdString();
}

std::string& append_ansi_string(std::string& text, const platform::AnsiString& tail)
{
    if (!tail.isEmpty())
        text.append(tail.constData(), static_cast<std::size_t>(tail.size()));
    return text;
}

platform::AnsiString char_to_string(char c)
{
    // "%c" writes the character into a C string, so a zero ends it at once.
    return c == '\0' ? platform::AnsiString() : platform::AnsiString(1, c);
}

} // namespace TD::util
