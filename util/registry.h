#pragma once
// One string value of the registry named by a single path text:
// ROOT\key\value-name, where ROOT is exactly (case-sensitive)
// "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER" or "HKEY_CURRENT_CONFIG", the key
// is everything between the first and the last backslash (it may hold more
// backslashes) and the value name follows the last one. A path of another
// root, without a backslash, or with an empty key or value name is refused.
#include <string>

namespace TD::util {

// Reads the string value into `value`. A missing value reads as "" and
// counts as success. False (and `value` untouched) for a refused path or a
// key that cannot be opened. A value of a non-string type raises the
// platform's RegistryException.
bool read_registry_string(const std::string& path, std::string& value);

// Writes `value` as a string value; with `create` set a missing key and its
// parents are made. False for a refused path or a key that cannot be opened
// or made.
bool write_registry_string(const std::string& path, const std::string& value, bool create);

} // namespace TD::util
