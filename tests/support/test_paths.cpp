/*
 * Locates the shared data folder and gives each test scratch state. TempDir is a fresh folder that
 * is removed on destruction. ScopedConfigHome and ScopedEnv override environment variables and
 * restore the earlier value, or unset the variable, when they go. ScopedConfigHome builds on
 * TempDir, pointing XDG_CONFIG_HOME at its own folder for as long as it lives.
 */
#include "tests/support/test_paths.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace TD::test {

std::filesystem::path shared_data_dir()
{
    // A set but empty LITHOSCAN_DATA falls back to the built-in LITHOSCAN_SHARED_DATA path.
    if (const char* env = std::getenv("LITHOSCAN_DATA"); env && *env)
        return env;
    return LITHOSCAN_SHARED_DATA;
}

bool has_shared_data()
{
    std::error_code ec;
    // Any error, a missing path included, reads as false.
    return std::filesystem::is_directory(shared_data_dir(), ec);
}

TempDir::TempDir()
{
    static std::atomic<unsigned> counter{0};
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        // The pid keeps parallel test processes apart, and the atomic counter keeps the TempDirs
        // of one process apart. If a leftover folder holds the name, create_directory returns
        // false and the loop tries the next counter value; other failures throw.
        path_ = base / ("lithoscan-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        if (std::filesystem::create_directory(path_))
            break;
    }
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when the folder is already gone
    // or cannot be fully removed.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& name, const std::string& bytes) const
{
    auto p = path_ / name;
    std::ofstream out(p, std::ios::binary);
    // Writes the raw bytes, so embedded NULs survive. An existing file of that name is
    // overwritten.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write test file " + p.string());
    return p;
}

ScopedConfigHome::ScopedConfigHome()
{
    if (const char* old = std::getenv("XDG_CONFIG_HOME"))
        saved_ = old;
    // dir_ is declared before saved_, so the folder already exists when this body runs.
    setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
}

ScopedConfigHome::~ScopedConfigHome()
{
    if (saved_)
        setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name)
{
    // The old value is copied before setenv runs, since setenv may invalidate the pointer getenv
    // returned. name_ keeps only the pointer, so `name` must outlive the object.
    if (const char* old = std::getenv(name))
        saved_ = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (saved_)
        setenv(name_, saved_->c_str(), 1);
    else
        unsetenv(name_);
}

} // namespace TD::test
