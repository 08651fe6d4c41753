#pragma once
// Where tests find real layout files and where they write their own.
#include <filesystem>
#include <optional>
#include <string>

namespace TD::test {

// The folder of real layout and DSPF files written by other tools
// ($LITHOSCAN_DATA, else ../shared/data beside the source tree). It may be
// absent: callers skip when `has_shared_data()` is false.
std::filesystem::path shared_data_dir();
bool has_shared_data();

// A fresh, empty folder for one test, removed when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }
    // Writes `bytes` to a file of this folder and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// Points $XDG_CONFIG_HOME (where the registry store lives) at a fresh
// folder while the object lives, then restores it.
class ScopedConfigHome {
public:
    ScopedConfigHome();
    ~ScopedConfigHome();
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

    const std::filesystem::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
    std::optional<std::string> saved_;
};

// Sets (or with null unsets) an environment variable while the object
// lives, then restores it; programs a test starts inherit it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

} // namespace TD::test
