/*
 * Implements the Extraction window's rules as free functions that need no widget: the Start
 * condition, the extractor's argument vector and working folder, the log name, and whole-file text
 * reading and writing. The path helpers work on the string alone by finding its last '/' and last
 * '.', and never touch the file system.
 */
#include "rc_extraction/extraction_rules.h"

#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace TD::Lithoscan {

bool extraction_start_enabled(const std::string& config_name, const std::string& executable, bool running)
{
    return !config_name.empty() && !executable.empty() && !running;
}

std::vector<std::string> extraction_command(const std::string& executable, const std::string& config_name)
{
    return {executable, config_name};
}

std::string extraction_working_folder(const std::string& config_name)
{
    const auto slash = config_name.rfind('/');
    if (slash == std::string::npos)
        return {};
    // For "a/b.cfg" the slash is at 1, giving "a".
    return slash == 0 ? "/" : config_name.substr(0, slash);
}

std::string extraction_log_name(const std::string& config_name)
{
    const auto slash = config_name.rfind('/');
    const auto dot = config_name.rfind('.');
    // A '.' in a folder name is no extension.
    const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    // For "cfg.d/run" the dot at 3 lies before the slash at 5, so the result is "cfg.d/run.log".
    return (has_extension ? config_name.substr(0, dot) : config_name) + ".log";
}

std::optional<std::string> read_text_file(const std::string& path)
{
    struct stat st {};
    // Checking with stat first refuses a folder or device that ifstream might still open.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading to the end always sets eof and fail, so only bad marks a real read error.
    if (in.bad())
        return std::nullopt;
    // rfind with position 0 matches only a prefix.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    return text;
}

bool write_text_file(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes, and a failed flush sets failbit, so the returned state covers the whole
    // write.
    out.close();
    return static_cast<bool>(out);
}

} // namespace TD::Lithoscan
