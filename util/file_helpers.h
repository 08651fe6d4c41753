#pragma once
// Facts about files and the program. Paths use '/'.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TD::util {

// The declaration every system XML file starts with, byte for byte.
inline constexpr char xml_declaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

// Reads up to `count` bytes from the start of a regular file into `buffer`
// and returns how many it got: 0 for a file that cannot be opened, a folder,
// or a named pipe or device (opened without blocking, never read).
std::size_t read_file_start(const std::string& path, char* buffer, std::size_t count);

// Reads the whole of a regular file into `bytes`, unchanged. False, with
// `bytes` empty, for a file that cannot be opened or read, a folder, or a
// named pipe or device (opened without blocking, never read).
bool read_whole_file(const std::string& path, std::vector<char>& bytes);

// The same into one buffer of exactly the file's size, `size` bytes, not
// zero-filled before the read and not regrown for a file that keeps its
// size (for files of gigabytes). False, with `bytes` null and `size` 0, as
// above.
bool read_whole_file(const std::string& path, std::unique_ptr<char[]>& bytes, std::size_t& size);

// True when the first bytes of the file (at most 1024 are read) begin with
// exactly `xml_declaration` (no byte-order mark before it) and `root` occurs
// anywhere in the rest of those bytes (an element, a comment, an attribute:
// it is only a substring test). False for a file that cannot be opened or is
// shorter than the declaration.
bool is_xml_document(const std::string& path, const std::string& root);

// The temporary folder ($TMPDIR, else /tmp), ending with '/'.
std::string temp_path();

// The size of the file in bytes; -1 when it cannot be opened or is not a
// regular file.
std::int64_t file_size(const std::string& path);

// The folder of the program's executable. With `withSeparator` it ends with
// '/', without it a closing '/' is removed; an unknown location gives "".
std::string program_directory(bool withSeparator);

// The folder part of `path` (up to and including its last '/'), adjusted
// as program_directory says.
std::string directory_part(const std::string& path, bool withSeparator);

// The file version of an executable as "major.minor.release.build". Only the
// program's own file carries one (compiled in); any other path gives "".
std::string file_version(const std::string& path);

} // namespace TD::util
