#pragma once
// The rules of the Extraction window that know no widget: when Start may be
// pressed, what the outside extractor is started with and where, where its
// log is looked for, and the plain text files the window loads and saves.
// Paths use '/'.
#include <optional>
#include <string>
#include <vector>

namespace TD::Lithoscan {

// Start is enabled exactly when both names are set and no extractor runs.
bool extraction_start_enabled(const std::string& config_name, const std::string& executable, bool running);

// The extractor's argument vector: the executable, then the configuration
// path, each one argument whatever it holds.
std::vector<std::string> extraction_command(const std::string& executable, const std::string& config_name);

// The folder the extractor runs in: the configuration path up to its last
// '/', without that '/' unless it is the root ("/run.cfg" runs in "/"). A
// name without a folder gives "" (the program's own working folder).
std::string extraction_working_folder(const std::string& config_name);

// The log the extractor leaves: the configuration path with the extension
// of its file name (from the last '.' after the last '/') replaced by
// ".log", or ".log" appended when the file name has none.
std::string extraction_log_name(const std::string& config_name);

// The message when the extractor ended without leaving its log.
inline constexpr char missing_log_message[] = "Process failed to create Log file";

// The text of a file as the editor and the log show it (a UTF-8 byte-order
// mark is dropped); nothing when the file cannot be read or is not a
// regular file.
std::optional<std::string> read_text_file(const std::string& path);

// Writes `text` to `path`, replacing the file; false when the file could not
// be created or completely written.
bool write_text_file(const std::string& path, const std::string& text);

} // namespace TD::Lithoscan
