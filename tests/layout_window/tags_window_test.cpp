// The Tags tab in a window: tags added (typed, at the pressed point, with
// default names), edited at every keystroke, deleted, measured against each
// other, drawn, and kept in the project file.
#include <QComboBox>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <sstream>

#include "platform/gui/recording_canvas.h"
#include "project/project_document.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/tab_window.h"
#include "tests/util/point_print.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;

namespace {

// Types the position and name into the Tags edits and presses Add, as a user would; an empty name
// leaves the choice of name to the tab.
void add_tag(TLayoutForm& w, int x, int y, const std::string& name = "")
{
    w.Tags().xTagEdit()->setText(QString::number(x));
    w.Tags().yTagEdit()->setText(QString::number(y));
    w.Tags().nameEdit()->setText(QString::fromStdString(name));
    w.Tags().AddTagBtnClick();
}

// A grid cell that never got an item reads as an empty string, so the blank row compares equal to
// four empty texts.
std::string cell_text(const TLayoutForm& w, int row, int column)
{
    const QTableWidgetItem* item = w.Tags().tagGrid()->item(row, column);
    return item ? item->text().toStdString() : std::string();
}

// Columns 0 to 3 are index, name, X and Y; row 0 is the header, so tag i sits in row i + 1.
std::vector<std::string> grid_row(const TLayoutForm& w, int row)
{
    return {cell_text(w, row, 0), cell_text(w, row, 1), cell_text(w, row, 2), cell_text(w, row, 3)};
}

std::vector<std::string> distance_texts(const TLayoutForm& w)
{
    return {text_of(w.Tags().dxText()), text_of(w.Tags().dyText()), text_of(w.Tags().diagonalText()),
            text_of(w.Tags().angleText())};
}

using Texts = std::vector<std::string>;

} // namespace

// With no tags the grid still has the header and one blank row, so its row count is the tag count
// plus one, never below two. Adding marks the project and the picture and clears the name edit.
TEST(TagsWindow, AddedTagsGetDefaultNamesAndFillTheGridAndLists)
{
    TabWindow t("tags_add");
    TLayoutForm& w = *t.w;
    EXPECT_EQ(w.Tags().tagGrid()->rowCount(), 2);
    EXPECT_EQ(grid_row(w, 0), (Texts{"index", "name", "X", "Y"}));
    EXPECT_EQ(grid_row(w, 1), (Texts{"", "", "", ""}));

    current_project.modified = false;
    add_tag(w, 100, -200);
    EXPECT_TRUE(current_project.modified);
    EXPECT_TRUE(w.compose_needed);
    add_tag(w, 5, 6, "VDD pad");
    EXPECT_TRUE(w.Tags().nameEdit()->text().isEmpty());
    add_tag(w, 7, 8);
    ASSERT_EQ(w.Tags().CellTags().size(), 3u);
    EXPECT_EQ(w.Tags().tagGrid()->rowCount(), 4);
    EXPECT_EQ(grid_row(w, 1), (Texts{"0", "tag_0", "100", "-200"}));
    EXPECT_EQ(grid_row(w, 2), (Texts{"1", "VDD pad", "5", "6"}));
    EXPECT_EQ(grid_row(w, 3), (Texts{"2", "tag_2", "7", "8"}));
    EXPECT_EQ(w.Tags().comboBox1()->count(), 3);
    EXPECT_EQ(w.Tags().comboBox2()->itemText(1).toStdString(), "1: VDD pad");
    // The lists take one item per tag as "index: name", and adding leaves nothing chosen.
    EXPECT_EQ(w.Tags().comboBox1()->currentIndex(), -1);

    // After deleting the first of three, the next default name repeats tag_2.
    w.Tags().tagGrid()->setCurrentCell(1, 1);
    // Row 1 is current, so the first tag, tag_0, is removed.
    w.Tags().Deleteselectedtag1Click();
    add_tag(w, 9, 9);
    ASSERT_EQ(w.Tags().CellTags().size(), 3u);
    EXPECT_EQ(w.Tags().CellTags()[1].name, "tag_2");
    EXPECT_EQ(w.Tags().CellTags()[2].name, "tag_2");
    // The index column shows each tag's place in the list, so the remaining tags are renumbered
    // from 0.
    EXPECT_EQ(grid_row(w, 1), (Texts{"0", "VDD pad", "5", "6"}));

    // Deleting all leaves the header and one empty row, and marks the
    // project even when nothing was left.
    w.Tags().Deletealltags1Click();
    EXPECT_EQ(w.Tags().tagGrid()->rowCount(), 2);
    EXPECT_EQ(grid_row(w, 1), (Texts{"", "", "", ""}));
    EXPECT_EQ(w.Tags().comboBox1()->count(), 0);
    current_project.modified = false;
    w.Tags().Deletealltags1Click();
    EXPECT_TRUE(current_project.modified);
}

