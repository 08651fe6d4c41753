// The mouse on the layout view: zoom to a rubber-band rectangle, select
// shapes under one, or centre the view on a click; every move shows the
// pointer's layout position and moves the grid cursor. The view's pop-up
// menu places markers and tags at the pressed point.
#include <QCheckBox>
#include <QMenu>
#include <QToolButton>

#include "layout_window/layout_form.h"
#include "layout_window/mouse_rules.h"
#include "platform/gui/application.h"

using namespace TD;
using namespace TD::Lithoscan;

namespace {

// pixel (px, py) of the paint box -> its layout point (view mapping).
TLayoutForm::Point to_layout(const CanvasTransform& view, int x, int y)
{
    return pixel_to_layout(view, TLayoutForm::Point(x, y));
}

} // namespace

void TLayoutForm::BuildLayoutMenu()
{
    SetMarker11 = LayoutMenu->addAction("Set Marker 1");
    SetMarker21 = LayoutMenu->addAction("Set Marker 2");
    SetTag1 = LayoutMenu->addAction("Set Tag");
    connect(SetMarker11, &QAction::triggered, this, platform::guarded([this] { measurements_tab_->SetMarker11Click(); }));
    connect(SetMarker21, &QAction::triggered, this, platform::guarded([this] { measurements_tab_->SetMarker21Click(); }));
    connect(SetTag1, &QAction::triggered, this, platform::guarded([this] { tags_tab_->SetTag1Click(); }));
}

TLayoutForm::Point TLayoutForm::PressedPoint() const
{
    return pixel_to_layout(view, mouse.start);
}

void TLayoutForm::ZoomRectBtnClick()
{
    mouse.mode = ZoomRectBtn->isChecked() ? MouseMode::zoom_area : MouseMode::none;
}

void TLayoutForm::SelectBtnClick()
{
    mouse.mode = SelectBtn->isChecked() ? MouseMode::select : MouseMode::none;
}

void TLayoutForm::PanBtnClick()
{
    mouse.mode = PanBtn->isChecked() ? MouseMode::pan : MouseMode::none;
}

void TLayoutForm::DrawBand(const Point& to)
{
    platform::TCanvas* canvas = LayoutBox->Canvas();
    canvas->Pen.Mode = platform::pmXor;
    canvas->Pen.Style = platform::psDot;
    canvas->Pen.Color = 0xFFFF00;
    canvas->Pen.Width = 1;
    canvas->Brush.Style = platform::bsClear;
    canvas->Rectangle(mouse.start.x, mouse.start.y, to.x, to.y);
    canvas->Pen.Mode = platform::pmCopy;
    canvas->Pen.Style = platform::psSolid;
    canvas->Brush.Style = platform::bsSolid;
    ShowBox();
}

void TLayoutForm::LayoutBoxMouseDown(platform::TMouseButton button, platform::TShiftState, int x, int y)
{
    mouse.start = Point(x, y);
    // The pointer is seen where it was pressed. Without this a drag would
    // first "remove" a band to the last move's point, one never drawn
    // when no move came before the press, and leave it on the picture.
    mouse.current = mouse.start;
    if (button == platform::mbLeft) {
        mouse.drag = DragState::pressed;
        if (mouse.mode == MouseMode::pan && cell_view1) {
            pan_to_pixel(view, history, BoxSize(), Point(x, y));
            UpdateScrollBars();
        }
    }
    const Point p = to_layout(view, x, y);
    for (WindowTab* tab : tabs_)
        tab->PressedAt(p);
}

void TLayoutForm::LayoutBoxMouseMove(platform::TShiftState, int x, int y)
{
    mouse.drag = drag_after_move(mouse.drag);
    if (mouse.drag == DragState::dragging) {
        if (mouse.start != mouse.current)
            DrawBand(mouse.current);
        DrawBand(Point(x, y));
    }
    mouse.current = Point(x, y);
    Point p = to_layout(view, x, y);
    if (preferences_tab_->showGridCB()->isChecked())
        p = grid_round(p, GridStep());
    SetStatusText(StatusPanel::position, "X: " + measurements_tab_->FormatLength(p.x, "0.###,") + "  Y: " + measurements_tab_->FormatLength(p.y, "0.###,"));
    for (WindowTab* tab : tabs_)
        tab->MouseOver(mouse.current);
}

void TLayoutForm::LayoutBoxMouseUp(platform::TMouseButton button, platform::TShiftState, int x, int y)
{
    mouse.end = Point(x, y);
    if (button != platform::mbLeft)
        return;
    if (mouse.end != mouse.start && mouse.drag == DragState::dragging) {
        const Rect r(mouse.start, mouse.end, true);
        switch (mouse.mode) {
        case MouseMode::zoom_area:
            if (cell_view1) {
                zoom_to_pixel_rect(view, history, BoxSize(), r);
                UpdateScrollBars();
            }
            break;
        case MouseMode::select:
            SelectShapes(r);
            export_tab_->UpdateExportRect(nullptr);
            three_d_tab_->Update3DExportRect(nullptr);
            DrawBand(mouse.current);
            break;
        default:
            DrawBand(mouse.current);
            break;
        }
    }
    mouse.drag = DragState::released;
}

void TLayoutForm::LayoutBoxMouseLeave()
{
    mouse.current = Point(-10, -10);
    preferences_tab_->UpdateGridCursor(LayoutBox->Canvas(), mouse.current);
}

void TLayoutForm::LayoutBoxDblClick()
{
    // The 2 x 2 pixel square around the clicked pixel: a single point has
    // no area and would select nothing.
    const Point& p = mouse.start;
    SelectShapes(Rect(p.x - 1, p.y - 1, p.x + 1, p.y + 1));
    export_tab_->UpdateExportRect(nullptr);
    three_d_tab_->Update3DExportRect(nullptr);
}
