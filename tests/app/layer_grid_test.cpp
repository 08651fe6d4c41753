// The layer grid: what its cells show, which cells may be edited, edits
// going into the project, and layer-assignment import and export.
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/layer_dialog.h"
#include "app/layer_grid.h"
#include "platform/color.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "project/project_document.h"
#include "tests/app/app_fixture.h"

namespace TD::Lithoscan {
namespace {

using PageTest = TD::test::AppTest;
using TD::test::texts_of;

// The key packs two 16-bit halves: the low half is printed first and the high half after the
// slash.
TEST(LayerIndexText, IsLayerSlashDatatype)
{
    // The key (3 << 16) | 5 is 196613. Its low half is 5 and its high half is 3, so the text is
    // "5/3".
    EXPECT_EQ(layer_index_text((3u << 16) | 5u), "5/3");
    // A key below 65536 has an empty high half, so the second number is 0.
    EXPECT_EQ(layer_index_text(7u), "7/0");
    // With every bit set, each half reaches 65535 and neither half spills into the other.
    EXPECT_EQ(layer_index_text(0xFFFFFFFFu), "65535/65535");
}

// A project with one layout file of two layers, selected in the grid.
class LayerGrid : public PageTest {
protected:
    // Builds a project holding one layout file with two layers, then points the grid at that file.
    // The second layer has key 2/7 and an empty name.
    LayerGrid()
    {
        path = write("chip.gds", TD::test::sample_layout());
        // add_file returns the index of the new entry in the project's file list.
        FileParams& file = current_project.files[add_file(path)];
        file.layers.emplace_back(1u, "metal1");
        file.layers.emplace_back((2u << 16) | 7u, "");
        // Cleared after setup so each test starts unmodified and only what the grid does can set
        // the flag.
        current_project.modified = false;
        // The lambda reads `selected` on every call. A test can reset it later without wiring the
        // grid again.
        grid.SelectedFilePath = [this]() -> std::optional<std::string> { return selected; };
        // Four rows: row 0 is the title, rows 1 and 2 are the two layers, and row 3 lies past the
        // list.
        grid.SetRowCount(4);
        selected = path;
    }

    // Looked up by path on every call, so it returns the list the project holds now, even after an
    // import replaced it.
    LayerList& layers() { return find_file_layers(path); }

    // Serialises a list in memory, giving import files whose content the test knows.
    std::string layer_document(const LayerList& list)
    {
        std::ostringstream out;
        write_layer_document(out, list);
        return out.str();
    }

