#pragma once
// The recently used files: the string value "Recent" of the key
// HKEY_CURRENT_USER\SOFTWARE\Tarn Design\<program title>, entries joined by
// ';' without blanks, newest first, at most eleven after an update. The list
// is only kept once that key exists, which the program's first start makes
// (as an installer would have).
#include <string>

namespace TD::util {

// "HKEY_CURRENT_USER\SOFTWARE\Tarn Design\" + title: the program's key.
std::string program_key_path(const std::string& title);

// Creates the program's key (and its parents) when it is missing. True when
// the key exists afterwards.
bool ensure_program_key(const std::string& title);

// Puts `entry` at the head of the list: the entry, then the first ten earlier
// entries that are neither empty nor equal to it; later ones are dropped.
// Writes nothing when the key does not exist or the entry already heads the
// list (case-sensitive). Reports nothing.
void add_recent_file(const std::string& entry, const std::string& title);

} // namespace TD::util
