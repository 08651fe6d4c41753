// The layout window's one export rectangle, shared by the Export and 3D
// tabs: each recomputes it from its own buttons while it is the page shown,
// and with "window" as the source it follows the view.
#include <QRadioButton>
#include <QTabWidget>

#include "layout_window/export_tab_rules.h"
#include "layout_window/layout_form.h"
#include "platform/message_box.h"

using namespace TD;
using namespace TD::Lithoscan;

void TLayoutForm::ComputeExportRect(QWidget* sheet, QRadioButton* clip, QRadioButton* no_clip,
                                    QRadioButton* window_source)
{
    if (PageControl1->currentWidget() != sheet)
        return;
    if (clip->isChecked() && GridStep() == 0) {
        AddMessage("Cannot set grid clipping export option, grid is not set");
        platform::ShowMessage("ERROR: grid is not set");
        // Runs this again through the button's click; this run then goes
        // on without clipping.
        no_clip->setChecked(true);
    }
    export_state.export_rect = window_source->isChecked() ? VisibleRect() : selection_rect;
    if (clip->isChecked() && GridStep() != 0)
        export_state.export_rect = snap_export_rect(export_state.export_rect, GridStep());
    compose_needed = true;
}

void TLayoutForm::FollowViewInExportRect()
{
    QWidget* page = PageControl1->currentWidget();
    const bool export_tab = page == ExportSheet;
    if (!cell_view1 || (!export_tab && page != ThreeDSheet))
        return;
    if (!(export_tab ? export_tab_->exportWindowRB() : three_d_tab_->threeDSourceWindow())->isChecked())
        return;
    // Quietly, unlike a click on the buttons: a grid turned off meanwhile
    // only stops the snapping here.
    const bool clip = (export_tab ? export_tab_->clipGridRB() : three_d_tab_->threeDGridClipping())->isChecked();
    const Rect r = snap_export_rect(VisibleRect(), clip ? GridStep() : 0);
    if (r != export_state.export_rect) {
        export_state.export_rect = r;
        compose_needed = true; // the frame moves with it
    }
}
