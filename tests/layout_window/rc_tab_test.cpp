// The RC Extraction tab of a layout window, driven like a user would: a
// DSPF file chosen through the scripted open dialog, nets ticked in the
// list, the show boxes and the capacitance filter, the mouse over the view,
// and what shows on the tab and on the picture.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

#include "dspf/dspf.h"
#include "layout_window/color_box.h"
#include "rc_extraction/ext_parameters.h"
#include "rc_extraction/rc_readout.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/window_fixture.h"
#include "tests/rc_extraction/rc_example.h"
#include "tests/support/sanitizers.h"
#include "tests/support/shared_files.h"
#include "tests/support/test_paths.h"
#include "util/float_text.h"

namespace {

// An allocation failure on demand, on this thread only: while a budget is
// set, the allocation that would take more than is left throws
// std::bad_alloc, and the budget goes with it (whatever handles the failure
// may allocate again). Every allocation of this test program comes here.
thread_local long long allocation_budget = -1; // bytes; -1: no limit

} // namespace

// Not under a sanitizer: its runtime keeps the allocator (and the test
// that needs the budget is skipped there), and memory that Qt's own threads
// free would be reported against this replacement.
#ifndef LITHOSCAN_SANITIZER_RUNTIME
void* operator new(std::size_t size)
{
    // The budget counts requested bytes only. A request larger than what is left lifts the limit
    // (sets it to -1) before it throws, so the code handling the failure can allocate again. For
    // example, with a budget of 100, a request of 120 throws, while a request of 100 succeeds and
    // leaves 0.
    if (allocation_budget >= 0) {
        if (static_cast<long long>(size) > allocation_budget) {
            allocation_budget = -1;
            throw std::bad_alloc();
        }
        allocation_budget -= static_cast<long long>(size);
    }
    // malloc(0) may return null, and asking for at least one byte keeps a zero-size request from
    // being taken as a failure.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// The library's temporary buffers ask without throwing; their memory comes
// back through the plain delete, so it must come from malloc too.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The request goes through the throwing form above, so nothrow requests count against the same
    // budget and fail at the same point. The exception is then turned into the nullptr that
    // nothrow callers test for.
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Every form of new here ends in malloc, so each form of delete hands the pointer to free, and
// free ignores a null pointer.
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

// The size passed to this sized form is not needed, because free takes the pointer alone.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#endif

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;

namespace {

std::string text(const QLabel* label)
{
    return label->text().toStdString();
}

// Collects the texts of all rows in row order, so a whole list can be compared in one expectation.
std::vector<std::string> items(const QListWidget* list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(list->item(i)->text().toStdString());
    return out;
}

// Only rows whose state is exactly Checked are counted, so partly checked rows count as unchecked.
int checked_items(const QListWidget* list)
{
    int n = 0;
    for (int i = 0; i < list->count(); ++i)
        n += list->item(i)->checkState() == Qt::Checked;
    return n;
}

// A number as the tab writes it: the user's decimal separator.
std::string in_user_locale(std::string number)
{
    // Only the first dot is replaced. Under a comma separator "1.5E-15" becomes "1,5E-15", and a
    // number without a dot comes back unchanged.
    const std::string& sep = util::FormatSettings::user().decimal_separator;
    const auto dot = number.find('.');
    if (dot != std::string::npos)
        number.replace(dot, 1, sep);
    return number;
}

// Pixels of the window's overlay bitmap that are not white.
int drawn_pixels(TLayoutForm& w, platform::TColor only = 0xFFFFFFFF)
{
    platform::TCanvas* canvas = w.Rc().rcState().overlay_bitmap->Canvas();
    // Painting on the overlay canvas is ended before its pixels are read one by one.
    canvas->EndPaint();
    int n = 0;
    for (int y = 0; y < w.Rc().rcState().overlay_bitmap->Height(); ++y)
        for (int x = 0; x < w.Rc().rcState().overlay_bitmap->Width(); ++x) {
            // The top byte is masked off, so pixels compare on their RGB part alone.
            const platform::TColor c = canvas->Pixel(x, y) & 0xFFFFFF;
            // The default 0xFFFFFFFF can never equal a colour masked to 24 bits, so it marks the
            // "any colour" case, in which every non-white pixel counts. Otherwise only pixels
            // equal to `only` are counted.
            n += only == 0xFFFFFFFF ? c != platform::clWhite : c == only;
        }
    return n;
}

// A layout of 1 nm database units with a cell `name`, a window on it in
// the view of the worked example (10 nm per pixel, a node at (x, y) um on
// the pixel (100 x, 400 - 100 y)), and scripted dialogs.
struct RcWindow {
    // The layout name carries the cell name, so windows built for different cells get different
    // layouts.
    explicit RcWindow(const std::string& name = "inv_x1") : layout("rc_tab_" + name)
    {
        // The layer's shape lies away from the nodes: the picture there is white.
        cell = layout.cell(name, {{1, Rect(100000, 100000, 110000, 110000)}});
        cell->cell.compute_bounding_box();
        layout.publish();
        window = quiet_window(cell);
        // At 10 nm per pixel with the origin at (0, -4000), the pixel (px, py) shows (10 px, 4000
        // - 10 py) nm. A node at (0.6, 1.2) um therefore lands on the pixel (60, 280).
        window->view.scale = 10;
        window->view.origin = {0, -4000};
        // reset_dspf_header runs before the first open, after every open and in the destructor.
        // Whatever it resets then never carries from one read into the next window or test.
        reset_dspf_header();
    }
    ~RcWindow() { reset_dspf_header(); }

    // Chooses `path` in the open dialog of the tab.
    void open(const std::string& path)
    {
        // The scripted dialog answers the next file request with this path. An empty list, as in
        // ACancelledDialogChangesNothing, stands for a cancel.
        boxes.script_files({path});
        window->Rc().DsfpOpenSBClick();
        reset_dspf_header();
    }
    // Every call writes to the same parasitics.dspf, so a second call overwrites the first file
    // before opening it.
    void open_text(const std::string& bytes) { open(dir.write("parasitics.dspf", bytes).string()); }

    // A user's tick in the nets list.
    void tick(int row) { window->Rc().netsLB()->item(row)->setCheckState(Qt::Checked); }

    // Moves the mouse over the view with the RC tab (or `page`) shown.
    void hover(int x, int y, QWidget* page = nullptr)
    {
        // The page is switched before the move because the readouts follow the mouse only while
        // the RC page is current. Passing another page checks that they then keep their text.
        probe(*window).PageControl1->setCurrentWidget(page ? page : probe(*window).ExtractionSheet);
        window->LayoutBoxMouseMove({}, x, y);
    }

    // Members are destroyed in reverse order: the temporary directory and the scripted boxes go
    // first, then the window, and the layout last, after everything that points into it.
    TestLayout layout;
    CellView* cell = nullptr;
    std::unique_ptr<TLayoutForm> window;
    platform::ScopedScriptedMessageBoxes boxes;
    TD::test::TempDir dir;
};

TEST(RcTab, ANewWindowHasNoDocumentEmptyListsAndAnEnabledUncheckedFilter)
{
    RcWindow rc;
    TLayoutForm& w = *rc.window;
    EXPECT_EQ(w.Rc().rcState().dspf, nullptr);
    EXPECT_EQ(w.Rc().netsLB()->count(), 0);
    EXPECT_TRUE(w.Rc().rcState().groundCaps.empty());
    EXPECT_TRUE(w.Rc().rcState().couplingCaps.empty());
    EXPECT_TRUE(w.Rc().rcState().resistors.empty());
    EXPECT_FALSE(w.Rc().cFilterCB()->isChecked());
    // The filter box starts enabled because its starting text "0" converts, which is the same rule
    // TheFilterTextTurnsRedAndDisablesTheBoxUntilItConverts checks.
    EXPECT_TRUE(w.Rc().cFilterCB()->isEnabled());
    EXPECT_EQ(w.Rc().cFilterEdit()->text().toStdString(), "0");
    EXPECT_EQ(probe(w).PageControl1->tabText(probe(w).PageControl1->indexOf(probe(w).ExtractionSheet)).toStdString(),
              "RC Extraction");
    EXPECT_EQ(w.Rc().scrollBox3()->parentWidget()->parentWidget(),
              probe(w).PageControl1->currentWidget()->parentWidget())
        << "the scroll box sits on a page of the info pane";
}

TEST(RcTab, ControlsCarryTheirCaptionsHintsAndStartingState)
{
    RcWindow rc;
    TLayoutForm& w = *rc.window;
    struct Row {
        QWidget* control;
        std::string caption;
        std::string hint;
    };
    // Labels, buttons and line edits report their text as the caption. Any other control, such as
    // the list or the colour boxes, has none, so its row expects an empty caption.
    auto caption = [](QWidget* c) -> std::string {
        if (auto* l = qobject_cast<QLabel*>(c))
            return l->text().toStdString();
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            return b->text().toStdString();
        if (auto* e = qobject_cast<QLineEdit*>(c))
            return e->text().toStdString();
        return {};
    };
    const Row rows[] = {
        {w.Rc().bitBtn1(), "   Run RC-Extractor", "run external extractor tool"},
        {w.Rc().label4(), "DSPF File:", ""},
        {w.Rc().dspfFileName(), "", "dspf file name"},
        {w.Rc().dsfpOpenSB(), "", "open dspf file"},
        {w.Rc().showRsCB(), "Show R's", ""},
        {w.Rc().rColorBox(), "", "select color"},
        {w.Rc().showGndCsCB(), "Show ground C's", ""},
        {w.Rc().gndCColorBox(), "", "select color"},
        {w.Rc().showCouplingCB(), "Show coupling C's", ""},
        {w.Rc().cColorBox(), "", "select color"},
        {w.Rc().cFilterCB(), "C filter: min cap", "turn on C filter"},
        {w.Rc().cFilterEdit(), "0", "min cap to show"},
        {w.Rc().netsLabel(), "Nets", ""},
        {w.Rc().netsCheckAllSB(), "", "Check all"},
        {w.Rc().netsUncheckAllSB(), "", "Uncheck all"},
        {w.Rc().netsLB(), "", "select nets to show"},
        {w.Rc().label26(), "Resistor:", "resitor pointed by mouse"},
        {w.Rc().resLabel(), "", ""},
        {w.Rc().label29(), "Capacitor:", "capacitor pointed by mouse"},
        {w.Rc().capLabel(), "", ""},
        {w.Rc().errLabel(), "Dspf parsing error:", ""},
        {w.Rc().errLabel1(), "", ""},
        {w.Rc().errLabel2(), "", ""},
    };
    // Each control must lie on the RC page, carry exactly the caption and hint in its row, leading
    // spaces included, and start enabled.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption + "/" + r.hint);
        ASSERT_NE(r.control, nullptr);
        EXPECT_TRUE(probe(w).ExtractionSheet->isAncestorOf(r.control));
        EXPECT_EQ(caption(r.control), r.caption);
        EXPECT_EQ(r.control->toolTip().toStdString(), r.hint);
        EXPECT_TRUE(r.control->isEnabled());
    }
    for (QCheckBox* b : {w.Rc().showRsCB(), w.Rc().showGndCsCB(), w.Rc().showCouplingCB(), w.Rc().cFilterCB()})
        EXPECT_FALSE(b->isChecked());
    EXPECT_TRUE(w.Rc().dspfFileName()->isReadOnly());
    EXPECT_EQ(w.Rc().rColorBox()->Selected(), platform::clRed);
    EXPECT_EQ(w.Rc().gndCColorBox()->Selected(), platform::clBlue);
    EXPECT_EQ(w.Rc().cColorBox()->Selected(), platform::clBlue);
    for (QLabel* l : {w.Rc().errLabel(), w.Rc().errLabel1(), w.Rc().errLabel2()})
        EXPECT_TRUE(l->isHidden());
    EXPECT_EQ(w.Rc().errLabel2()->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(w.Rc().scrollBox10()->isAncestorOf(w.Rc().errLabel1()));
    EXPECT_TRUE(w.Rc().scrollBox10()->isAncestorOf(w.Rc().errLabel2()));
}

TEST(RcTab, OpeningTheExampleListsItsNetsUnchecked)
{
    RcWindow rc;
    TLayoutForm& w = *rc.window;
    const std::string path = rc.dir.write("inv.dspf", TD::test::rc_example_text).string();
    rc.open(path);

    // The open dialog must be asked exactly once, with this title and this filter string.
    const auto requests = rc.boxes.file_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Select DSPF file");
    EXPECT_EQ(requests[0].filter, "DSPF files (*.dspf;*.spf)|*.dspf;*.spf|All files (*)|*");
    EXPECT_EQ(w.Rc().fileOpenDialog().title, "Select DSPF file") << "the settings stay on the shared dialog";

    EXPECT_EQ(w.Rc().dspfFileName()->text().toStdString(), path);
    ASSERT_NE(w.Rc().rcState().dspf, nullptr);
    // Each row reads "name (total capacitance)" with the user's decimal separator. Rows follow the
    // order of the cell's nets, and NetOfItem maps a row back to its net by address.
    EXPECT_EQ(items(w.Rc().netsLB()), (std::vector<std::string>{"in (" + in_user_locale("1.5E-15") + ")",
                                                                "out (" + in_user_locale("2.1E-15") + ")"}));
    EXPECT_EQ(checked_items(w.Rc().netsLB()), 0);
    const DspfCell* cell = w.Rc().rcState().dspf->find_cell("inv_x1");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(w.Rc().NetOfItem(0), &cell->nets[0]);
    EXPECT_EQ(w.Rc().NetOfItem(1), &cell->nets[1]);
    for (QLabel* l : {w.Rc().errLabel(), w.Rc().errLabel1(), w.Rc().errLabel2()})
        EXPECT_TRUE(l->isHidden());
    // Opening draws no marker yet, but it marks the window as needing to be composed again.
    EXPECT_EQ(drawn_pixels(w), 0) << "nothing is checked yet";
    EXPECT_TRUE(w.compose_needed);
}

TEST(RcTab, ACancelledDialogChangesNothing)
{
    RcWindow rc;
    TLayoutForm& w = *rc.window;
    rc.open_text(TD::test::rc_example_text);
    // The pointer is kept before the cancel so it can be compared afterwards: a cancelled dialog
    // must leave the same document and both list rows.
    const Dspf* before = w.Rc().rcState().dspf.get();
    rc.boxes.script_files({});
    w.Rc().DsfpOpenSBClick();
    EXPECT_EQ(w.Rc().rcState().dspf.get(), before);
    EXPECT_EQ(w.Rc().netsLB()->count(), 2);
}

TEST(RcTab, TickingNetsDrawsMarkersOnThePicture)
{
    RcWindow rc;
    TLayoutForm& w = *rc.window;
    rc.open_text(TD::test::rc_example_text);
    // render_needed makes the next timer tick render again, so the overlay is drawn for the
    // current view.
    w.render_needed = true;
    w.DrawTimerTimer();
    // in:1 stands at (60, 280), M1:G at (150, 200): black 4 x 4 outlines.
    EXPECT_NE(shown(w, 58, 278), platform::clBlack);
    EXPECT_NE(shown(w, 148, 198), platform::clBlack);

    rc.tick(0);
    w.DrawTimerTimer();
    // The outline covers the corners (58, 278) and (61, 281) around the node at (60, 280), but its
    // inside stays clear.
    EXPECT_EQ(shown(w, 58, 278), platform::clBlack);
    EXPECT_EQ(shown(w, 61, 281), platform::clBlack);
    EXPECT_EQ(shown(w, 148, 198), platform::clBlack);
    EXPECT_NE(shown(w, 60, 280), platform::clBlack) << "the inside lets the picture through";
    EXPECT_NE(shown(w, 298, 298), platform::clBlack) << "out:1 is not marked while out is unchecked";

    // A render (a zoom, a pan) redraws the overlay at the new view.
    w.view.origin = {-1000, -4000};
    w.render_needed = true;
    w.DrawTimerTimer();
    // Moving the origin 1000 nm left at 10 nm per pixel shifts every marker 100 pixels right, so
    // the outline corner at (58, 278) is now at (158, 278).
    EXPECT_EQ(shown(w, 158, 278), platform::clBlack);
    EXPECT_NE(shown(w, 58, 278), platform::clBlack);
}

TEST(RcTab, ShowBoxesAndColourBoxesRedrawTheSymbols)
{
    RcWindow rc;
    TLayoutForm& w = *rc.window;
    rc.open_text(TD::test::rc_example_text);
    rc.tick(0);
    // A ticked net draws no resistor symbol while "Show R's" is off, even in the default red.
    EXPECT_EQ(drawn_pixels(w, platform::clRed), 0);
    w.Rc().showRsCB()->setChecked(true);
    EXPECT_GT(drawn_pixels(w, platform::clRed), 0);
    ASSERT_EQ(w.Rc().rcState().resistors.size(), 4u); // R1..R4
    EXPECT_EQ(w.Rc().rcState().resistors[0].res->name, "1");

    // A new colour redraws at once: no pixel keeps the old red, and the green ones appear.
    w.Rc().rColorBox()->SetSelected(platform::clGreen);
    EXPECT_EQ(drawn_pixels(w, platform::clRed), 0);
    EXPECT_GT(drawn_pixels(w, platform::clGreen), 0);

    w.Rc().showGndCsCB()->setChecked(true);
    ASSERT_EQ(w.Rc().rcState().groundCaps.size(), 1u); // C1
    EXPECT_GT(drawn_pixels(w, platform::clBlue), 0);
    w.Rc().showCouplingCB()->setChecked(true);
    EXPECT_EQ(w.Rc().rcState().couplingCaps.size(), 1u); // C2

    rc.tick(1);
    EXPECT_EQ(w.Rc().rcState().groundCaps.size(), 2u);   // C1, C4
    EXPECT_EQ(w.Rc().rcState().couplingCaps.size(), 2u); // C2, C3
    EXPECT_EQ(w.Rc().rcState().resistors.size(), 6u);    // and R5, R7

    // Turning the show box off both empties the resistor list and erases the green symbols.
    w.Rc().showRsCB()->setChecked(false);
    EXPECT_TRUE(w.Rc().rcState().resistors.empty());
    EXPECT_EQ(drawn_pixels(w, platform::clGreen), 0);
}

TEST(RcTab, CheckAllAndUncheckAllSetEveryItemAndRedrawOnce)
{
    RcWindow rc;
    TLayoutForm& w = *rc.window;
    rc.open_text(TD::test::rc_example_text);
    w.Rc().showGndCsCB()->setChecked(true);
    int item_events = 0;
    // itemChanged is counted to show that the buttons change the rows without emitting per-row
    // signals, each of which could trigger its own redraw.
    QObject::connect(w.Rc().netsLB(), &QListWidget::itemChanged, [&] { ++item_events; });

    w.Rc().NetsCheckAllSBClick();
    EXPECT_EQ(checked_items(w.Rc().netsLB()), 2);
    EXPECT_EQ(item_events, 0) << "checking from code raises no per-item redraw";
    // With both nets checked the list holds C1 and C4, and after unchecking all, nothing is drawn.
    EXPECT_EQ(w.Rc().rcState().groundCaps.size(), 2u);

    w.Rc().NetsUncheckAllSBClick();
    EXPECT_EQ(checked_items(w.Rc().netsLB()), 0);
    EXPECT_EQ(item_events, 0);
    EXPECT_TRUE(w.Rc().rcState().groundCaps.empty());
    EXPECT_EQ(drawn_pixels(w), 0);
}

TEST(RcTab, HoveringReadsTheResistorAndCapacitorUnderTheMouse)
{
    RcWindow rc;
    TLayoutForm& w = *rc.window;
    rc.open_text(TD::test::rc_example_text);
    rc.tick(0);
    w.Rc().showRsCB()->setChecked(true);
    w.Rc().showGndCsCB()->setChecked(true);

    // R1's box is (26, 236)-(34, 244), C1's (48, 293)-(56, 301).
    rc.hover(30, 240);
    // R1's box contains (30, 240) and no ground capacitor box does, so only the resistor label is
    // filled.
    EXPECT_EQ(text(w.Rc().resLabel()), "R1=" + in_user_locale("12.5") + " [in, in:1] 1#2 in");
    EXPECT_EQ(text(w.Rc().capLabel()), "");
    rc.hover(50, 295);
    EXPECT_EQ(text(w.Rc().capLabel()), "C1=3E-16 [in:1, gnd]");
    EXPECT_EQ(text(w.Rc().resLabel()), "");
    // (56, 301) is C1's lower-right corner, and a half-open box leaves it out.
    rc.hover(56, 301);
    EXPECT_EQ(text(w.Rc().capLabel()), "") << "boxes are half-open";

    // Another tab shown: both labels keep what they read.
    rc.hover(50, 295);
    // This hover happens over R1, but with another page shown, so the capacitor text from the
    // previous hover stays and the resistor label stays empty.
    rc.hover(30, 240, probe(w).TabSheet2);
    EXPECT_EQ(text(w.Rc().capLabel()), "C1=3E-16 [in:1, gnd]");

    // A kind not shown is not searched.
    w.Rc().showGndCsCB()->setChecked(false);
    rc.hover(50, 295);
    // With ground capacitors hidden, hovering over C1 clears the label instead of finding it.
    EXPECT_EQ(text(w.Rc().capLabel()), "");
}

TEST(RcTab, TheFilterTextTurnsRedAndDisablesTheBoxUntilItConverts)
{
    RcWindow rc;
    TLayoutForm& w = *rc.window;
    const QColor normal = w.Rc().cFilterEdit()->palette().color(QPalette::Text);
    // The normal text colour must differ from red, or the valid and invalid rows could not be told
    // apart.
    ASSERT_NE(normal, QColor(Qt::red));
    struct Row {
        const char* text;
        bool valid;
    };
    // The rows are typed one over another, so valid text after invalid text must bring back both
    // the normal colour and the enabled box. Text with a suffix, empty text and letters fail,
    // while surrounding spaces are accepted.
    const Row rows[] = {{"1f", false}, {"", false}, {"1e-15", true}, {" 2E-16 ", true}, {"abc", false}, {"0", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        w.Rc().cFilterEdit()->setText(QString::fromUtf8(r.text));
        EXPECT_EQ(w.Rc().cFilterEdit()->palette().color(QPalette::Text), r.valid ? normal : QColor(Qt::red));
        EXPECT_EQ(w.Rc().cFilterCB()->isEnabled(), r.valid);
        // Typing never ticks the filter, whether or not the text converts.
        EXPECT_FALSE(w.Rc().cFilterCB()->isChecked());
    }
}

TEST(RcTab, ANewMinimumTakesEffectWhenTheFilterIsTickedAgain)
{
    RcWindow rc;
    TLayoutForm& w = *rc.window;
    rc.open_text(TD::test::rc_example_text);
    w.Rc().NetsCheckAllSBClick();
    w.Rc().showGndCsCB()->setChecked(true); // C1 0.3 fF, C4 0.5 fF
    w.Rc().cFilterEdit()->setText("4e-16");
    EXPECT_EQ(w.Rc().rcState().groundCaps.size(), 2u) << "typing alone does not filter";
    w.Rc().cFilterCB()->setChecked(true);
    // A minimum of 4e-16 F drops C1 at 0.3 fF and keeps C4 at 0.5 fF.
    ASSERT_EQ(w.Rc().rcState().groundCaps.size(), 1u);
    EXPECT_EQ(w.Rc().rcState().groundCaps[0].cap->name, "4");

    // Editing while the filter is on turns it off and redraws without it.
    w.Rc().cFilterEdit()->setText("1e-15");
    EXPECT_FALSE(w.Rc().cFilterCB()->isChecked());
    EXPECT_EQ(w.Rc().rcState().groundCaps.size(), 2u);
    w.Rc().cFilterCB()->setChecked(true);
    // A minimum of 1e-15 F is above both ground capacitors, so none remain. There are no resistors
    // because "Show R's" is still off.
    EXPECT_TRUE(w.Rc().rcState().groundCaps.empty());
    EXPECT_EQ(w.Rc().rcState().resistors.size(), 0u);
    w.Rc().showRsCB()->setChecked(true);
    EXPECT_EQ(w.Rc().rcState().resistors.size(), 7u - 1u) << "the minimum leaves the resistors (R6 needs unplaced M3:D)";
}

TEST(RcTab, ParseErrorsShowBothExcerptsTheSecondInRedBelowTheFirst)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t nets;
    };
    std::string broken = TD::test::rc_example_text;
    // A complete subcircuit, ok_cell, is placed before inv_x1, so the error falls in the second
    // subcircuit after one has been read.
    broken.replace(broken.find(".SUBCKT inv_x1"), 0, ".SUBCKT ok_cell a\n*|GROUND_NET 0\n*|NET a 1fF\n.ENDS\n");
    // R5 becomes Q5 on the line the parse stops at, which is where the red excerpt begins.
    broken.replace(broken.find("R5 M1:G"), 2, "Q5");
    const Case cases[] = {
        {"rejected at the first byte", std::string("%%garbage\n") + std::string(300, 'x'), 0},
        {"broken inside the second subcircuit", broken, 0},
        {"markup in the file's bytes", "<b>not bold</b>\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RcWindow rc;
        TLayoutForm& w = *rc.window;
        rc.open_text(c.bytes);
        ASSERT_NE(w.Rc().rcState().dspf, nullptr);
        ASSERT_TRUE(w.Rc().rcState().dspf->has_error());
        EXPECT_FALSE(w.Rc().errLabel()->isHidden());
        EXPECT_EQ(text(w.Rc().errLabel()), "Dspf parsing error:");
        EXPECT_FALSE(w.Rc().errLabel1()->isHidden());
        EXPECT_FALSE(w.Rc().errLabel2()->isHidden());
        EXPECT_EQ(text(w.Rc().errLabel1()), w.Rc().rcState().dspf->error_before);
        EXPECT_EQ(text(w.Rc().errLabel2()), w.Rc().rcState().dspf->error_from);
        // The file's bytes are shown as they are, never read as markup.
        EXPECT_EQ(w.Rc().errLabel1()->textFormat(), Qt::PlainText);
        EXPECT_EQ(w.Rc().errLabel2()->textFormat(), Qt::PlainText);
        // The red excerpt sits directly under the first one: its top equals the bottom edge of
        // errLabel1.
        EXPECT_EQ(w.Rc().errLabel2()->y(), w.Rc().errLabel1()->y() + w.Rc().errLabel1()->height());
        EXPECT_EQ(w.Rc().errLabel2()->palette().color(QPalette::WindowText), QColor(Qt::red));
        // None of the cases lists a net: inv_x1 either comes after the stop or does not exist.
        EXPECT_EQ(w.Rc().netsLB()->count(), static_cast<int>(c.nets));
    }
    {
        RcWindow rc;
        rc.open_text(cases[0].bytes);
        EXPECT_EQ(text(rc.window->Rc().errLabel1()), "");
        // A file rejected at its first byte has nothing before the stop, so the first excerpt is
        // empty and the second holds the file's first 160 bytes. The 300 x's make the file longer
        // than that.
        EXPECT_EQ(text(rc.window->Rc().errLabel2()), cases[0].bytes.substr(0, 160));
    }
    {
        RcWindow rc;
        rc.open_text(broken);
        // The first excerpt ends with R4's line, the last good line before the stop, and the
        // second starts at the bad Q5 line.
        EXPECT_TRUE(text(rc.window->Rc().errLabel1()).ends_with("R4 gnd M2:G 3\n"))
            << text(rc.window->Rc().errLabel1());
        EXPECT_TRUE(text(rc.window->Rc().errLabel2()).starts_with("Q5 M1:G")) << text(rc.window->Rc().errLabel2());
        // Subcircuits read before the stop are listed when named like the cell.
        RcWindow other("OK_CELL");
        other.open_text(broken);
        EXPECT_EQ(items(other.window->Rc().netsLB()),
                  (std::vector<std::string>{"a (" + in_user_locale("1E-15") + ")"}));
    }
}

TEST(RcTab, AnUnreadableFileShowsItsErrorWithAnEmptyList)
{
    RcWindow rc;
    TLayoutForm& w = *rc.window;
    rc.open((rc.dir.path() / "missing.dspf").string());
    // Even a file that cannot be read leaves a document, with no cells. Only the red label is
    // filled, with Dspf::unreadable_file, and the first excerpt stays empty.
    ASSERT_NE(w.Rc().rcState().dspf, nullptr);
    EXPECT_TRUE(w.Rc().rcState().dspf->cells.empty());
    EXPECT_FALSE(w.Rc().errLabel()->isHidden());
    EXPECT_EQ(text(w.Rc().errLabel1()), "");
    EXPECT_EQ(text(w.Rc().errLabel2()), Dspf::unreadable_file);
    EXPECT_EQ(w.Rc().netsLB()->count(), 0);

    // A good file afterwards hides the error area again.
    rc.open_text(TD::test::rc_example_text);
    for (QLabel* l : {w.Rc().errLabel(), w.Rc().errLabel1(), w.Rc().errLabel2()})
        EXPECT_TRUE(l->isHidden());
}

// Memory running out while a file is read: the error area says so, and
// the document, list, overlay and file name shown before all stay.
TEST(RcTab, RunningOutOfMemoryWhileReadingShowsItAndKeepsTheDocumentShown)
{
#ifdef LITHOSCAN_SANITIZER_RUNTIME
    GTEST_SKIP() << "the allocation budget needs this program's own operator new, which a sanitizer build leaves to its runtime";
#endif
    RcWindow rc;
    TLayoutForm& w = *rc.window;
    rc.open_text(TD::test::rc_example_text);
    const std::string shown_path = w.Rc().dspfFileName()->text().toStdString();
    const Dspf* const shown = w.Rc().rcState().dspf.get();
    w.Rc().showGndCsCB()->setChecked(true);
    w.Rc().NetsCheckAllSBClick();
    const int drawn = drawn_pixels(w);
    ASSERT_GT(drawn, 0);

    // Room for the file's text and a little more, not for its records: the
    // parse runs out part way.
    std::string bytes = "*|DSPF 1.0\n.SUBCKT inv_x1 a\n*|GROUND_NET 0\n*|NET a 1f\n";
    for (int i = 0; i < 20000; ++i)
        bytes += "C" + std::to_string(i) + " a 0 1.5e-16\n";
    bytes += ".ENDS\n";
    const std::string path = rc.dir.write("large.dspf", bytes).string();
    // The budget is the file size plus 16384 bytes, while 20000 capacitor lines of about 20 bytes
    // each make a file of roughly 400 KB whose records need more.
    allocation_budget = static_cast<long long>(bytes.size()) + 16384;
    rc.open(path);
    // The budget becomes -1 only when a request exceeded it, so a negative value shows the read
    // ran out instead of finishing within the limit.
    const bool ran_out = allocation_budget < 0;
    // The limit is lifted before any assertion, so a failed ASSERT cannot leave it on for later
    // code.
    allocation_budget = -1;
    ASSERT_TRUE(ran_out);

    EXPECT_FALSE(w.Rc().errLabel()->isHidden());
    EXPECT_FALSE(w.Rc().errLabel2()->isHidden());
    EXPECT_EQ(text(w.Rc().errLabel1()), "");
    EXPECT_EQ(text(w.Rc().errLabel2()), Dspf::out_of_memory);
    // The failed read keeps the earlier document, file name, rows, check marks and drawn overlay
    // exactly as they were.
    EXPECT_EQ(w.Rc().rcState().dspf.get(), shown);
    EXPECT_EQ(w.Rc().dspfFileName()->text().toStdString(), shown_path);
    EXPECT_EQ(w.Rc().netsLB()->count(), 2);
    EXPECT_EQ(checked_items(w.Rc().netsLB()), 2);
    EXPECT_EQ(drawn_pixels(w), drawn);

    // With the memory there, the same file reads and the error goes.
    rc.open(path);
    ASSERT_NE(w.Rc().rcState().dspf.get(), nullptr);
    EXPECT_FALSE(w.Rc().rcState().dspf->has_error());
    EXPECT_EQ(w.Rc().rcState().dspf->cells.at(0).capacitors.size(), 20000u);
    EXPECT_TRUE(w.Rc().errLabel()->isHidden());
    EXPECT_TRUE(w.Rc().errLabel2()->isHidden());
}

TEST(RcTab, OpeningAgainReplacesTheDocumentAndClearsTheOldOverlay)
{
    RcWindow rc;
    TLayoutForm& w = *rc.window;
    rc.open_text(TD::test::rc_example_text);
    w.Rc().showGndCsCB()->setChecked(true);
    w.Rc().NetsCheckAllSBClick();
    ASSERT_FALSE(w.Rc().rcState().groundCaps.empty());
    ASSERT_GT(drawn_pixels(w), 0);

    // The same file again: a new document, a new list, no check marks.
    rc.open_text(TD::test::rc_example_text);
    EXPECT_EQ(w.Rc().netsLB()->count(), 2);
    EXPECT_EQ(checked_items(w.Rc().netsLB()), 0);
    EXPECT_TRUE(w.Rc().rcState().groundCaps.empty());
    EXPECT_EQ(drawn_pixels(w), 0);

    // A file without a subcircuit of the cell's name: empty list, and the
    // previous overlay is gone too.
    w.Rc().NetsCheckAllSBClick();
    ASSERT_GT(drawn_pixels(w), 0);
    std::string other = TD::test::rc_example_text;
    // ".SUBCKT inv_x1" is exactly 14 characters long, so only the subcircuit name changes.
    other.replace(other.find(".SUBCKT inv_x1"), 14, ".SUBCKT nand_x1");
    rc.open_text(other);
    EXPECT_FALSE(w.Rc().rcState().dspf->has_error());
    EXPECT_EQ(w.Rc().netsLB()->count(), 0);
    EXPECT_TRUE(w.Rc().rcState().groundCaps.empty());
    EXPECT_EQ(drawn_pixels(w), 0);
}

TEST(RcTab, AFileWithNothingForTheCellSaysWhatItHasInTheRedLabel)
{
    std::string other = TD::test::rc_example_text;
    other.replace(other.find(".SUBCKT inv_x1"), 14, ".SUBCKT nand_x1");
    std::string cr_only = TD::test::rc_example_text;
    // Every newline becomes a lone CR. The file then reads as having no subcircuit, not as a parse
    // error.
    std::replace(cr_only.begin(), cr_only.end(), '\n', '\r');
    struct Case {
        const char* name;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"another design's subcircuit", other, "no subcircuit named inv_x1; the file has nand_x1"},
        {"an empty file", "", "the file has no subcircuit"},
        {"lines ending in CR alone", cr_only, "the file has no subcircuit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RcWindow rc;
        TLayoutForm& w = *rc.window;
        rc.open_text(c.bytes);
        ASSERT_FALSE(w.Rc().rcState().dspf->has_error()) << w.Rc().rcState().dspf->error_from;
        EXPECT_EQ(w.Rc().netsLB()->count(), 0);
        EXPECT_FALSE(w.Rc().errLabel2()->isHidden());
        EXPECT_EQ(text(w.Rc().errLabel2()), c.said);
        EXPECT_EQ(w.Rc().errLabel2()->palette().color(QPalette::WindowText), QColor(Qt::red));
        // Not a parse error: the heading and the excerpt before stay hidden.
        EXPECT_TRUE(w.Rc().errLabel()->isHidden());
        EXPECT_TRUE(w.Rc().errLabel1()->isHidden());
        // The scroll area's content is at least as wide as the red label, so the whole line can be
        // scrolled into view.
        EXPECT_GE(w.Rc().scrollBox10()->widget()->width(), w.Rc().errLabel2()->width());

        // The cell's own file afterwards clears the line.
        rc.open_text(TD::test::rc_example_text);
        EXPECT_TRUE(w.Rc().errLabel2()->isHidden());
        EXPECT_EQ(w.Rc().netsLB()->count(), 2);
    }
}

TEST(RcTab, TheCellIsFoundIgnoringCaseAndASubcircuitWithoutNetsStillRedraws)
{
    RcWindow upper("INV_X1");
    upper.open_text(TD::test::rc_example_text);
    EXPECT_EQ(upper.window->Rc().netsLB()->count(), 2);

    RcWindow rc("empty_cell");
    std::string empty = TD::test::rc_example_text;
    // Everything from the first .SUBCKT onward is replaced by a subcircuit that names a ground net
    // but has no nets.
    empty.replace(empty.find(".SUBCKT"), std::string::npos, ".SUBCKT empty_cell a\n*|GROUND_NET gnd\n.ENDS\n.END\n");
    rc.open_text(empty);
    ASSERT_FALSE(rc.window->Rc().rcState().dspf->has_error()) << rc.window->Rc().rcState().dspf->error_from;
    EXPECT_EQ(rc.window->Rc().netsLB()->count(), 0);
    // Even with an empty list, the open still leaves an overlay bitmap behind.
    EXPECT_TRUE(rc.window->Rc().rcState().overlay_bitmap.get() != nullptr);
}

TEST(RcTab, AWindowWithoutACellListsNothingAndPlacesNothing)
{
    platform::ScopedScriptedMessageBoxes boxes;
    TD::test::TempDir dir;
    // A window with no cell reads the file without error, but has no subcircuit to match, so it
    // lists nothing and draws nothing.
    auto w = quiet_window(nullptr);
    reset_dspf_header();
    boxes.script_files({dir.write("inv.dspf", TD::test::rc_example_text).string()});
    w->Rc().DsfpOpenSBClick();
    reset_dspf_header();
    ASSERT_NE(w->Rc().rcState().dspf, nullptr);
    EXPECT_FALSE(w->Rc().rcState().dspf->has_error());
    EXPECT_EQ(w->Rc().netsLB()->count(), 0);
    ASSERT_NE(w->Rc().rcState().overlay_bitmap.get(), nullptr);
    EXPECT_EQ(drawn_pixels(*w), 0);
    EXPECT_TRUE(w->Rc().rcState().groundCaps.empty() && w->Rc().rcState().couplingCaps.empty() && w->Rc().rcState().resistors.empty());
}

TEST(RcTab, RunTheExtractorShowsTheExtractionWindowModally)
{
    RcWindow rc;
    TExtForm form;
    TExtForm* const previous = ExtForm;
    // The shared ExtForm pointer is swapped for this local form and put back after the click.
    ExtForm = &form;
    bool shown_modal = false;
    // A zero-delay timer runs inside the modal loop the click enters, so it sees the form shown
    // and modal and then closes it with cancel.
    QTimer::singleShot(0, &form, [&] {
        shown_modal = form.isVisible() && form.isModal();
        form.done(platform::mrCancel);
    });
    // Should the close go astray, the test still ends (and fails).
    QTimer::singleShot(20000, &form, [&] { form.done(platform::mrCancel); });
    rc.window->Rc().bitBtn1()->click();
    // The pointer is put back before the expectations, so a failing check cannot leave the global
    // pointing at this local form.
    ExtForm = previous;
    EXPECT_TRUE(shown_modal);
    EXPECT_FALSE(form.isVisible());
}

TEST(RcTab, DestroyingTheWindowAfterOpeningAFileIsClean)
{
    RcWindow rc;
    rc.open_text(TD::test::rc_example_text);
    rc.window->Rc().NetsCheckAllSBClick();
    // The window is destroyed while nets are checked and the overlay is drawn. The test passes by
    // finishing without a fault.
    rc.window.reset();
    SUCCEED();
}

class RcTabRealFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(RcTabRealFiles, AWindowOnACellNamedLikeTheSubcircuitListsAllItsNets)
{
    // An empty parameter or a missing shared data directory skips the test.
    if (GetParam().empty() || !TD::test::has_shared_data())
        GTEST_SKIP() << "no shared DSPF files";
    const auto path = TD::test::shared_data_dir() / "dspf" / GetParam();
    // The reference read is made with the header reset before and after it, so the window's own
    // read starts from the same state.
    reset_dspf_header();
    const Dspf reference(path.c_str());
    reset_dspf_header();
    ASSERT_FALSE(reference.has_error()) << reference.error_from;
    ASSERT_FALSE(reference.cells.empty());
    const DspfCell& subckt = reference.cells[0];

    // The window's cell is named after the first subcircuit, so the list must hold that
    // subcircuit's nets in order, each formatted by net_item_text.
    RcWindow rc{std::string(subckt.name)};
    rc.open(path.string());
    std::vector<std::string> expected;
    for (const DspfNet& net : subckt.nets)
        expected.push_back(net_item_text(net));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(items(rc.window->Rc().netsLB()), expected);
    EXPECT_TRUE(rc.window->Rc().errLabel()->isHidden());

    // Every net ticked draws without a fault.
    rc.window->Rc().showRsCB()->setChecked(true);
    rc.window->Rc().showGndCsCB()->setChecked(true);
    rc.window->Rc().showCouplingCB()->setChecked(true);
    rc.window->Rc().NetsCheckAllSBClick();
    EXPECT_EQ(checked_items(rc.window->Rc().netsLB()), static_cast<int>(expected.size()));
}

// Only shared DSPF files under 10u * 1000u * 1000u = 10,000,000 bytes are used, and each one
// becomes its own named test.
INSTANTIATE_TEST_SUITE_P(SharedData, RcTabRealFiles,
                         ::testing::ValuesIn(TD::test::small_shared_files("dspf", 10u * 1000u * 1000u)),
                         TD::test::file_test_name);

} // namespace