// Set Tag uses the point of the last right press, mapped from pixels to layout by the current
// view.
TEST(TagsWindow, SetTagTagsThePressedPointUnderTheTypedName)
{
    TabWindow t("tags_set");
    TLayoutForm& w = *t.w;
    w.Tags().nameEdit()->setText("probe");
    w.LayoutBoxMouseDown(platform::mbRight, {}, 30, 40);
    w.Tags().SetTag1Click();
    ASSERT_EQ(w.Tags().CellTags().size(), 1u);
    EXPECT_EQ(w.Tags().CellTags()[0].name, "probe");
    EXPECT_EQ(w.Tags().CellTags()[0].position, pixel_to_layout(w.view, Point(30, 40)));
}

// TagGridSetEditText takes column, row and text; each call stores into the tag at once and flags
// project and picture, while the lists keep their old texts.
TEST(TagsWindow, EditsActAtEveryKeystrokeAndTheGridCatchesUpOnExit)
{
    TabWindow t("tags_edit");
    TLayoutForm& w = *t.w;
    add_tag(w, 1, 2, "a");
    current_project.modified = false;
    w.compose_needed = false;

    w.Tags().TagGridSetEditText(1, 1, "renamed");
    EXPECT_EQ(w.Tags().CellTags()[0].name, "renamed");
    EXPECT_TRUE(current_project.modified);
    EXPECT_TRUE(w.compose_needed);
    // The lists are not rebuilt while typing.
    EXPECT_EQ(w.Tags().comboBox1()->itemText(0).toStdString(), "0: a");

    // A lone minus sign reads as 0, so typing a negative number stores 0 first and then -5.
    w.Tags().TagGridSetEditText(2, 1, "-");
    EXPECT_EQ(w.Tags().CellTags()[0].position.x, 0);
    w.Tags().TagGridSetEditText(2, 1, "-5");
    EXPECT_EQ(w.Tags().CellTags()[0].position.x, -5);
    w.Tags().TagGridSetEditText(3, 1, "77");
    EXPECT_EQ(w.Tags().CellTags()[0].position.y, 77);

    // The index column and rows without a tag store nothing.
    current_project.modified = false;
    w.Tags().TagGridSetEditText(0, 1, "9");
    w.Tags().TagGridSetEditText(1, 2, "nobody");
    // Storing the value already held leaves the project unmarked.
    w.Tags().TagGridSetEditText(2, 1, "-5"); // unchanged
    EXPECT_FALSE(current_project.modified);
    // Arguments are again column then row: the index column and the header row refuse selection, a
    // tag's name cell allows it.
    EXPECT_FALSE(w.Tags().TagGridSelectCell(0, 1));
    EXPECT_FALSE(w.Tags().TagGridSelectCell(1, 0));
    EXPECT_TRUE(w.Tags().TagGridSelectCell(1, 1));

    // Leaving the grid rewrites its rows from the tags and rebuilds the choice lists.
    w.Tags().TagGridExit();
    EXPECT_EQ(grid_row(w, 1), (Texts{"0", "renamed", "-5", "77"}));
    EXPECT_EQ(w.Tags().comboBox1()->itemText(0).toStdString(), "0: renamed");
}

// Tags sit at (0,0), (0,-5), (3,4) and (0,0). Each difference is second minus first: 0 to 1 gives
// dY -5 and angle -90, 1 to 0 gives 5 and 90, and two tags at one point have no angle.
TEST(TagsWindow, TheMeasurementsGroupComparesTwoChosenTags)
{
    TabWindow t("tags_measure");
    TLayoutForm& w = *t.w;
    add_tag(w, 0, 0);
    add_tag(w, 0, -5);
    add_tag(w, 3, 4);
    add_tag(w, 0, 0);
    EXPECT_EQ(distance_texts(w), (Texts{"", "", "", ""}));
    struct Case {
        int a, b;
        Texts texts;
    };
    const Case cases[] = {
        {0, 1, {"dX: 0", "dY: -5", "Diagonal: 5", "Angle: -90"}},
        {0, 2, {"dX: 3", "dY: 4", "Diagonal: 5", "Angle: 53.130102354156"}},
        {0, 3, {"dX: 0", "dY: 0", "Diagonal: 0", "Angle: N/A"}},
        {1, 0, {"dX: 0", "dY: 5", "Diagonal: 5", "Angle: 90"}},
    };
    for (const Case& c : cases) {
        w.Tags().comboBox1()->setCurrentIndex(c.a);
        w.Tags().comboBox2()->setCurrentIndex(c.b);
        EXPECT_EQ(distance_texts(w), c.texts) << c.a << " to " << c.b;
    }
    // Rebuilding the lists drops the choices and empties the texts.
    w.Tags().FillTagGrid();
    EXPECT_EQ(distance_texts(w), (Texts{"", "", "", ""}));
}

