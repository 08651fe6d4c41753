#pragma once
// What the start-page and information-panel tests share: a clean current
// project and project stack, boxes and dialogs answered from a script, the
// registry in a private folder with the program's key made (as at the
// first start), a scratch folder and small layouts.
#include <QApplication>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_title.h"
#include "app/project/project_params.h"
#include "gds_binary/record_writer.h"
#include "platform/message_box.h"
#include "tests/support/test_paths.h"
#include "util/recent_files.h"

namespace TD::Lithoscan::test {

inline void reset_projects()
{
    current_project = ProjectParams(ProjectParams::current_version);
    while (!saved_projects.empty())
        saved_projects.pop();
}

// A project document listing `files`, with notes `memo`.
inline std::string project_document(const std::vector<std::string>& files, const std::string& memo = "")
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<LithoscanProject Version=\"2.1\">\n<Memo>" + memo +
                       "</Memo>\n<TemporaryDir Name=\"\"></TemporaryDir>";
    for (const std::string& file : files)
        text += "\n\t<File Name=\"" + file + "\">\n\t</File>";
    return text + "\n</LithoscanProject>\n";
}

// TOP (a rectangle on layer 2, PLACED at (10, 10)); PLACED (a rectangle on
// layer 1). With `zero_path` TOP also holds a path of zero length.
inline std::string sample_layout(bool zero_path = false)
{
    gds::Writer w;
    w.begin_library("LIB");
    w.begin_structure("PLACED").rectangle(1, 0, 0, 0, 100, 50).endstr();
    w.begin_structure("TOP").rectangle(2, 0, 0, 0, 400, 300).sref("PLACED", {10, 10});
    if (zero_path)
        w.path(3, 0, 0, 10, {{5, 5}, {5, 5}});
    w.endstr().endlib();
    return w.bytes();
}

// The messages of the boxes asked so far.
inline std::vector<std::string> texts_of(const std::vector<platform::MessageRequest>& asked)
{
    std::vector<std::string> texts;
    for (const auto& request : asked)
        texts.push_back(request.text);
    return texts;
}

class PageTest : public ::testing::Test {
protected:
    PageTest()
    {
        reset_projects();
        util::ensure_program_key(program_title);
    }
    ~PageTest() override { reset_projects(); }

    std::string write(const std::string& name, const std::string& bytes) const
    {
        return dir.write(name, bytes).string();
    }

    TD::test::ScopedConfigHome config;
    TD::test::TempDir dir;
    platform::ScopedScriptedMessageBoxes boxes;
};

} // namespace TD::Lithoscan::test
