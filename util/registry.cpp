/*
 * Splits one path text into a root, a key and a value name, then reads or writes that string value
 * through a platform registry object opened on the key. Both calls refuse a bad path before the
 * registry is touched, and they close the key after the single read or write.
 */
#include "util/registry.h"

#include <optional>

#include "platform/registry.h"

namespace TD::util {

namespace {

// The three parts of a path that split_registry_path has accepted.
struct RegistryPath {
    platform::RegistryRoot root;
    std::string key;
    std::string value_name;
};

std::optional<RegistryPath> split_registry_path(const std::string& path)
{
    const auto first = path.find('\\');
    // Without a backslash, npos makes substr take the whole path. That text then matches no root,
    // or, if it is exactly a root name, fails the rfind test below.
    const std::string root_name = path.substr(0, first);
    RegistryPath result;
    if (root_name == "HKEY_LOCAL_MACHINE")
        result.root = platform::RegistryRoot::local_machine;
    else if (root_name == "HKEY_CURRENT_USER")
        result.root = platform::RegistryRoot::current_user;
    else if (root_name == "HKEY_CURRENT_CONFIG")
        result.root = platform::RegistryRoot::current_config;
    else
        return std::nullopt;

    const auto last = path.rfind('\\');
    if (last == std::string::npos)
        return std::nullopt;
    result.value_name = path.substr(last + 1);
    // With a single backslash first == last and the key is empty: refused.
    result.key = last > first ? path.substr(first + 1, last - first - 1) : std::string();
    if (result.key.empty() || result.value_name.empty())
        return std::nullopt;
    return result;
}

} // namespace

bool read_registry_string(const std::string& path, std::string& value)
{
    const auto parts = split_registry_path(path);
    if (!parts)
        return false;
    platform::TRegistry registry;
    registry.SetRootKey(parts->root);
    // A read-only open, so reading needs no write access. On failure `value` is left unchanged.
    if (!registry.OpenKeyReadOnly(parts->key))
        return false;
    value = registry.ReadString(parts->value_name);
    registry.CloseKey();
    return true;
}

bool write_registry_string(const std::string& path, const std::string& value, bool create)
{
    const auto parts = split_registry_path(path);
    if (!parts)
        return false;
    platform::TRegistry registry;
    registry.SetRootKey(parts->root);
    // `create` decides whether a missing key and its parents are made or the write fails.
    if (!registry.OpenKey(parts->key, create))
        return false;
    registry.WriteString(parts->value_name, value);
    registry.CloseKey();
    return true;
}

} // namespace TD::util
