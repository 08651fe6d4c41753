#pragma once
// A write past the file-size limit (`ulimit -f`, a batch queue's limit)
// raises SIGXFSZ, whose default action ends the program on the spot: no
// message, and a half-written temporary file stays beside its target.
// Ignored, the same write fails with EFBIG and takes the writer's own error
// path: the user is told, the temporary file is removed, the older file
// stays as it was.
namespace TD::platform {

// Called first thing by every program, before any thread starts.
void ignore_file_size_signal();

} // namespace TD::platform
