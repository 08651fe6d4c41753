#pragma once
// The text of the exception being handled, for error boxes and message lists.
#include <string>

namespace TD::util {

// Call inside a catch block. Appends, by the first kind that fits: the
// message of a platform Exception (nothing when it is empty), what() of a
// std::exception, a thrown C string, a thrown std::string, else
// "internal error". Never lets the exception escape; outside a handler it
// appends "internal error". Returns `text`.
std::string& append_exception_message(std::string& text);

} // namespace TD::util
