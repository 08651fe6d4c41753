// What the view's stages ask of the tabs whose own commands come with
// those tabs: the tag drawing, the shape selection, the export frames, the
// navigation thumbnail and the RC overlay. Each does here what holds while
// its tab offers no command yet: no tags are drawn, nothing is selected,
// the export rectangles stay, the thumbnail is not redrawn, and the overlay
// is blank (no DSPF file can be loaded yet).
#include "dspf/dspf.h"
#include "layout_window/layout_form.h"

using namespace TD;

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
