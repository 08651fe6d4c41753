#include "util/recent_files.h"

#include <cstddef>

#include "platform/registry.h"
#include "util/hex.h"
#include "util/registry.h"

namespace TD::util {

std::string program_key_path(const std::string& title)
{
    return "HKEY_CURRENT_USER\\SOFTWARE\\Tarn Design\\" + title;
}

bool ensure_program_key(const std::string& title)
{
    platform::TRegistry registry;
    registry.SetRootKey(platform::RegistryRoot::current_user);
    const bool opened = registry.OpenKey("SOFTWARE\\Tarn Design\\" + title, true);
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
