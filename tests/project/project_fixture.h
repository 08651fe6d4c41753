#pragma once
// A clean current project (and an empty stack of saved ones) around each
// test, a scratch folder, and small layout files written on request.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "bench/record_writer.h"
#include "project/project_document.h"
#include "project/project_params.h"
#include "tests/support/test_paths.h"

namespace TD::Lithoscan::test {

inline void reset_projects()
{
    current_project = ProjectParams(ProjectParams::current_version);
    while (!saved_projects.empty())
        saved_projects.pop();
}

class ProjectFixture : public ::testing::Test {
protected:
    ProjectFixture() { reset_projects(); }
    ~ProjectFixture() override { reset_projects(); }

    // A binary layout with one cell holding one rectangle on each
    // (layer, datatype) pair; returns its path.
    std::string layout(const std::string& name, const std::vector<std::pair<int, int>>& layers) const
    {
        TD::Lithoscan::gds::Writer w;
        w.begin_library().begin_structure("TOP");
        int x = 0;
        for (const auto& [layer, datatype] : layers) {
            w.rectangle(layer, datatype, x, 0, x + 10, 10);
            x += 20;
        }
        w.endstr().endlib();
        return dir.write(name, w.bytes()).string();
    }

    // Starts the file's load and waits for its end.
    static void load_and_wait(FileParams& file)
    {
        file.load();
        file.loader->WaitFor();
    }

    TD::test::TempDir dir;
};

// Runs `action` and returns the text it threw (a project look-up's
// NotInProject, or a document's ProjectFileError), or "" when it threw
// none.
template <class F>
std::string thrown_text(F&& action)
{
    try {
        action();
    } catch (const NotInProject& e) {
        return e.what();
    } catch (const ProjectFileError& e) {
        return e.what();
    }
    return "";
}

} // namespace TD::Lithoscan::test
