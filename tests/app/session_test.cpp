// A new user's whole session on real layouts, through the windows as a
// person drives them: the start page makes a project of two layout files,
// the project manager loads them and lists their top cells, a cell opens in
// a layout window where the user zooms, goes back, hides a layer, selects,
// measures and tags; the project is saved, closed, reopened from the
// recent list, and two cells are compared. Every step checks what the user
// would see: captions, status texts, lists and the pixels of the view.
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <gmock/gmock.h>

#include "app/main_form.h"
#include "app/start_frame.h"
#include "layout_window/layout_form.h"
#include "layout_window/view_rules.h"
#include "project/project_params.h"
#include "tests/app/app_fixture.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/support/shared_files.h"

namespace TD::Lithoscan {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr char sram_top[] = "sky130_sram_4kbyte_1rw1r_32x1024_8";
// met1 drawing of the sram's process: dense over the whole macro.
constexpr unsigned met1_key = (20u << 16) | 68u;

// The sram macro takes a while to load and draw under the sanitizers.
template <class Done>
bool wait_until(Done done)
{
    return test::pump_until(done, std::chrono::seconds(300));
}

// Lets the window's draw timer render and compose what the last command
// asked for.
bool settle(TLayoutForm& w)
{
    const bool done = wait_until([&] { return !w.render_needed && !w.compose_needed; });
    QApplication::processEvents();
    return done;
}

QImage picture_of(TLayoutForm& w)
{
    probe(w).LayoutBox->Canvas()->EndPaint();
    return probe(w).LayoutBox->Backing().Image().copy().convertToFormat(QImage::Format_RGB32);
}

int pixels_where(const QImage& image, bool (*test)(QRgb))
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += test(line[x]) ? 1 : 0;
    }
    return n;
}

bool drawn(QRgb c)
{
    return (c & 0xFFFFFF) != 0xFFFFFF;
}
bool pure_red(QRgb c)
{
    return (c & 0xFFFFFF) == 0xFF0000;
}
bool tag_yellow(QRgb c)
{
    return (c & 0xFFFFFF) == 0xFFFF00;
}

