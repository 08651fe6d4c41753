// What the view's stages ask of the tabs whose own commands come with
// those tabs: the tag drawing, the shape selection, the export frames, the
// navigation thumbnail, the RC overlay, the cell's preferences and the tag
// list. Each does here what holds while its tab offers no command yet: no
// tags are drawn or listed, nothing is selected, the export rectangles
// stay, the thumbnail is not redrawn, the overlay is blank (no DSPF file
// can be loaded yet) and the preference controls keep their defaults.
#include "dspf/dspf.h"
#include "layout_window/layout_form.h"

using namespace TD;

void TLayoutForm::DrawTags(platform::TCanvas*) {}

void TLayoutForm::FillTagGrid() {}

void TLayoutForm::LoadCellPreferences()
{
    loading_preferences = false;
}

void TLayoutForm::SelectShapes(const Rect&) {}

void TLayoutForm::UpdateExportRect(QObject*) {}

void TLayoutForm::Update3DExportRect(QObject*) {}

void TLayoutForm::TabSheet5Show() {}

void TLayoutForm::ShowRcUnderMouse(const Point&) {}

void TLayoutForm::DrawRcOverlay()
{
    const Point size = BoxSize();
    overlay_bitmap = Bitmap(size.x, size.y);
    ground_caps.clear();
    coupling_caps.clear();
    resistors.clear();
    compose_needed = true;
}
