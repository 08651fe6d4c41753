/*
 * Saves documents through util::ReplacingFile, so the target is swapped in only after a complete
 * write. Each document is first built in a string stream, then handed as one byte view to
 * save_file_replacing, which writes it in a retrying loop and then commits.
 */
#include "project/save_file.h"

#include <cerrno>
#include <sstream>
#include <unistd.h>

#include "project/project_document.h"
#include "util/replacing_file.h"

namespace TD::Lithoscan {

namespace {

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // write may take fewer bytes than asked. The loop sends the rest, and a call interrupted
        // by a signal (EINTR) is retried instead of counted as a failure.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

void save_file_replacing(const std::string& path, std::string_view bytes)
{
    util::ReplacingFile file(path);
    if (!file.created())
        throw SaveFailure("Cannot create file " + path);
    // A write that failed is not committed: the new file is removed.
    if (!write_all(file.fd(), bytes) || !file.commit(true))
        throw SaveFailure("Cannot write file " + path);
}

void save_project(const std::string& path, ProjectParams& project)
{
    // write_project clears the flag as soon as the string stream has taken the text, before any
    // file exists, so the earlier value is kept to restore it if the save throws.
    const bool was_modified = project.modified;
    std::ostringstream out;
    write_project(out, project);
    try {
        save_file_replacing(path, out.view());
    } catch (...) {
        project.modified = was_modified;
        throw;
    }
}

void save_layer_document(const std::string& path, const LayerList& layers)
{
    std::ostringstream out;
    write_layer_document(out, layers);
    save_file_replacing(path, out.view());
}

} // namespace TD::Lithoscan