std::vector<std::string> memo_lines(const QPlainTextEdit* memo)
{
    std::vector<std::string> lines;
    for (const QString& line : memo->toPlainText().split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

class SessionRealFiles : public test::AppTest {
protected:
    SessionRealFiles()
    {
        // The real layout windows, not the plain stand-ins of the frame tests.
        layout_window_kind() = saved_kind;
        TMainForm::FirstShow = true;
        TMainForm::WindowListTicks = 0;
    }

    TProjectFrame& frame() { return *form->ProjectFrame1; }

    QTreeWidgetItem* file_node(const std::string& path)
    {
        for (int i = 0; i < frame().Root()->childCount(); ++i)
            if (frame().Root()->child(i)->text(0).toStdString() == path)
                return frame().Root()->child(i);
        return nullptr;
    }
    static QTreeWidgetItem* cell_node(QTreeWidgetItem* file, const std::string& name)
    {
        for (int i = 0; i < file->childCount(); ++i)
            if (file->child(i)->text(0).toStdString() == name)
                return file->child(i);
        return nullptr;
    }
    void select(std::initializer_list<QTreeWidgetItem*> nodes)
    {
        frame().TreeView1->clearSelection();
        for (QTreeWidgetItem* node : nodes)
            node->setSelected(true);
    }
    // What a double click on a file node does: starts its load; then waits
    // until the frame's timer has listed its cells.
    void load(const std::string& path)
    {
        select({file_node(path)});
        frame().ExecuteBtnClick();
        ASSERT_TRUE(wait_until([&] { return find_file_params(path).load_done(); })) << path;
        EXPECT_TRUE(find_file_params(path).load_succeeded()) << path;
        frame().Timer1Timer();
    }
    // Opens the selected cell node(s) and gives the new window once drawn.
    TLayoutForm* open_selected(bool compare)
    {
        const std::size_t before = frame().LayoutWindows().size();
        if (compare)
            frame().CompareCells();
        else
            frame().ExecuteBtnClick();
        const std::vector<QWidget*> windows = frame().LayoutWindows();
        if (windows.size() != before + 1)
            return nullptr;
        auto* w = dynamic_cast<TLayoutForm*>(windows.back());
        if (w)
            settle(*w);
        return w;
    }
    // A right click on the view: places the pop-up menu's point and fills
    // the Tags tab's position edits.
    static void right_click(TLayoutForm& w, int x, int y)
    {
        w.LayoutBoxMouseDown(platform::mbRight, 0, x, y);
        w.LayoutBoxMouseUp(platform::mbRight, 0, x, y);
    }
    static void drag(TLayoutForm& w, TLayoutForm::Point from, TLayoutForm::Point to)
    {
        w.LayoutBoxMouseDown(platform::mbLeft, 0, from.x, from.y);
        w.LayoutBoxMouseMove(0, (from.x + to.x) / 2, (from.y + to.y) / 2);
        w.LayoutBoxMouseMove(0, to.x, to.y);
        w.LayoutBoxMouseUp(platform::mbLeft, 0, to.x, to.y);
    }

    std::unique_ptr<TMainForm> form = std::make_unique<TMainForm>();
};

TEST_F(SessionRealFiles, NewProjectExploredSavedReopenedAndCompared)
{
    const std::filesystem::path data = test::shared_data_dir();
    const std::string sram = (data / "big" / "sky130_sram_4kbyte_1rw1r_32x1024_8.gds").string();
    const std::string cells = (data / "gds" / "sg13g2_stdcell.gds").string();
    if (!test::has_shared_data() || !std::filesystem::exists(sram) || !std::filesystem::exists(cells))
        GTEST_SKIP() << "the shared data folder with the sram and the standard cells is absent";
    const std::string sram_path = std::filesystem::absolute(sram).lexically_normal().string();
    const std::string cells_path = std::filesystem::absolute(cells).lexically_normal().string();
    const std::string project = (dir.path() / "session.lsproject").string();

    // 1. The start page: Ctrl+N, a name, two files, Create.
    form->show();
    EXPECT_EQ(form->windowTitle(), "Lithoscan 2.1");
    form->CreateNewProject1Click();
    TStartFrame& start = *form->StartFrame1;
    ASSERT_EQ(start.ProjectPages->currentIndex(), TStartFrame::NewPage);
    start.ProjectNameEdit->setText("session");
    EXPECT_EQ(start.ProjectBtn->text(), "Create: session");
    boxes.script_files({sram_path, cells_path});
    start.AddFileBtnClick();
    ASSERT_EQ(start.ProjectTree->topLevelItemCount(), 1);
    EXPECT_THAT(test::child_texts(start.ProjectTree->topLevelItem(0)), ElementsAre(sram_path, cells_path));
    boxes.script_files({project});
    form->StartFrame1ProjectBtnClick();
    EXPECT_THAT(test::texts_of(boxes.asked()), IsEmpty());
    ASSERT_TRUE(std::filesystem::exists(project));

    // 2. The project manager shows the new project with its two files and
    // lists the top cells of each once it has loaded.
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
    EXPECT_EQ(frame().ProjectPath(), project);
    ASSERT_NE(frame().Root(), nullptr);
    EXPECT_THAT(test::child_texts(frame().Root()), ElementsAre(sram_path, cells_path));
    load(sram_path);
    load(cells_path);
    EXPECT_THAT(test::child_texts(file_node(sram_path)), ElementsAre(sram_top));
    const std::vector<std::string> std_cells = test::child_texts(file_node(cells_path));
    EXPECT_THAT(std_cells, Contains("sg13g2_inv_1"));
    EXPECT_THAT(std_cells, Contains("sg13g2_nand2_1"));
    EXPECT_GT(std_cells.size(), 50u);

    // 3. The sram's top cell opens in a layout window, drawn and fitted.
    select({cell_node(file_node(sram_path), sram_top)});
    TLayoutForm* w = open_selected(false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), std::string(sram_top) + "@" + sram_path);
    const QImage first = picture_of(*w);
    ASSERT_FALSE(first.isNull());
    EXPECT_GT(pixels_where(first, drawn), first.width() * first.height() / 4) << "the macro fills the view";
    EXPECT_EQ(w->StatusText(StatusPanel::mouse_mode), "mouse: zoom area");
    const std::string fitted_zoom = w->StatusText(StatusPanel::zoom);
    EXPECT_THAT(fitted_zoom, HasSubstr("zoom: "));
    EXPECT_FALSE(probe(*w).BackwardBtn->isEnabled());
    ASSERT_FALSE(w->Layers().layerStack().empty());

    // 4. Fit, zoom in twice, back once: the view and the visible-area text
    // follow, and Back returns to the first zoom.
    probe(*w).ZoomFitBtn->click();
    ASSERT_TRUE(settle(*w));
    const double fit_scale = w->view.scale;
    const std::string fit_area = w->StatusText(StatusPanel::visible_rect);
    probe(*w).ZoomInBtn->click();
    ASSERT_TRUE(settle(*w));
    const double once_scale = w->view.scale;
    const std::string once_area = w->StatusText(StatusPanel::visible_rect);
    EXPECT_LT(once_scale, fit_scale);
    EXPECT_NE(once_area, fit_area);
    probe(*w).ZoomInBtn->click();
    ASSERT_TRUE(settle(*w));
    EXPECT_LT(w->view.scale, once_scale);
    EXPECT_NE(w->StatusText(StatusPanel::zoom), fitted_zoom);
    EXPECT_TRUE(probe(*w).BackwardBtn->isEnabled());
    probe(*w).BackwardBtn->click();
    ASSERT_TRUE(settle(*w));
    EXPECT_DOUBLE_EQ(w->view.scale, once_scale);
    EXPECT_EQ(w->StatusText(StatusPanel::visible_rect), once_area);
    EXPECT_TRUE(probe(*w).ForwardBtn->isEnabled());

    // 5. Hiding met1 changes the picture.
    const QImage with_met1 = picture_of(*w);
    const LayersTab::StackItem* met1 = nullptr;
    for (const LayersTab::StackItem& tile : w->Layers().layerStack())
        if (tile.layer_key == met1_key)
            met1 = &tile;
    ASSERT_NE(met1, nullptr);
    EXPECT_THAT(met1->Caption(), HasSubstr("[68/20]"));
    met1->visible_box->setChecked(false);
    ASSERT_TRUE(settle(*w));
    const QImage without_met1 = picture_of(*w);
    EXPECT_NE(without_met1, with_met1);
    EXPECT_FALSE(met1->visible_box->isChecked());

    // 6. Select mode, a rectangle dragged over the middle of the view: the
    // Messages tab lists what was found per layer (never on the hidden
    // layer) and red outlines appear on the view.
    const TLayoutForm::Point box = w->BoxSize();
    const TLayoutForm::Point centre(box.x / 2, box.y / 2);
    probe(*w).SelectBtn->click();
    EXPECT_EQ(w->mouse.mode, MouseMode::select);
    const int red_before = pixels_where(picture_of(*w), pure_red);
    w->Messages().messageMemo()->clear();
    drag(*w, TLayoutForm::Point(centre.x - 20, centre.y - 20), TLayoutForm::Point(centre.x + 20, centre.y + 20));
    ASSERT_TRUE(settle(*w));
    EXPECT_EQ(w->StatusText(StatusPanel::mouse_mode), "mouse: select shapes");
    const std::vector<std::string> messages = memo_lines(w->Messages().messageMemo());
    int count_lines = 0;
    for (const std::string& line : messages) {
        if (line.rfind("Selected ", 0) == 0)
            ++count_lines;
        EXPECT_THAT(line, ::testing::Not(HasSubstr("[68/20]")));
    }
    EXPECT_GT(count_lines, 0);
    EXPECT_TRUE(w->selection_valid);
    EXPECT_GT(pixels_where(picture_of(*w), pure_red), red_before);

    // 7. Two markers from the view's pop-up menu, one row of pixels apart
    // by 200: the Measurements tab reads their distance.
    right_click(*w, centre.x - 100, centre.y);
    probe(*w).SetMarker11->trigger();
    right_click(*w, centre.x + 100, centre.y);
    probe(*w).SetMarker21->trigger();
    const TLayoutForm::Point m1 = pixel_to_layout(w->view, TLayoutForm::Point(centre.x - 100, centre.y));
    const TLayoutForm::Point m2 = pixel_to_layout(w->view, TLayoutForm::Point(centre.x + 100, centre.y));
    EXPECT_EQ(w->Measurements().marker1XEdit()->text().toStdString(), std::to_string(m1.x));
    EXPECT_EQ(w->Measurements().marker2XEdit()->text().toStdString(), std::to_string(m2.x));
    EXPECT_EQ(w->Measurements().marker1YEdit()->text(), w->Measurements().marker2YEdit()->text());
    EXPECT_EQ(w->Measurements().mdistLabel()->text().toStdString(), "Distance = " + std::to_string(m2.x - m1.x));
    EXPECT_EQ(w->Measurements().mdyLabel()->text().toStdString(), "dY = 0");

    // 8. A tag named "clock" at a right-clicked point: listed on the Tags
    // tab, drawn on its yellow label, and the project is modified.
    right_click(*w, centre.x, centre.y + 60);
    const TLayoutForm::Point tag_at = pixel_to_layout(w->view, TLayoutForm::Point(centre.x, centre.y + 60));
    EXPECT_EQ(w->Tags().xTagEdit()->text().toStdString(), std::to_string(tag_at.x));
    w->Tags().nameEdit()->setText("clock");
    w->Tags().addTagBtn()->click();
    ASSERT_TRUE(settle(*w));
    ASSERT_GE(w->Tags().tagGrid()->rowCount(), 2);
    EXPECT_EQ(w->Tags().tagGrid()->item(1, 1)->text(), "clock");
    EXPECT_EQ(w->Tags().tagGrid()->item(1, 2)->text().toStdString(), std::to_string(tag_at.x));
    EXPECT_EQ(w->Tags().tagGrid()->item(1, 3)->text().toStdString(), std::to_string(tag_at.y));
    EXPECT_GT(pixels_where(picture_of(*w), tag_yellow), 20);
    EXPECT_TRUE(current_project.modified);

    // 9. Ctrl+S saves it: nothing is asked, the file holds the tag.
    form->SaveCurrentProject1Click();
    EXPECT_FALSE(current_project.modified);
    EXPECT_THAT(test::texts_of(boxes.asked()), IsEmpty());
    EXPECT_THAT(test::read_file_bytes(project), HasSubstr("clock"));

    // 10. The user ends the program (nothing is left to save) and starts it
    // again: the start page lists the project first among the recent ones,
    // and a double click opens it in the project manager.
    EXPECT_TRUE(form->FormClose());
    EXPECT_THAT(test::texts_of(boxes.asked()), IsEmpty());
    form.reset();
    current_project = ProjectParams("2.1");
    TMainForm::FirstShow = true;
    form = std::make_unique<TMainForm>();
    form->show();
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    QListWidget& recent = *form->StartFrame1->RecentList;
    ASSERT_GE(recent.count(), 1);
    EXPECT_EQ(recent.item(0)->text().toStdString(), project);
    recent.setCurrentRow(0);
    form->StartFrame1RecentListDblClick();
    EXPECT_THAT(test::texts_of(boxes.asked()), IsEmpty());
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
    EXPECT_EQ(frame().ProjectPath(), project);
    EXPECT_TRUE(frame().LayoutWindows().empty());
    EXPECT_THAT(test::child_texts(frame().Root()), ElementsAre(sram_path, cells_path));

    // 11. The tag is still there: on the Tags tab and on the view. The
    // layers' shown states are the window's own: a new window shows every
    // layer again, met1 included.
    load(sram_path);
    select({cell_node(file_node(sram_path), sram_top)});
    w = open_selected(false);
    ASSERT_NE(w, nullptr);
    ASSERT_GE(w->Tags().tagGrid()->rowCount(), 2);
    EXPECT_EQ(w->Tags().tagGrid()->item(1, 1)->text(), "clock");
    EXPECT_EQ(w->Tags().tagGrid()->item(1, 2)->text().toStdString(), std::to_string(tag_at.x));
    EXPECT_GT(pixels_where(picture_of(*w), tag_yellow), 20);
    for (const LayersTab::StackItem& tile : w->Layers().layerStack())
        EXPECT_TRUE(tile.visible_box->isChecked()) << tile.Caption();

    // 12. Two standard cells compared: one window on both, ANDed.
    load(cells_path);
    select({cell_node(file_node(cells_path), "sg13g2_inv_1"), cell_node(file_node(cells_path), "sg13g2_nand2_1")});
    TLayoutForm* compare = open_selected(true);
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->windowTitle().toStdString(),
              "sg13g2_inv_1@" + cells_path + " - sg13g2_nand2_1@" + cells_path);
    EXPECT_TRUE(compare->Compare().andRB()->isChecked());
    EXPECT_TRUE(compare->Layers().cell2visibleCB()->isEnabled());
    const QImage compared = picture_of(*compare);
    EXPECT_GT(pixels_where(compared, drawn), compared.width() * compared.height() / 10);
    EXPECT_EQ(frame().LayoutWindows().size(), 2u);
    EXPECT_THAT(test::texts_of(boxes.asked()), IsEmpty());

    // Nothing changed since the reopening: closing asks nothing.
    EXPECT_FALSE(current_project.modified);
    EXPECT_TRUE(form->FormClose());
    EXPECT_THAT(test::texts_of(boxes.asked()), IsEmpty());
    form.reset();
}

} // namespace
} // namespace TD::Lithoscan
