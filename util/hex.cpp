/*
 * Hex-dumps byte vectors and splits text at a separator character.
 */
#include "util/hex.h"

namespace TD::util {

std::string to_hex(const std::vector<unsigned char>& bytes, bool blank)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    // Reserves the exact final length: 3 bytes with blanks give 9 characters.
    text.reserve(bytes.size() * (blank ? 3 : 2));
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
        if (blank)
            text += ' ';
    }
    return text;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    for (;;) {
        const auto found = text.find(separator, start);
        if (found == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, found - start));
        // A trailing separator leaves start at size(), so the last substr adds an empty piece:
        // "a;" gives "a" and "".
        start = found + 1;
    }
}

} // namespace TD::util
