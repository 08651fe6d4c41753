#pragma once
// Conversions between the platform's strings and std::string. Inside the
// program text is UTF-8, which is also the 8-bit form of a UnicodeString.
#include <string>

#include "platform/strings.h"

namespace TD::util {

// The text in 8 bits (UTF-8); an empty text gives "".
std::string to_std_string(const platform::UnicodeString& text);

// Appends the 8-bit characters of `tail` (all of them, zeros included) and
// returns `text`, so that calls chain.
std::string& append_ansi_string(std::string& text, const platform::AnsiString& tail);

// The one character `c`, formatted with "%c"; the zero character formats
// to the empty text.
platform::AnsiString char_to_string(char c);

} // namespace TD::util
