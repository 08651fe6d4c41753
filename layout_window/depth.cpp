// The hierarchy depth of the layout window: the toolbar's spin edit and
// the flatten-all button.
#include "layout_window/layout_form.h"

using namespace TD::Lithoscan;

void TLayoutForm::SpinFrame1SUpDownChangingEx(QObject* sender, bool& allow, short new_value,
                                              TUpDownDirection direction)
{
    const bool was_busy = DepthEdit->state.busy;
    DepthEdit->SUpDownChangingEx(sender, allow, new_value, direction);
    if (was_busy || !allow)
        return;
    layers_tab_->RebuildLayerTiles();
    for (WindowTab* tab : tabs_)
        tab->LayersChanged();
    render_needed = true;
}

void TLayoutForm::FlatAllBtnClick()
{
    // Flattening must show: the maximum goes the way of an arrow click, so
    // the edit, the tiles, the navigation thumbnail and the view follow.
    bool allow = true;
    const short top = DepthEdit->SUpDown->Max();
    SpinFrame1SUpDownChangingEx(FlatAllBtn, allow, top, updUp);
    if (allow)
        DepthEdit->SUpDown->SetPosition(top);
}
