#pragma once
// Writing a file so that a failed write never leaves a damaged file behind:
// the bytes go to a new file beside the target, which takes the target's
// place (by rename) only when it is committed; a new file that is not
// committed is removed. A link is followed, so the linked file is replaced
// and the link stays; a replaced file's permission bits carry over.
//
// A target that exists and is not a regular file (a device such as
// /dev/null, a named pipe) cannot be replaced by a rename: it is written in
// place, and nothing is removed on failure.
#include <string>

#include "util/no_copy.h"

namespace TD::util {

class ReplacingFile : NoCopy {
public:
    // Creates the new file (exclusively, so no other file is ever opened
    // through a guessed name). created() says whether that worked.
    explicit ReplacingFile(const std::string& target);
    // Removes the new file unless it was committed.
    ~ReplacingFile();

    bool created() const { return fd_ >= 0; }
    // The path to write: the new file, or the target itself when it is
    // written in place.
    const std::string& path() const { return path_; }
    // The open descriptor of path(), -1 once closed.
    int fd() const { return fd_; }
    // Closes the descriptor, for writers that open path() by name.
    void close_fd();

    // Flushes to the disk when `sync`, closes, and puts the new file in the
    // target's place. False on any failure; the new file is then removed
    // and the target left as it was.
    bool commit(bool sync = false);

private:
    std::string target_;
    std::string path_;
    int fd_ = -1;
    bool in_place_ = false;
    bool done_ = false;
};

} // namespace TD::util
