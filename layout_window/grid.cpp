// The grid of the layout window: crosses at every grid point, the cursor
// cross that follows the mouse in not-XOR, and the step (typed, or
// automatic from the zoom). The rules are in grid_rules.h.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "layout_window/layout_form.h"
#include "util/int_text.h"

using namespace TD;
using namespace TD::Lithoscan;

namespace {

// Both erasing and drawing go through this function, so the not-XOR arms are identical and a
// second draw restores the pixels. The arms span p - 4 to p + 5 on each axis.
void cursor_cross(platform::TCanvas* canvas, const util::Point<int>& p)
{
    canvas->MoveTo(p.x - 4, p.y);
    canvas->LineTo(p.x + 5, p.y);
    canvas->MoveTo(p.x, p.y - 4);
    canvas->LineTo(p.x, p.y + 5);
}

} // namespace

// The grid colour is stored as the combo item's data and converted back to a TColor here.
platform::TColor TLayoutForm::GridColor() const
{
    return static_cast<platform::TColor>(GridColorBox->currentData().toUInt());
}

void TLayoutForm::DrawGrid(platform::TCanvas* canvas, platform::TColor color)
{
    // Nothing is drawn when the spacing is 10 pixels or less or the step is not positive.
    const auto plan = grid_plan(view, BoxSize(), grid_step);
    if (!plan)
        return;
    // Grid crosses are plain copies, unlike the not-XOR cursor cross.
    canvas->Pen.Mode = platform::pmCopy;
    canvas->Pen.Color = color;
    canvas->Pen.Style = platform::psSolid;
    canvas->Pen.Width = 1;
    // Both bounds are inclusive, giving (rows + 1) x (cols + 1) points. For example, a box 200
    // pixels high at spacing 50 gives rows = 5 and six rows of crosses, i = 0 to 5.
    for (int i = 0; i <= plan->rows; ++i)
        for (int j = 0; j <= plan->cols; ++j) {
            const Point p = view.to_pixel(plan->point(i, j));
            canvas->MoveTo(p.x - 3, p.y);
            canvas->LineTo(p.x + 4, p.y);
            canvas->MoveTo(p.x, p.y - 3);
            canvas->LineTo(p.x, p.y + 4);
        }
}

void TLayoutForm::UpdateGridCursor(platform::TCanvas* canvas)
{
    // With the grid hidden or too dense, update returns nothing and the canvas is left untouched.
    const auto move = grid_cursor.update(view, mouse.current, grid_step, ShowGridCB->isChecked());
    if (!move)
        return;
    canvas->Pen.Mode = platform::pmNotXor;
    canvas->Pen.Color = GridColor();
    canvas->Pen.Style = platform::psSolid;
    canvas->Pen.Width = 3;
    // A composition since the last move left no cross to take away; only
    // a cross still on screen is erased (drawn again).
    if (move->erase)
        cursor_cross(canvas, *move->erase);
    DrawGridCursorCross(canvas);
    // Restores copy mode and width 1 so that later drawing on this canvas is not inverted or
    // thickened.
    canvas->Pen.Mode = platform::pmCopy;
    canvas->Pen.Width = 1;
    ShowBox();
}

void TLayoutForm::DrawGridCursorCross(platform::TCanvas* canvas)
{
    cursor_cross(canvas, grid_cursor.point());
}

void TLayoutForm::UpdateAutoGrid()
{
    // With automatic off, the typed step is read again, so unticking Automatic makes the edit's
    // text take effect.
    if (!AutoGridCB->isChecked()) {
        GridEditChange();
        return;
    }
    const auto step = auto_grid_step(view.scale);
    // A scale that is not positive gives no step, and grid_step keeps its value.
    if (!step)
        return;
    grid_step = *step;
    GridEdit->setText(QString::fromStdString(util::int_to_text(grid_step)));
    compose_needed = true;
}

void TLayoutForm::GridEditChange()
{
    const GridEditOutcome outcome = grid_edit_changed(GridEdit->text().toStdString(), grid_step);
    grid_step = outcome.step;
    if (outcome.compose)
        compose_needed = true;
    if (outcome.reset_text)
        GridEdit->setText(QString::fromStdString(*outcome.reset_text));
}

void TLayoutForm::ShowGridCBClick()
{
    const bool shown = ShowGridCB->isChecked();
    const GridEnables enables = grid_enables(shown, AutoGridCB->isChecked());
    AutoGridCB->setEnabled(enables.automatic);
    GridEdit->setEnabled(enables.step_edit);
    // The automatic step is updated only while the grid is shown.
    if (shown)
        UpdateAutoGrid();
    compose_needed = true;
}

void TLayoutForm::GridColorBoxChange()
{
    compose_needed = true;
}

void TLayoutForm::AutoGridCBClick()
{
    // Only the step edit's enable depends on the Automatic box; the box's own enable is left as it
    // is.
    GridEdit->setEnabled(grid_enables(ShowGridCB->isChecked(), AutoGridCB->isChecked()).step_edit);
    UpdateAutoGrid();
}
