#pragma once
// Stand-in for the Windows registry: a per-user store of keys and string
// values in files under $XDG_CONFIG_HOME (default ~/.config), folder
// "Tarn Design/registry", one JSON file per predefined root. As in the
// registry, keys exist apart from values and key and value names compare
// without regard to case (the first spelling is kept). Every call reads the
// file afresh and every change rewrites it atomically, so nothing is cached
// between objects. Text is UTF-8 throughout.
#include <filesystem>
#include <string>

namespace TD::platform {

enum class RegistryRoot { local_machine, current_user, current_config };

// The folder that holds the store files; follows $XDG_CONFIG_HOME each call.
std::filesystem::path registry_folder();

// One open key at a time, like the component library's TRegistry. Key paths
// are backslash-separated and taken from the root (a leading backslash is
// allowed); an empty key name inside a path ("a\\b", "a\") never opens.
class TRegistry {
public:
    TRegistry() = default;
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // Root of the keys opened from now on; closes any open key.
    void SetRootKey(RegistryRoot root);
    RegistryRoot RootKey() const { return root_; }

    // Opens an existing key for reading only.
    bool OpenKeyReadOnly(const std::string& key);
    // Opens a key for reading and writing; with `canCreate` a missing key
    // and its missing parents are made. False when the key is missing (and
    // not to be made) or the store cannot be written.
    bool OpenKey(const std::string& key, bool canCreate);
    void CloseKey();
    bool HasOpenKey() const { return open_; }

    // The string value `name` of the open key; "" when there is no such
    // value or no open key. A value of another type raises
    // RegistryException "Invalid data type for '<name>'".
    std::string ReadString(const std::string& name) const;
    // Stores `value` as a string value. Raises RegistryException
    // "Failed to set data for '<name>'" when no key is open for writing, the
    // key has been deleted meanwhile or the store cannot be written.
    void WriteString(const std::string& name, const std::string& value);

private:
    RegistryRoot root_ = RegistryRoot::current_user;
    std::string key_;
    bool open_ = false;
    bool writable_ = false;
};

} // namespace TD::platform