// The second tag lies outside the 10000-unit cell, and going to it leaves the fitted view as it
// was. The first tag ends up centred to within one pixel, view.scale layout units.
TEST(TagsWindow, GoToSelectedTagCentresTheView)
{
    TabWindow t("tags_goto");
    TLayoutForm& w = *t.w;
    add_tag(w, 2000, 7000);
    add_tag(w, 90000, 0); // too far outside the cell
    const CanvasTransform fitted = w.view;
    // Row 2 is the second tag; the column plays no part, as the next choice shows with column 2 of
    // row 1.
    w.Tags().tagGrid()->setCurrentCell(2, 1);
    w.Tags().Gotoselectedtag1Click();
    EXPECT_EQ(w.view, fitted);
    w.Tags().tagGrid()->setCurrentCell(1, 2);
    w.Tags().Gotoselectedtag1Click();
    const Rect r = w.VisibleRect();
    EXPECT_NEAR((static_cast<double>(r.x0) + r.x1) / 2, 2000, w.view.scale);
    EXPECT_NEAR((static_cast<double>(r.y0) + r.y1) / 2, 7000, w.view.scale);
}

// The visible rectangle is half-open: tags on its left or bottom edge are drawn, those on its top
// or right edge are not. Each drawn tag gets a space-led label and a 3-pixel box.
TEST(TagsWindow, TagsAreDrawnBlueOnYellowInsideTheHalfOpenView)
{
    TabWindow t("tags_draw");
    TLayoutForm& w = *t.w;
    const Rect r = w.VisibleRect();
    ASSERT_LT(r.x0, 100);
    add_tag(w, 100, 2500, "inside");
    add_tag(w, r.x0, r.y0, "corner");     // bottom edge: drawn
    add_tag(w, r.x0 + 10, r.y1, "top");   // top edge: not drawn
    add_tag(w, r.x1, r.y0 + 10, "right"); // right edge: not drawn

    platform::RecordingCanvas canvas;
    w.Tags().DrawTags(&canvas);
    Texts labels;
    for (const platform::CanvasCall& call : canvas.calls("TextOut")) {
        labels.push_back(call.text);
        EXPECT_EQ(call.font.Color, platform::clBlue);
        EXPECT_EQ(call.brush.Color, platform::clYellow);
        EXPECT_EQ(call.bk_mode, platform::OPAQUE);
    }
    EXPECT_EQ(labels, (Texts{" inside", " corner"}));
    const auto boxes = canvas.calls("Rectangle");
    ASSERT_EQ(boxes.size(), 2u);
    const Point corner = w.view.to_pixel(Point(r.x0, r.y0));
    EXPECT_EQ(boxes.back().args, (std::vector<int>{corner.x, corner.y, corner.x + 3, corner.y + 3}));
    EXPECT_EQ(boxes.back().pen.Color, platform::clBlue);

    canvas.clear();
    w.compose_needed = false;
    w.Tags().tagNumRB()->setChecked(true);
    EXPECT_TRUE(w.compose_needed);
    w.Tags().DrawTags(&canvas);
    // In number mode the corner tag, drawn last, shows its index 1.
    EXPECT_EQ(canvas.calls("TextOut").back().text, " 1");
    canvas.clear();
    w.Tags().tagCoordRB()->setChecked(true);
    w.Tags().DrawTags(&canvas);
    EXPECT_EQ(canvas.calls("TextOut").front().text, " 100, 2500");

    // "Don't show tags": the composition leaves them out.
    const Point p = w.view.to_pixel(Point(100, 2500));
    w.Tags().tagDontRB()->setChecked(true);
    // DrawTimerTimer composes the picture, and shown reads a pixel of it, so the tag is checked as
    // left out.
    w.DrawTimerTimer();
    EXPECT_NE(shown(w, p.x, p.y), platform::clBlue);
    w.Tags().tagStrRB()->setChecked(true);
    w.DrawTimerTimer();
    // At the tag's pixel the box outline is blue; one pixel inside, yellow shows.
    EXPECT_EQ(shown(w, p.x, p.y), platform::clBlue); // the small box's pen
    EXPECT_EQ(shown(w, p.x + 1, p.y + 1), platform::clYellow);
}

// Writing clears the modified flag. Reading the document back restores the tags, and FillTagGrid
// refills the grid, including the name typed into the grid before saving.
TEST(TagsWindow, TagsAreSavedWithTheProjectAndReadBack)
{
    TabWindow t("tags_saved");
    TLayoutForm& w = *t.w;
    add_tag(w, 10, 20, "first");
    add_tag(w, -30, 40);
    w.Tags().TagGridSetEditText(1, 2, "second");
    std::stringstream document;
    write_project(document, current_project);
    EXPECT_FALSE(current_project.modified);

    w.Tags().Deletealltags1Click();
    EXPECT_TRUE(w.Tags().CellTags().empty());
    read_project(document, current_project);
    w.Tags().FillTagGrid();
    ASSERT_EQ(w.Tags().CellTags().size(), 2u);
    EXPECT_EQ(w.Tags().CellTags()[0].name, "first");
    EXPECT_EQ(w.Tags().CellTags()[1].name, "second");
    EXPECT_EQ(w.Tags().CellTags()[1].position, Point(-30, 40));
    EXPECT_EQ(grid_row(w, 2), (Texts{"1", "second", "-30", "40"}));

    // A second window on the same cell sees the same list.
    auto other = quiet_window(t.top);
    EXPECT_EQ(grid_row(*other, 1), (Texts{"0", "first", "10", "20"}));
}
