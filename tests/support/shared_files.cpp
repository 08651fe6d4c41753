/*
 * Lists the small files of a shared-data subfolder as test parameters, names each generated test
 * after its file, and reads a chosen file whole for the test body.
 */
#include "tests/support/shared_files.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "tests/support/test_paths.h"

namespace TD::test {

std::string read_file_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> small_shared_files(const std::string& subfolder, std::uintmax_t max_bytes)
{
    std::vector<std::string> names;
    std::error_code ec;
    // Errors land in `ec` instead of throwing, so a missing folder yields no entries. A file whose
    // size cannot be read reports the largest uintmax_t and is left out.
    for (const auto& entry : std::filesystem::directory_iterator(shared_data_dir() / subfolder, ec))
        if (entry.is_regular_file(ec) && entry.file_size(ec) < max_bytes)
            names.push_back(entry.path().filename().string());
    // Sorted because directory order is unspecified, and test names and order must stay stable.
    std::sort(names.begin(), names.end());
    if (names.empty())
        names.emplace_back();
    return names;
}

std::string file_test_name(const ::testing::TestParamInfo<std::string>& info)
{
    if (info.param.empty())
        return "NoSharedData";
    // rfind drops only the last extension: "a.b.gds" becomes "a_b". With no dot, npos keeps the
    // whole name.
    std::string name = info.param.substr(0, info.param.rfind('.'));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

} // namespace TD::test
