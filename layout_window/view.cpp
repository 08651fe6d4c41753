// The view of the layout window: the cell box, the visible rectangle,
// zooming, fitting, the history buttons and the scroll bars. The rules are
// in view_rules.h; here they meet the controls.
#include <QScrollBar>
#include <QSignalBlocker>

#include "layout_window/layout_form.h"

using namespace TD;
using namespace TD::Lithoscan;

TLayoutForm::Point TLayoutForm::BoxSize() const
{
    return Point(LayoutBox->width(), LayoutBox->height());
}

const TLayoutForm::Rect& TLayoutForm::CellBox() const
{
    // A box without width or height would give the view a scale of 0 or
    // infinity; such a cell is shown through the fixed box (0, 1)-(0, 1).
    static const Rect fixed = view_cell_box(Rect(0, 0, 0, 0));
    const Rect& box = cell_view1->cell.box();
    if (box.x1 - static_cast<long long>(box.x0) == 0 || box.y1 - static_cast<long long>(box.y0) == 0)
        return fixed;
    return box;
}

TLayoutForm::Rect TLayoutForm::VisibleRect() const
{
    return visible_rect(view, BoxSize());
}

void TLayoutForm::ZoomTo(double s)
{
    if (zoom_to(view, BoxSize(), s))
        UpdateScrollBars();
}

void TLayoutForm::UpdateScrollBars()
{
    if (cell_view1) {
        const ScrollBarsParams p = scroll_bar_params(view, CellBox(), BoxSize());
        horz_state_.set(p.horz);
        vert_state_.set(p.vert);
        updating_bars_ = true;
        for (auto [bar, state] : {std::pair{HorzBar, &horz_state_}, std::pair{VertBar, &vert_state_}}) {
            const QSignalBlocker quiet(bar);
            bar->setRange(state->min, state->max);
            bar->setPageStep(state->page);
            bar->setSingleStep(state->small_change);
            bar->setValue(state->position);
        }
        updating_bars_ = false;
    }
    render_needed = true;
}

void TLayoutForm::FitFirstView()
{
    // A window is built before it is shown, at the paint box's design size;
    // the dock or the platform gives it its real size later. Until the first
    // picture is drawn there, the first view follows that size, unless the
    // view was changed meanwhile (a recorded change or a scroll). Like the
    // constructor's fit it is not recorded in the history.
    if (!cell_view1 || !first_view_ || view != *first_view_ || !history.views.empty())
        return;
    // A box squeezed to nothing has no scale to fit to; its next size will.
    const Point size = BoxSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    view = first_view(size, CellBox());
    first_view_ = view;
    UpdateScrollBars();
}

void TLayoutForm::ZoomInBtnClick()
{
    if (!cell_view1)
        return;
    if (zoom_in(view, history, BoxSize()))
        UpdateScrollBars();
}

void TLayoutForm::ZoomOutBtnClick()
{
    if (!cell_view1)
        return;
    if (zoom_out(view, history, BoxSize()))
        UpdateScrollBars();
}

void TLayoutForm::ZoomFitBtnClick()
{
    if (!cell_view1)
        return;
    zoom_fit(view, history, CellBox(), BoxSize());
    UpdateScrollBars();
}

void TLayoutForm::BackwardBtnClick()
{
    if (history.back(view))
        UpdateScrollBars();
}

void TLayoutForm::ForwardBtnClick()
{
    if (history.forward(view))
        UpdateScrollBars();
}

void TLayoutForm::VertBarScroll(ScrollCode code, int position)
{
    if (cell_view1)
        scroll_vertically(view, CellBox(), ScrollBar(VertBar, vert_state_, code, position));
}

void TLayoutForm::HorzBarScroll(ScrollCode code, int position)
{
    if (cell_view1)
        scroll_horizontally(view, CellBox(), ScrollBar(HorzBar, horz_state_, code, position));
}

int TLayoutForm::ScrollBar(QScrollBar* bar, ScrollBarState& state, ScrollCode code, int position)
{
    // The view follows the position the rules give; the bar shows it
    // within its range. Scrolling is not recorded in the history.
    const int p = scroll_position(code, state, position);
    state.position = std::clamp(p, state.min, state.max);
    {
        const QSignalBlocker quiet(bar);
        bar->setValue(state.position);
        bar->setSliderPosition(state.position);
    }
    render_needed = true;
    return p;
}

bool TLayoutForm::CentreView(const Point& point)
{
    if (!cell_view1)
        return false;
    if (!centre_view(view, history, CellBox(), BoxSize(), point))
        return false;
    UpdateScrollBars();
    return true;
}

void TLayoutForm::SetView(const CanvasTransform& next)
{
    history.remember(view);
    view = next;
    UpdateScrollBars();
    history.push(view);
}
