#include "app/project_damage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "project/project_document.h"
#include "project/project_params.h"
#include "util/exception_message.h"
#include "util/file_helpers.h"

namespace TD::Lithoscan {

bool has_project_extension(const std::string& path)
{
    constexpr std::string_view extension = ".lsproject";
    if (path.size() < extension.size())
        return false;
    return std::equal(extension.begin(), extension.end(), path.end() - static_cast<std::ptrdiff_t>(extension.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::string project_damage(const std::string& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return "the file does not exist";
    if (status.type() == std::filesystem::file_type::directory)
        return "it is a folder, not a file";
    // A pipe or a device would block the read or never end.
    if (status.type() != std::filesystem::file_type::regular)
        return "it is not a regular file";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string("the file cannot be read (") + std::strerror(errno) + ")";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = std::move(bytes).str();

    const std::string damaged = "the project file is damaged: ";
    if (text.empty())
        return damaged + "it is empty";
    if (!text.starts_with(util::xml_declaration))
        return damaged + "it is not an XML project document";
    try {
        ProjectParams scratch("");
        std::istringstream document(text);
        read_project(document, scratch);
    } catch (...) {
        // A file written only in part (a full disk, a copy broken off) has
        // the opening tag but not the closing one the writer always ends
        // with: say so rather than the reader's general reason.
        if (text.find("<LithoscanProject") != std::string::npos &&
            text.find("</LithoscanProject>") == std::string::npos)
            return damaged + "it ends before </LithoscanProject> (the file was cut short)";
        std::string reason;
        return damaged + util::append_exception_message(reason);
    }
    return {};
}

} // namespace TD::Lithoscan