    std::string path;
    std::optional<std::string> selected;
    TLayerGrid grid;
};

// Only columns 1 to 3 of a layer row (the name and the two heights) report true. Columns 0, 4 and
// 5 report false.
TEST_F(LayerGrid, OnlyNameAndHeightCellsOfLayerRowsBecomeCurrent)
{
    // Covers all six columns of the title row and of the row past the list.
    for (int column = 0; column < 6; ++column) {
        EXPECT_FALSE(grid.DrawGrid1SelectCell(column, 0)) << column;
        EXPECT_FALSE(grid.DrawGrid1SelectCell(column, 3)) << column; // the empty row
    }
    // Colour and style cells of layers open their dialogs (tests below) and
    // never become current either.
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(grid.DrawGrid1SelectCell(column, 2), column >= 1) << column;
    // Colour and style cells of the title and empty rows open nothing.
    EXPECT_TRUE(boxes.color_requests().empty());
    // With no file selected, even the name cell of a layer row refuses to become current.
    selected.reset();
    EXPECT_FALSE(grid.DrawGrid1SelectCell(1, 1));
}

// An edit counts as a change only when it is a new, non-empty name.
TEST_F(LayerGrid, EditingANameMarksTheProjectModified)
{
    EXPECT_EQ(grid.DrawGrid1GetEditText(1, 1), "metal1");
    // Setting the name it already has records nothing.
    grid.DrawGrid1SetEditText(1, 1, "metal1");
    EXPECT_FALSE(current_project.modified);
    // Empty text is ignored: the old name stays and the project stays unmodified.
    grid.DrawGrid1SetEditText(1, 1, "");
    EXPECT_EQ(layers()[0].name, "metal1");
    EXPECT_FALSE(current_project.modified);

    // A different name is stored at once and marks the project modified.
    grid.DrawGrid1SetEditText(1, 1, "poly");
    EXPECT_EQ(layers()[0].name, "poly");
    EXPECT_TRUE(current_project.modified);
}

// Closing the program while the cursor is still in a cell must find the
// change: each keystroke is stored, not only the editor's end.
TEST_F(LayerGrid, TypingInACellIsAChangeAtOnce)
{
    grid.show();
    // Each case names a column of row 1, the text typed into it, and a check on what reached the
    // first layer.
    struct Case {
        const char* name;
        int column;
        const char* typed;
        std::function<bool(const LayerParams&)> stored;
    } cases[] = {
        {"a name", 1, "poly", [](const LayerParams& l) { return l.name == "poly"; }},
        {"a height", 2, "2.5", [](const LayerParams& l) { return l.z0 == 2.5; }},
        // "1" is stored; "1e" is no number yet and is not reported while typed.
        {"a height half typed", 3, "1e", [](const LayerParams& l) { return l.z1 == 1.0; }},
    };
    // Each case clears the flag first, so the modified check belongs to that case alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        current_project.modified = false;
        // Row 1 is the first layer, so the check reads layers()[0].
        const QModelIndex cell = grid.model()->index(1, c.column);
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        // The grid's in-place editor is found as a line edit under the viewport.
        auto* editor = grid.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // Selecting all makes the first typed character replace the old text instead of being
        // appended to it.
        editor->selectAll();
        for (const char letter : std::string(c.typed)) {
            // The key code is unknown, so the editor inserts the event's text.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(letter)));
            QApplication::sendEvent(editor, &key);
        }
        // The editor shows everything typed, even text that is not yet a number.
        EXPECT_EQ(editor->text().toStdString(), c.typed);
        // For "1e", typing "1" already stored z1 = 1.0. The next key makes text that does not
        // parse, and the stored value stays 1.0.
        EXPECT_TRUE(c.stored(layers()[0]));
        EXPECT_TRUE(current_project.modified);
        // Text that does not parse while typing raises no error box.
        EXPECT_TRUE(boxes.asked().empty());
        // Escape leaves the editor; what was typed stays stored.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Flushing deferred deletes destroys the closed editor, so findChild in the next case
        // cannot return this one.
        QApplication::sendEvent(editor, &escape);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Column 2 sets the lower height and column 3 the upper height. Row 2 is layers()[1].
TEST_F(LayerGrid, HeightsAreReadAsNumbersAndBadTextKeepsTheOldOne)
{
    grid.DrawGrid1SetEditText(2, 2, "1.5");
    // Exponent notation is accepted.
    grid.DrawGrid1SetEditText(3, 2, "1E-9");
    EXPECT_EQ(layers()[1].z0, 1.5);
    EXPECT_EQ(layers()[1].z1, 1e-9);
    // The cell reads back exactly as "1E-9", the text that was typed.
    EXPECT_EQ(grid.DrawGrid1GetEditText(3, 2), "1E-9");
    current_project.modified = false;

    // The same number again is no change.
    grid.DrawGrid1SetEditText(2, 2, "1.5");
    EXPECT_FALSE(current_project.modified);
    // Text that is not a number raises one box quoting it, keeps 1.5, and leaves the project
    // unmodified.
    grid.DrawGrid1SetEditText(2, 2, "thick");
    EXPECT_EQ(texts_of(boxes.asked()), (std::vector<std::string>{"'thick' is not a valid floating point value"}));
    EXPECT_EQ(layers()[1].z0, 1.5);
    EXPECT_FALSE(current_project.modified);
}

// Column 4 opens the colour dialog. The scripted answer is stored into layers()[1], and the cell
// does not become current.
TEST_F(LayerGrid, ColourCellOpensTheColourDialog)
{
    boxes.script_color(platform::RGB(10, 20, 30));
    EXPECT_FALSE(grid.DrawGrid1SelectCell(4, 2));
    EXPECT_EQ(layers()[1].colour, platform::RGB(10, 20, 30));
    EXPECT_TRUE(current_project.modified);

    current_project.modified = false;
    // An empty script cancels the dialog, so the first layer keeps its colour.
    boxes.script_color(std::nullopt);
    grid.DrawGrid1SelectCell(4, 1);
    // Exactly two colour dialogs were opened, one per click.
    EXPECT_EQ(boxes.color_requests(), (std::vector<platform::TColor>{platform::clBlack, platform::RGB(10, 20, 30)}));
    EXPECT_FALSE(current_project.modified);
}

// Column 5 opens the grid's LayerDialog and blocks until it closes. The zero-delay timer runs
// inside that dialog's event loop, sets the style and accepts.
TEST_F(LayerGrid, StyleCellTakesThePickersStyleOnOk)
{
    TLayerDialog picker;
    grid.LayerDialog = &picker;
    // Queued before the call that blocks. A direct call here would run before the dialog exists.
    QTimer::singleShot(0, &picker, [&picker] {
        picker.selected_style = 42;
        picker.accept();
    });
    // The style cell never becomes current, even when the pick succeeds.
    EXPECT_FALSE(grid.DrawGrid1SelectCell(5, 1));
    EXPECT_EQ(layers()[0].style, 42u);
    EXPECT_TRUE(current_project.modified);
}

TEST_F(LayerGrid, CellsShowTheLayersKeySwatchAndStyle)
{
    // The colour is set directly on the list. Only drawing is checked here.
    layers()[1].colour = platform::RGB(200, 0, 0);
    platform::TBitmap picture;
    picture.SetSize(60, 16);
    platform::TCanvas& canvas = *picture.Canvas();
    // A 12 x 8 swatch centred in the 60 x 16 cell covers x 24 to 35 and y 4 to 11. So (30, 8) lies
    // inside, while (23, 8) and (30, 3) lie just outside.
    grid.DrawGrid1DrawCell(4, 2, {0, 0, 60, 16}, canvas);
    EXPECT_EQ(canvas.Pixel(30, 8), platform::RGB(200, 0, 0));
    EXPECT_EQ(canvas.Pixel(23, 8), platform::clWhite); // the swatch is 12 x 8
    EXPECT_EQ(canvas.Pixel(30, 3), platform::clWhite);

    // Outlined in the layer's colour.
    grid.DrawGrid1DrawCell(5, 2, {0, 0, 60, 16}, canvas);
    EXPECT_EQ(canvas.Pixel(0, 0), platform::RGB(200, 0, 0));
    EXPECT_EQ(canvas.Pixel(59, 15), platform::RGB(200, 0, 0));

    // A row past the list stays as the grid painted it.
    platform::TBitmap blank;
    // A new bitmap, so earlier drawing cannot hide a stray pixel. The test expects it to start all
    // white.
    blank.SetSize(60, 16);
    // Row 3 is past the two-layer list. Neither the key cell nor the colour cell draws anything
    // there.
    grid.DrawGrid1DrawCell(0, 3, {0, 0, 60, 16}, *blank.Canvas());
    grid.DrawGrid1DrawCell(4, 3, {0, 0, 60, 16}, *blank.Canvas());
    // All 960 pixels (60 x 16) are checked. ASSERT stops at the first difference.
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 16; ++y)
            ASSERT_EQ(blank.Canvas()->Pixel(x, y), platform::clWhite);
}

TEST_F(LayerGrid, DamagedLayerFileIsReportedAndKeepsTheGrid)
{
    // Well-formed XML whose root is not a layer document.
    const std::string damaged = write("bad.lslayers", "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Nothing/>");
    // A copy, so the list can be compared after the failed import.
    const LayerList before = layers();
    // The open dialog will answer with this path.
    boxes.script_files({damaged});
    grid.ImportLayersBtnClick();

    // Exactly one box, and the list, the row count and the modified flag are all unchanged.
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "invalid layer file");
    EXPECT_EQ(layers(), before);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_FALSE(current_project.modified);
}

// While the file is not loaded, an import replaces its layer list entirely with the file's
// entries.
TEST_F(LayerGrid, ImportReplacesTheListOfAnUnloadedFile)
{
    LayerList imported{LayerParams(5u, "a"), LayerParams(6u, "b"), LayerParams(9u, "c")};
    boxes.script_files({write("three.lslayers", layer_document(imported))});
    grid.ImportLayersBtnClick();
    // One open dialog, with its title and its filter in "description|pattern" form.
    ASSERT_EQ(boxes.file_requests().size(), 1u);
    EXPECT_EQ(boxes.file_requests()[0].title, "Import Layer Assignments");
    EXPECT_EQ(boxes.file_requests()[0].filter, "Lithoscan Layers(*.lslayers)|*.lslayers");
    EXPECT_EQ(layers(), imported);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_TRUE(current_project.modified);

    // The same list again changes nothing.
    current_project.modified = false;
    boxes.script_files({write("again.lslayers", layer_document(imported))});
    grid.ImportLayersBtnClick();
    EXPECT_FALSE(current_project.modified);
}

// Once the layout is loaded, an import keeps only keys the layout uses and appends the layout's
// layers the file lacks.
TEST_F(LayerGrid, ImportIntoALoadedFileKeepsOnlyItsLayers)
{
    FileParams& file = find_file_params(path);
    // The load runs on the loader; WaitFor blocks until it ends.
    file.load();
    file.loader->WaitFor();
    ASSERT_TRUE(file.load_succeeded());
    // The layout uses layers 1, 2 and 3; layer 9 is dropped, 2 and 3
    // appended.
    LayerList imported{LayerParams(9u, "gone"), LayerParams(1u, "kept")};
    boxes.script_files({write("mixed.lslayers", layer_document(imported))});
    grid.ImportLayersBtnClick();
    ASSERT_EQ(layers().size(), 3u);
    EXPECT_EQ(layers()[0].name, "kept");
    EXPECT_EQ(layers()[1].key, 2u);
    EXPECT_EQ(layers()[2].key, 3u);
    EXPECT_EQ(grid.RowCount(), 4);
}

// The chosen name has no extension, so ".lslayers" is appended. Reading the file back gives the
// same list, and the export does not mark the project modified.
TEST_F(LayerGrid, ExportWritesTheListUnderTheDefaultExtension)
{
    const std::string chosen = (dir.path() / "out").string();
    boxes.script_files({chosen});
    grid.ExportLayersBtnClick();
    // Opened in binary so the reader sees the bytes exactly as written.
    std::ifstream in(chosen + ".lslayers", std::ios::binary);
    ASSERT_TRUE(in);
    EXPECT_EQ(read_layer_document(in), layers());
    EXPECT_FALSE(current_project.modified);
}

TEST_F(LayerGrid, ExportToAnUnwritableFolderSaysSo)
{
    // The "missing" folder is never created, so the file cannot be opened for writing.
    const std::string chosen = (dir.path() / "missing" / "out.lslayers").string();
    boxes.script_files({chosen});
    grid.ExportLayersBtnClick();
    // The failure is reported with the full chosen path.
    EXPECT_EQ(texts_of(boxes.asked()), (std::vector<std::string>{"Failed to create file: " + chosen}));
}

// With no file selected, neither button opens a file dialog.
TEST_F(LayerGrid, NothingHappensWithoutASelectedFile)
{
    selected.reset();
    grid.ImportLayersBtnClick();
    grid.ExportLayersBtnClick();
    EXPECT_TRUE(boxes.file_requests().empty());
}

} // namespace
} // namespace TD::Lithoscan
