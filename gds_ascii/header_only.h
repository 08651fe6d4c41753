#pragma once
// The ASCII half of the file-kind test: does a byte range begin with an
// ASCII GDS library header?
namespace TD::GdsAsc {

// True when [first, last) begins with the header records VERSION through
// the second UNITS value (the grammar the library level begins with), the
// version is not 0 and both units are greater than 0. What follows the
// header does not matter. Reads no byte outside the range, keeps nothing
// and reports nothing.
bool match_header(const char* first, const char* last);

} // namespace TD::GdsAsc
