// What the view's stages ask of the tabs whose own commands come with
// those tabs: the tag drawing and the export frames. Each does here what
// holds while its tab offers no command yet: no tags are drawn and the
// export rectangles stay.
#include "layout_window/layout_form.h"

using namespace TD;

void TLayoutForm::DrawTags(platform::TCanvas*) {}

void TLayoutForm::UpdateExportRect(QObject*) {}

void TLayoutForm::Update3DExportRect(QObject*) {}
