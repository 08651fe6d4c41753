// The Navigation tab: the thumbnail of the cell's visible layers with the
// view framed in red, a rectangle dragged on it becoming the view, and
// "Go To", which centres the view on a typed point at the current zoom.
// The rules are in navigation_rules.h; the view changes are recorded in
// the history like every other change of view. Find text steps First /
// Next / Previous through the texts of cell 1 itself that equal the entered
// text, each one logged and centred through "Go To".
#include "layout_window/navigation_tab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "layout_window/layers_tab.h"
#include "layout_window/navigation_rules.h"
#include "layout_window/tab_widgets.h"
#include "platform/gui/application.h"
#include "platform/gui/canvas.h"
#include "platform/message_box.h"
#include "util/int_text.h"

namespace TD::Lithoscan {

using namespace tab_widgets;

// Puts the thumbnail box, the Select Location group and the Find group in one row. It then hands
// the paint box its paint and mouse handlers and connects the buttons and edits through
// platform::guarded.
NavigationTab::NavigationTab(WindowFace& face, const LayersTab& layer_tiles, QWidget* page)
    : window(face), layers(layer_tiles)
{
    auto* row = new QHBoxLayout(page);
    NavigationBox = new platform::TPaintBox(page);
    // The frame and the drag are computed against this box's size. The 100 x 100 thumbnail is
    // stretched over it when painted.
    NavigationBox->setFixedSize(180, 180);
    NavigationBox->setCursor(Qt::CrossCursor);
    NavigationBox->setToolTip("click and drag to select a new view");
    row->addWidget(NavigationBox);

    auto* location = new QGroupBox("Select Location", page);
    auto* grid = new QGridLayout(location);
    grid->addWidget(new QLabel("X:", location), 0, 0);
    XNavEdit = new QLineEdit("0", location);
    grid->addWidget(XNavEdit, 0, 1);
    grid->addWidget(new QLabel("Y:", location), 1, 0);
    YNavEdit = new QLineEdit("0", location);
    grid->addWidget(YNavEdit, 1, 1);
    GotoBtn = new QPushButton("Go To", location);
    grid->addWidget(GotoBtn, 2, 1);
    grid->setRowStretch(3, 1);
    row->addWidget(location);
    row->addWidget(BuildFindGroup(page));
    row->addStretch(1);

    NavigationBox->OnPaint = [this] { NavigationBoxPaint(); };
    NavigationBox->OnMouseDown = [this](platform::TMouseButton b, platform::TShiftState s, int x, int y) {
        NavigationBoxMouseDown(b, s, x, y);
    };
    NavigationBox->OnMouseMove = [this](platform::TShiftState s, int x, int y) { NavigationBoxMouseMove(s, x, y); };
    NavigationBox->OnMouseUp = [this](platform::TMouseButton b, platform::TShiftState s, int x, int y) {
        NavigationBoxMouseUp(b, s, x, y);
    };
    QObject::connect(GotoBtn, &QPushButton::clicked, &events_, platform::guarded([this] { GotoBtnClick(); }));
    // Each edit of either coordinate re-checks whether Go To is enabled.
    QObject::connect(XNavEdit, &QLineEdit::textChanged, &events_, platform::guarded([this] { NavEditChange(); }));
    QObject::connect(YNavEdit, &QLineEdit::textChanged, &events_, platform::guarded([this] { NavEditChange(); }));
}

void NavigationTab::ComposeNavThumbnail()
{
    // A fresh bitmap each time, so layers hidden since the last composition leave nothing behind.
    navigation_state.nav_thumbnail = util::Bitmap(100, 100);
    platform::TCanvas* canvas = navigation_state.nav_thumbnail->Canvas();
    canvas->CopyMode = platform::SRCAND; // the visible layers overlay one another
    layers.DrawVisibleThumbnails(canvas);
}

void NavigationTab::TabSheet5Show()
{
    // Thumbnails still due join it when they are drawn.
    ComposeNavThumbnail();
    // Plain copy, so that StretchDraw replaces the box's pixels instead of combining with them.
    NavigationBox->Canvas()->CopyMode = platform::SRCCOPY;
    NavEditChange();
    NavigationBox->Invalidate();
}

void NavigationTab::NavigationBoxPaint()
{
    platform::TCanvas* canvas = NavigationBox->Canvas();
    const int w = NavigationBox->Width(), h = NavigationBox->Height();
    // A bitmap of width 0 counts as not composed; then only the frame is drawn.
    if (navigation_state.nav_thumbnail.get() && navigation_state.nav_thumbnail->Width() > 0)
        canvas->StretchDraw({0, 0, w, h}, *navigation_state.nav_thumbnail.get());
    if (!window.Cell1())
        return;
    // The frame is computed anew from the current visible rectangle on each paint, so a change of
    // view needs only an invalidate.
    const std::optional<util::Rect<int>> frame = navigation_frame(window.CellBox(), window.VisibleRect(), w, h);
    if (!frame)
        return; // a cell box without width or height has no place for a frame
    canvas->Pen.Color = platform::clRed;
    canvas->Pen.Style = platform::psSolid;
    canvas->Pen.Width = 2;
    canvas->Pen.Mode = platform::pmCopy;
    canvas->Brush.Style = platform::bsClear;
    canvas->Rectangle(frame->x0, frame->y0, frame->x1, frame->y1);
    // The pen and brush are set back, so later drawing on this canvas starts from a 1-pixel pen
    // and a solid brush.
    canvas->Pen.Width = 1;
    canvas->Brush.Style = platform::bsSolid;
}

void NavigationTab::DrawNavBand(const Point& to)
{
    platform::TCanvas* canvas = NavigationBox->Canvas();
    canvas->Pen.Color = platform::clAqua;
    canvas->Pen.Width = 1;
    canvas->Pen.Style = platform::psDot;
    // XOR: drawing the same band again removes it, which is how each move erases the previous band
    // before drawing the next one.
    canvas->Pen.Mode = platform::pmXor;
    canvas->Brush.Style = platform::bsClear;
    canvas->Rectangle(navigation_state.nav_drag.start.x, navigation_state.nav_drag.start.y, to.x, to.y);
    canvas->Pen.Mode = platform::pmCopy;
    canvas->Pen.Style = platform::psSolid;
    canvas->Brush.Style = platform::bsSolid;
    // The band is drawn outside a paint event, so the drawing is ended and an update asked for to
    // bring it to the screen.
    canvas->EndPaint();
    NavigationBox->update();
}

void NavigationTab::NavigationBoxMouseDown(platform::TMouseButton, platform::TShiftState, int x, int y)
{
    navigation_state.nav_drag.start = Point(x, y);
    // No band is on the box yet: the first move must not erase one to a
    // point seen before the press.
    navigation_state.nav_drag.current = navigation_state.nav_drag.start;
    navigation_state.nav_drag.drag = DragState::pressed;
}

void NavigationTab::NavigationBoxMouseMove(platform::TShiftState, int x, int y)
{
    // Only a move after a press becomes dragging. A hover without a press becomes moving and draws
    // nothing.
    navigation_state.nav_drag.drag = drag_after_move(navigation_state.nav_drag.drag);
    if (navigation_state.nav_drag.drag == DragState::dragging) {
        // current equal to start means no band is on the box yet, so there is nothing to erase.
        // Otherwise the last band is XORed away first.
        if (navigation_state.nav_drag.current != navigation_state.nav_drag.start)
            DrawNavBand(navigation_state.nav_drag.current);
        DrawNavBand(Point(x, y));
    }
    navigation_state.nav_drag.current = Point(x, y);
}

void NavigationTab::NavigationBoxMouseUp(platform::TMouseButton, platform::TShiftState, int x, int y)
{
    navigation_state.nav_drag.end = Point(x, y);
    // A click without a move (end == start) changes only the drag state.
    if (navigation_state.nav_drag.end != navigation_state.nav_drag.start) {
        // The last band is erased before the view changes and the box repaints.
        if (navigation_state.nav_drag.current != navigation_state.nav_drag.start)
            DrawNavBand(navigation_state.nav_drag.current);
        if (window.Cell1()) {
            // Example: a 1800 x 1800 cell box on the 180 x 180 box gives g = 10. A drag from
            // (20,20) to (110,65) then frames layout x 200..1100 and y from 1600 down to 1150.
            const Point nav_size(NavigationBox->Width(), NavigationBox->Height());
            window.SetView(navigation_drag_view(window.View(), window.CellBox(), nav_size, window.BoxSize(),
                                                navigation_state.nav_drag.start, navigation_state.nav_drag.end));
        }
    }
    // Released in every case, so the next move without a press is not taken as a drag.
    navigation_state.nav_drag.drag = DragState::released;
}

void NavigationTab::GotoBtnClick()
{
    if (!window.Cell1())
        return;
    // Here unreadable text counts as 0. NavEditChange reads it as int max and keeps the button
    // disabled for it.
    const Point p(util::text_to_int_or_zero(XNavEdit->text().toStdString()),
                  util::text_to_int_or_zero(YNavEdit->text().toStdString()));
    if (!goto_point_accepted(window.CellBox(), p))
        return;
    // Only the origin changes; the scale is kept, so the zoom stays.
    CanvasTransform next = window.View();
    next.origin = goto_origin(next, window.BoxSize(), p);
    window.SetView(next);
}

void NavigationTab::NavEditChange()
{
    const Point p(nav_edit_value(XNavEdit->text().toStdString()), nav_edit_value(YNavEdit->text().toStdString()));
    // Disabled without a cell 1, so GotoBtnClick's own check matters only for calls from FindText.
    GotoBtn->setEnabled(window.Cell1() && goto_point_accepted(window.CellBox(), p));
}

void NavigationTab::ViewChanged()
{
    NavigationBox->Invalidate();
}

void NavigationTab::LayersChanged()
{
    // Recomposes the thumbnail from the new tiles and re-checks Go To against the cell box.
    TabSheet5Show();
    NavigationBox->Invalidate();
}

void NavigationTab::ThumbnailsDrawn()
{
    // Only a thumbnail composed before is rebuilt. Before the tab is first shown, nothing is
    // composed here.
    if (navigation_state.nav_thumbnail.get() && navigation_state.nav_thumbnail->Width() > 0) {
        ComposeNavThumbnail();
        NavigationBox->Invalidate();
    }
}

QWidget* NavigationTab::BuildFindGroup(QWidget* page)
{
    auto* group = new QGroupBox("Find Text (top cell)", page);
    auto* column = new QVBoxLayout(group);
    FindEdit = new QLineEdit(group);
    column->addWidget(FindEdit);
    auto* buttons = new QHBoxLayout;
    FindBtn = push_button(group, buttons, "Find First ");
    FindNextBtn = push_button(group, buttons, "Find Next");
    FindPrevBtn = push_button(group, buttons, "Find Previous");
    column->addLayout(buttons);
    column->addStretch(1);
    // The buttons start in the finder's initial states.
    ShowFinder();

    on_click(FindBtn, &events_, [this] { FindBtnClick(); });
    on_click(FindNextBtn, &events_, [this] { FindNextBtnClick(); });
    on_click(FindPrevBtn, &events_, [this] { FindPrevBtnClick(); });
    QObject::connect(FindEdit, &QLineEdit::textChanged, &events_, platform::guarded([this] { FindEditChange(); }));
    return group;
}

// finder calls this with the occurrence index n and gets back whether that occurrence was found.
bool NavigationTab::FindText(int n)
{
    const std::string text = FindEdit->text().toStdString();
    // Empty text: no search and no message.
    if (text.empty())
        return false;
    std::optional<FoundText> found;
    // Without a cell 1, found stays empty and the same "not found" message is shown.
    if (window.Cell1())
        found = find_text_occurrence(window.Cell1()->cell, window.CellBox(), text, n);
    if (!found) {
        platform::ShowMessage("Text not found");
        return false;
    }
    window.AddMessage(find_text_message(*found));
    // Writing the edits also re-checks the Go To button through textChanged. GotoBtnClick then
    // centres the found point, or leaves the view if the point lies outside the cell box.
    XNavEdit->setText(QString::fromStdString(util::int_to_text(found->position.x)));
    YNavEdit->setText(QString::fromStdString(util::int_to_text(found->position.y)));
    GotoBtnClick();
    return true;
}

void NavigationTab::FindBtnClick()
{
    // The finder picks the occurrence to ask for and calls FindText; ShowFinder then shows the
    // buttons' new states.
    finder.find_first();
    ShowFinder();
}

void NavigationTab::FindNextBtnClick()
{
    finder.find_next();
    ShowFinder();
}

void NavigationTab::FindPrevBtnClick()
{
    finder.find_prev();
    ShowFinder();
}

void NavigationTab::FindEditChange()
{
    // The finder gets each new text, so its occurrence index and button states follow the edit.
    finder.edit_changed(FindEdit->text().toStdString());
    ShowFinder();
}

void NavigationTab::ShowFinder()
{
    FindBtn->setEnabled(finder.first_enabled());
    FindNextBtn->setEnabled(finder.next_enabled());
    FindPrevBtn->setEnabled(finder.prev_enabled());
}

} // namespace TD::Lithoscan
