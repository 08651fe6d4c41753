#pragma once
// What the main-window and project-manager tests share: a clean current
// project, scripted boxes and dialogs, a private registry, a folder for
// files, a small layout with every kind of cell node, and bounded waits for
// background loads.
#include <QApplication>
#include <QTreeWidgetItem>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/layout_windows.h"
#include "app/program_title.h"
#include "app/project_frame.h"
#include "bench/record_writer.h"
#include "platform/message_box.h"
#include "project/project_params.h"
#include "tests/support/test_paths.h"
#include "util/recent_files.h"

namespace TD::test {

// TOP places PLACED; HOLDER places BLANK (empty); EMPTY is an empty top
// cell. Top cells: EMPTY, HOLDER, TOP.
inline std::string sample_layout()
{
    namespace gds = TD::Lithoscan::gds;
    gds::Writer w;
    w.begin_library("LIB");
    w.begin_structure("PLACED").rectangle(1, 0, 0, 0, 100, 50).endstr();
    w.begin_structure("TOP").rectangle(2, 0, 0, 0, 400, 300).sref("PLACED", {10, 10}).endstr();
    w.begin_structure("BLANK").endstr();
    w.begin_structure("HOLDER").rectangle(3, 0, 0, 0, 10, 10).sref("BLANK", {0, 0}).endstr();
    w.begin_structure("EMPTY").endstr();
    w.endlib();
    return w.bytes();
}

// A layout file without any cell.
inline std::string cell_less_layout()
{
    namespace gds = TD::Lithoscan::gds;
    gds::Writer w;
    w.begin_library("NONE");
    w.endlib();
    return w.bytes();
}

inline std::string project_document(const std::vector<std::string>& files, const std::string& memo = "")
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<LithoscanProject Version=\"2.1\">\n<Memo>" + memo +
                       "</Memo>\n<TemporaryDir Name=\"\"></TemporaryDir>";
    for (const std::string& file : files)
        text += "\n\t<File Name=\"" + file + "\">\n\t</File>";
    return text + "\n</LithoscanProject>\n";
}

// Pumps events until `done` holds, for at most `bound` (by default ten seconds).
template <class Done>
bool pump_until(Done done, std::chrono::seconds bound = std::chrono::seconds(10))
{
    const auto limit = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline std::vector<std::string> child_texts(const QTreeWidgetItem* node)
{
    std::vector<std::string> texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts.push_back(node->child(i)->text(0).toStdString());
    return texts;
}

inline std::vector<int> child_images(const QTreeWidgetItem* node)
{
    std::vector<int> images;
    for (int i = 0; i < node->childCount(); ++i)
        images.push_back(TD::Lithoscan::TProjectFrame::ImageIndex(node->child(i)));
    return images;
}

inline std::vector<std::string> texts_of(const std::vector<TD::platform::MessageRequest>& asked)
{
    std::vector<std::string> texts;
    for (const auto& request : asked)
        texts.push_back(request.text);
    return texts;
}

// A fresh current project, boxes answered from a script, the registry in a
// private folder with the program's key made (as at the first start).
class AppTest : public ::testing::Test {
protected:
    AppTest()
    {
        TD::Lithoscan::current_project = TD::Lithoscan::ProjectParams("2.1");
        TD::util::ensure_program_key(TD::Lithoscan::program_title);
        // Plain cell windows: these tests are about the frame and the list.
        TD::Lithoscan::layout_window_kind() = TD::Lithoscan::cell_window_kind();
    }
    ~AppTest() override
    {
        TD::Lithoscan::layout_window_kind() = saved_kind;
        TD::Lithoscan::current_project = TD::Lithoscan::ProjectParams("2.1");
    }

    std::string write(const std::string& name, const std::string& bytes) const
    {
        return dir.write(name, bytes).string();
    }

    TD::Lithoscan::LayoutWindowKind saved_kind = TD::Lithoscan::layout_window_kind();
    TD::test::ScopedConfigHome config;
    TD::test::TempDir dir;
    TD::platform::ScopedScriptedMessageBoxes boxes;
};

} // namespace TD::test
