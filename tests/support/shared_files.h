#pragma once
// Parameterising tests over the real files of the shared data folder.
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace TD::test {

// The whole content of a file ("" when it cannot be read).
std::string read_file_bytes(const std::filesystem::path& path);

// The names of the files below `max_bytes` in the shared data's `subfolder`,
// sorted; one empty name when there are none (the test then skips), since a
// parameterised suite must have a parameter.
std::vector<std::string> small_shared_files(const std::string& subfolder, std::uintmax_t max_bytes);

// A test name made from a file name: its stem with every character that is
// not a letter or digit replaced by '_'; "NoSharedData" for the empty name.
std::string file_test_name(const ::testing::TestParamInfo<std::string>& info);

} // namespace TD::test
