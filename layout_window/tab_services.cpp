// What the view's stages ask of the tabs whose own commands come with
// those tabs: the tag drawing, the cell's preferences and the tag list. Each
// does here what holds while its tab offers no command yet: no tags are
// drawn or listed and the preference controls keep their defaults.
#include "layout_window/layout_form.h"

using namespace TD;

void TLayoutForm::DrawTags(platform::TCanvas*) {}

void TLayoutForm::FillTagGrid() {}

void TLayoutForm::LoadCellPreferences()
{
    loading_preferences = false;
}
