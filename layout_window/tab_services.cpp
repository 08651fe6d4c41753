// What the view's stages ask of the tabs whose own commands come with
// those tabs: the tag drawing, the shape selection, the export frames and
// the navigation thumbnail. Each does here what holds while its tab offers
// no command yet: no tags are drawn, nothing is selected, the export
// rectangles stay and the thumbnail is not redrawn.
#include "layout_window/layout_form.h"

using namespace TD;

void TLayoutForm::DrawTags(platform::TCanvas*) {}

void TLayoutForm::SelectShapes(const Rect&) {}

void TLayoutForm::UpdateExportRect(QObject*) {}

void TLayoutForm::Update3DExportRect(QObject*) {}

void TLayoutForm::TabSheet5Show() {}

