// Image export, the clipboard and the Messages tab in a window: the file
// type chosen in the dialog decides the format, a failed write or a copy
// without a picture is reported as such, and the message list is cleared and
// saved (a file that cannot be written is reported too).
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "layout_window/image_files.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/tab_window.h"
#include "tests/support/test_paths.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;

namespace {

std::string file_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A window with its picture rendered: the cell's box in red.
struct ExportWindow : TabWindow {
    ExportWindow() : TabWindow("image_export")
    {
        drawing.colours[1] = platform::clRed;
        w->DrawTimerTimer();
    }
};

} // namespace

TEST(ImageExport, TheChosenFileTypeDecidesTheFormatNotTheExtension)
{
    ExportWindow e;
    TD::test::TempDir dir;
    struct Case {
        int filter_index;
        std::string name;
        std::string magic;
        std::string line;
    };
    const Case cases[] = {
        {2, "picture.bmp", "\xFF\xD8", "Image was saved as jpeg file: "},
        {1, "picture.jpg", "BM", "Image was saved as bitmap file: "},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file(c.name).string();
        e.boxes.script_files({path}, c.filter_index);
        e.w->ExportBtnClick();
        EXPECT_EQ(file_bytes(path).substr(0, c.magic.size()), c.magic) << c.name;
        EXPECT_EQ(e.messages().back(), c.line + path);
        // The picture is the window's rendered cell, at the box's size.
        QImage back(QString::fromStdString(path));
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.size(), QSize(e.w->BoxSize().x, e.w->BoxSize().y));
        EXPECT_GT(qRed(back.pixel(5, 5)), 200);
        EXPECT_LT(qGreen(back.pixel(5, 5)), 60);
    }
    const auto requests = e.boxes.file_requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].title, "Save Picture");
    EXPECT_EQ(requests[0].filter, "Bitmap Files (*.bmp)|*.bmp|JPEG Files (*.jpg)|*.jpg");
    EXPECT_TRUE(requests[0].overwrite_prompt);
    EXPECT_TRUE(requests[0].default_ext.empty());
}

TEST(ImageExport, AFailedWriteIsReportedAndNeverAsSaved)
{
    ExportWindow e;
    for (int filter_index : {1, 2}) {
        e.w->Messages().Clearmessages1Click();
        const std::string path = "/nonexistent-folder-of-the-tests/picture.img";
        e.boxes.script_files({path}, filter_index);
        e.w->ExportBtnClick();
        const auto lines = e.messages();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("Error: image was not saved to " + path + ": ", 0), 0u) << lines[0];
        EXPECT_EQ(lines[0].find("Image was saved"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(ImageExport, AnUnknownTypeOrACancelWritesNothing)
{
    ExportWindow e;
    TD::test::TempDir dir;
    const std::string path = dir.file("picture.png").string();
    e.boxes.script_files({path}, 3);
    e.w->ExportBtnClick();
    EXPECT_EQ(e.messages(), std::vector<std::string>{"Error: unknown image file format."});
    EXPECT_FALSE(std::filesystem::exists(path));
    e.w->ExportBtnClick(); // the script ran out: cancelled
    EXPECT_EQ(e.messages().size(), 1u);
}

TEST(ImageExport, TheJpegWriterRefusesAnEmptyPicture)
{
    TD::test::TempDir dir;
    EXPECT_FALSE(write_jpeg_file(QImage(), dir.file("a.jpg").string()).empty());
    EXPECT_FALSE(write_bmp_file(QImage(), dir.file("a.bmp").string()).empty());
}

TEST(ImageExport, CopyPutsExactlyTheCellPictureOnTheClipboard)
{
    ExportWindow e;
    e.w->Tags().tagDontRB()->setChecked(false);
    e.w->Preferences().showGridCB()->setChecked(true);
    e.w->DrawTimerTimer();
    e.w->CopyClbrdBtnClick();
    EXPECT_EQ(e.messages().back(), "Image was copied to clipboard");
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(e.w->BoxSize().x, e.w->BoxSize().y));
    // The grid shown on the screen is not part of the copy.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), e.w->cell1_bitmap->Image());
}

TEST(ImageExport, CopyWithoutAPictureSaysSoAndLeavesTheClipboard)
{
    TabWindow t("clipboard_empty"); // never drawn: no picture of cell 1
    ASSERT_TRUE(!t.w->cell1_bitmap.get() || t.w->cell1_bitmap->Image().isNull());
    QImage before(4, 3, QImage::Format_RGB32);
    before.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(before);
    t.w->CopyClbrdBtnClick();
    EXPECT_EQ(t.messages(), std::vector<std::string>{"Error: there is no image to copy to clipboard."});
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), before);
}

TEST(MessagesTab, ClearAndSave)
{
    TabWindow t("messages");
    TD::test::TempDir dir;
    const std::string path = dir.file("messages.txt").string();

    // An empty list saves an empty file.
    t.boxes.script_files({path});
    t.w->Messages().BitBtn3Click();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(file_bytes(path), "");

    t.w->AddMessage("first line");
    t.w->AddMessage("second \xC2\xB5m");
    t.boxes.script_files({path});
    t.w->Messages().Savemessages1Click();
    EXPECT_EQ(file_bytes(path), "first line\nsecond \xC2\xB5m\n");
    EXPECT_TRUE(t.boxes.file_requests().back().overwrite_prompt);

    // A file that cannot be created, or one that takes no bytes, is reported
    // as one more line; the lines before it stay.
    struct Failure {
        std::string path;
        std::string line;
    };
    const Failure failures[] = {
        {"/nonexistent-folder-of-the-tests/m.txt", "Cannot create file: /nonexistent-folder-of-the-tests/m.txt"},
        {"/dev/full", "Error: messages were not saved to /dev/full: the file could not be written."},
    };
    for (const Failure& f : failures) {
        if (f.path == "/dev/full" && !std::filesystem::exists(f.path))
            continue; // a system without a full device
        const std::vector<std::string> before = t.messages();
        t.boxes.script_files({f.path});
        t.w->Messages().Savemessages1Click();
        std::vector<std::string> expected = before;
        expected.push_back(f.line);
        EXPECT_EQ(t.messages(), expected) << f.path;
    }

    t.w->Messages().BitBtn2Click();
    EXPECT_TRUE(t.w->Messages().messageMemo()->toPlainText().isEmpty());
    t.w->AddMessage("again");
    t.w->Messages().Clearmessages1Click();
    EXPECT_TRUE(t.messages().empty());
}
