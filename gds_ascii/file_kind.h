#pragma once
// The file-kind test: what a layout file is, told from its first bytes,
// never from its name. No file passes both tests: a stream file begins with
// a zero byte, an ASCII header only with blanks or "VERSION".
#include <string>

namespace TD::Lithoscan {

// True when the file's first four bytes are 00 06 00 02: a HEADER record of
// a GDSII stream file. False when the file cannot be opened or is shorter.
bool is_binary_gds(const std::string& path);

// True when the first 1024 bytes of the file (all of them for a shorter
// file) begin with an ASCII GDS header with a nonzero version and two
// positive units. A header too long to end within those bytes is not
// recognised. False when the file cannot be opened.
bool is_ascii_gds(const std::string& path);

} // namespace TD::Lithoscan
