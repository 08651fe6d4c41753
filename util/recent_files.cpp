#include "util/recent_files.h"

#include <cstddef>

#include "platform/registry.h"
#include "util/hex.h"
#include "util/registry.h"

namespace TD::util {

namespace {

// The program's key below HKEY_CURRENT_USER, without its title.
constexpr char program_key_parent[] = "SOFTWARE\\Tarn Design\\";

} // namespace

std::string program_key_path(const std::string& title)
{
    return std::string("HKEY_CURRENT_USER\\") + program_key_parent + title;
}

bool ensure_program_key(const std::string& title)
{
    platform::TRegistry registry;
    registry.SetRootKey(platform::RegistryRoot::current_user);
    const bool opened = registry.OpenKey(program_key_parent + title, true);
    registry.CloseKey();
    return opened;
}

void add_recent_file(const std::string& entry, const std::string& title)
{
    const std::string path = program_key_path(title) + "\\Recent";
    std::string list;
    if (!read_registry_string(path, list))
        return;

    const std::vector<std::string> earlier = split(list, ';');
    if (!earlier.empty() && earlier.front() == entry)
        return;

    // Only the first ten earlier positions are looked at, so the result never
    // passes eleven entries even when skipped elements leave room.
    std::string updated = entry;
    for (std::size_t i = 0; i < earlier.size() && i < 10; ++i) {
        if (earlier[i].empty() || earlier[i] == entry)
            continue;
        updated += ';';
        updated += earlier[i];
    }
    write_registry_string(path, updated, true);
}

} // namespace TD::util
