// The Navigation tab: the thumbnail of the cell's visible layers with the
// view framed in red, a rectangle dragged on it becoming the view, and
// "Go To", which centres the view on a typed point at the current zoom.
// The rules are in navigation_rules.h; the view changes are recorded in
// the history like every other change of view.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "layout_window/layout_form.h"
#include "layout_window/navigation_rules.h"
#include "platform/gui/application.h"
#include "util/int_text.h"

using namespace TD;
using namespace TD::Lithoscan;

void TLayoutForm::BuildNavigationTab()
{
    auto* row = new QHBoxLayout(TabSheet5);
    NavigationBox = new platform::TPaintBox(TabSheet5);
    NavigationBox->setFixedSize(180, 180);
    NavigationBox->setCursor(Qt::CrossCursor);
    NavigationBox->setToolTip("click and drag to select a new view");
    row->addWidget(NavigationBox);

    auto* location = new QGroupBox("Select Location", TabSheet5);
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
    row->addStretch(1);

    NavigationBox->OnPaint = [this] { NavigationBoxPaint(); };
    NavigationBox->OnMouseDown = [this](platform::TMouseButton b, platform::TShiftState s, int x, int y) {
        NavigationBoxMouseDown(b, s, x, y);
    };
    NavigationBox->OnMouseMove = [this](platform::TShiftState s, int x, int y) { NavigationBoxMouseMove(s, x, y); };
    NavigationBox->OnMouseUp = [this](platform::TMouseButton b, platform::TShiftState s, int x, int y) {
        NavigationBoxMouseUp(b, s, x, y);
    };
    connect(GotoBtn, &QPushButton::clicked, this, platform::guarded([this] { GotoBtnClick(); }));
    connect(XNavEdit, &QLineEdit::textChanged, this, platform::guarded([this] { NavEditChange(); }));
    connect(YNavEdit, &QLineEdit::textChanged, this, platform::guarded([this] { NavEditChange(); }));
}

void TLayoutForm::ComposeNavThumbnail()
{
    navigation_state.nav_thumbnail = Bitmap(100, 100);
    platform::TCanvas* canvas = navigation_state.nav_thumbnail->Canvas();
    canvas->CopyMode = platform::SRCAND; // the visible layers overlay one another
    const std::vector<TileState> tiles = LayerTileStates();
    for (std::size_t i = 0; i < layer_stack.size(); ++i) {
        const Bitmap& thumbnail = layer_stack[i].thumbnail;
        if (tiles[i].visible && thumbnail.get() && thumbnail->Width() > 0)
            canvas->Draw(0, 0, *thumbnail.get());
    }
}

void TLayoutForm::TabSheet5Show()
{
    // Thumbnails still due join it when they are drawn.
    ComposeNavThumbnail();
    NavigationBox->Canvas()->CopyMode = platform::SRCCOPY;
    NavEditChange();
    NavigationBox->Invalidate();
}

void TLayoutForm::NavigationBoxPaint()
{
    platform::TCanvas* canvas = NavigationBox->Canvas();
    const int w = NavigationBox->Width(), h = NavigationBox->Height();
    if (navigation_state.nav_thumbnail.get() && navigation_state.nav_thumbnail->Width() > 0)
        canvas->StretchDraw({0, 0, w, h}, *navigation_state.nav_thumbnail.get());
    if (!cell_view1)
        return;
    const std::optional<Rect> frame = navigation_frame(CellBox(), VisibleRect(), w, h);
    if (!frame)
        return; // a cell box without width or height has no place for a frame
    canvas->Pen.Color = platform::clRed;
    canvas->Pen.Style = platform::psSolid;
    canvas->Pen.Width = 2;
    canvas->Pen.Mode = platform::pmCopy;
    canvas->Brush.Style = platform::bsClear;
    canvas->Rectangle(frame->x0, frame->y0, frame->x1, frame->y1);
    canvas->Pen.Width = 1;
    canvas->Brush.Style = platform::bsSolid;
}

void TLayoutForm::DrawNavBand(const Point& to)
{
    platform::TCanvas* canvas = NavigationBox->Canvas();
    canvas->Pen.Color = platform::clAqua;
    canvas->Pen.Width = 1;
    canvas->Pen.Style = platform::psDot;
    canvas->Pen.Mode = platform::pmXor;
    canvas->Brush.Style = platform::bsClear;
    canvas->Rectangle(navigation_state.nav_drag.start.x, navigation_state.nav_drag.start.y, to.x, to.y);
    canvas->Pen.Mode = platform::pmCopy;
    canvas->Pen.Style = platform::psSolid;
    canvas->Brush.Style = platform::bsSolid;
    canvas->EndPaint();
    NavigationBox->update();
}

void TLayoutForm::NavigationBoxMouseDown(platform::TMouseButton, platform::TShiftState, int x, int y)
{
    navigation_state.nav_drag.start = Point(x, y);
    // No band is on the box yet: the first move must not erase one to a
    // point seen before the press.
    navigation_state.nav_drag.current = navigation_state.nav_drag.start;
    navigation_state.nav_drag.drag = DragState::pressed;
}

void TLayoutForm::NavigationBoxMouseMove(platform::TShiftState, int x, int y)
{
    navigation_state.nav_drag.drag = drag_after_move(navigation_state.nav_drag.drag);
    if (navigation_state.nav_drag.drag == DragState::dragging) {
        if (navigation_state.nav_drag.current != navigation_state.nav_drag.start)
            DrawNavBand(navigation_state.nav_drag.current);
        DrawNavBand(Point(x, y));
    }
    navigation_state.nav_drag.current = Point(x, y);
}

void TLayoutForm::NavigationBoxMouseUp(platform::TMouseButton, platform::TShiftState, int x, int y)
{
    navigation_state.nav_drag.end = Point(x, y);
    if (navigation_state.nav_drag.end != navigation_state.nav_drag.start) {
        if (navigation_state.nav_drag.current != navigation_state.nav_drag.start)
            DrawNavBand(navigation_state.nav_drag.current);
        if (cell_view1) {
            history.remember(view);
            const Point nav_size(NavigationBox->Width(), NavigationBox->Height());
            view = navigation_drag_view(view, CellBox(), nav_size, BoxSize(), navigation_state.nav_drag.start,
                                        navigation_state.nav_drag.end);
            UpdateScrollBars();
            history.push(view);
        }
    }
    navigation_state.nav_drag.drag = DragState::released;
}

void TLayoutForm::GotoBtnClick()
{
    if (!cell_view1)
        return;
    const Point p(util::text_to_int_or_zero(XNavEdit->text().toStdString()),
                  util::text_to_int_or_zero(YNavEdit->text().toStdString()));
    if (!goto_point_accepted(CellBox(), p))
        return;
    history.remember(view);
    view.origin = goto_origin(view, BoxSize(), p);
    UpdateScrollBars();
    history.push(view);
}

void TLayoutForm::NavEditChange()
{
    const Point p(nav_edit_value(XNavEdit->text().toStdString()), nav_edit_value(YNavEdit->text().toStdString()));
    GotoBtn->setEnabled(cell_view1 && goto_point_accepted(CellBox(), p));
}
