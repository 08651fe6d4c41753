// write_sample_project OUT.lsproject LAYOUT...: writes a project document
// listing the layout files (as absolute paths), for `make run`.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/file_size_signal.h"
#include "project/save_file.h"

int main(int argc, char** argv)
{
    TD::platform::ignore_file_size_signal();
    // Needs OUT and at least one layout; exits 2 for wrong usage, 1 when saving fails, 0
    // otherwise.
    if (argc < 3) {
        std::fprintf(stderr, "usage: write_sample_project OUT.lsproject LAYOUT...\n");
        return 2;
    }
    // A project of the current version with only the memo and files set.
    TD::Lithoscan::ProjectParams project(TD::Lithoscan::ProjectParams::current_version);
    project.memo = "The sample layout written by write_sample.";
    // Stored as absolute, lexically normal paths so they do not depend on the folder the program
    // was started from.
    for (int i = 2; i < argc; ++i)
        project.files.emplace_back(std::filesystem::absolute(argv[i]).lexically_normal().string());
    try {
        TD::Lithoscan::save_project(argv[1], project);
    } catch (const TD::Lithoscan::SaveFailure& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
