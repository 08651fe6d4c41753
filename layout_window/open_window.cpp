// Opening a layout window on a cell (the project manager's way in).
#include "layout_window/layout_form.h"
#include "model/gds_file.h"

using namespace TD;
using namespace TD::Lithoscan;

namespace {

// Empty means both sides are zero: a box with only a width or only a height is not empty here.
bool empty_box(const CellView& cell)
{
    const util::Rect<int>& b = cell.cell.box();
    return b.x0 == b.x1 && b.y0 == b.y1;
}

} // namespace

TLayoutForm* open_layout_window(QWidget* owner, CellView* cell1, CellView* cell2)
{
    if (!cell1)
        return nullptr;
    // Empty boxes are checked only when a second cell is given; a single empty cell still opens.
    if (cell2 && (empty_box(*cell1) || empty_box(*cell2))) {
        platform::ShowMessage("Cannot perform operation. Some cells are empty");
        return nullptr;
    }
    auto* window = new TLayoutForm(owner, cell1, cell2);
    // When dock_hook is set it places the window; otherwise the window stands alone.
    if (TLayoutForm::dock_hook)
        TLayoutForm::dock_hook(*window);
    else
        window->StandAlone();
    window->show();
    return window;
}

TLayoutForm* open_layout_window(QWidget* owner, GdsFile& file, const std::string& cell)
{
    // If find_cell returns null, the call above opens nothing and returns nullptr.
    return open_layout_window(owner, file.find_cell(cell), nullptr);
}
