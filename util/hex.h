#pragma once
// Hex dumps of byte runs and cutting a text at a separator.
#include <string>
#include <vector>

namespace TD::util {

// Two lower-case hex digits per byte, high digit first; with `blank` set a
// blank follows every byte, the last one included. No bytes give "".
std::string to_hex(const std::vector<unsigned char>& bytes, bool blank);

// The pieces of `text` between separators, empty ones included: always one
// more piece than `text` has separators (the empty text gives one empty piece).
std::vector<std::string> split(const std::string& text, char separator);

} // namespace TD::util
