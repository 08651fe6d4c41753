// What the view's stages ask of the tabs whose own commands come with
// those tabs: the RC overlay. It does here what holds while its tab offers
// no command yet: the overlay is blank (no DSPF file can be loaded yet).
#include "dspf/dspf.h"
#include "layout_window/layout_form.h"

using namespace TD;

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
