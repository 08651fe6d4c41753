// The unit chosen on the Measurements tab, which also governs the lengths
// of the status bar, and the drawing of the two markers.
#include <QLineEdit>
#include <QRadioButton>

#include "layout_window/layout_form.h"
#include "layout_window/marker_rules.h"
#include "model/gds_file.h"

using namespace TD;
using namespace TD::Lithoscan;

namespace {

LengthUnit chosen_unit(const TLayoutForm& w)
{
    if (w.NmRB->isChecked())
        return LengthUnit::Nm;
    if (w.UmRB->isChecked())
        return LengthUnit::Um;
    if (w.MmRB->isChecked())
        return LengthUnit::Mm;
    return LengthUnit::Dbu;
}

} // namespace

std::string TLayoutForm::UnitName() const
{
    return unit_name(chosen_unit(*this));
}

std::string TLayoutForm::FormatLength(int value, const char* pattern) const
{
    const double metres = cell_view1 && cell_view1->file ? cell_view1->file->db_in_meters : 0.0;
    return format_length(value, unit_factor(chosen_unit(*this), metres), pattern);
}

void TLayoutForm::DrawMarkers(platform::TCanvas* canvas)
{
    if (!canvas)
        return;
    canvas->Pen.Mode = platform::pmCopy;
    canvas->Pen.Color = platform::clRed;
    canvas->Pen.Style = platform::psSolid;
    canvas->Pen.Width = 1;
    canvas->Font.Color = platform::clRed;
    canvas->Font.SetSize(8);
    canvas->Brush.Style = platform::bsClear;
    const platform::TSize one = canvas->TextExtent("1");
    const int a = std::max(one.cx, one.cy);
    const std::pair<QLineEdit*, QLineEdit*> edits[] = {{Marker1XEdit, Marker1YEdit}, {Marker2XEdit, Marker2YEdit}};
    const char* labels[] = {"1", "2"};
    for (int n = 0; n < 2; ++n) {
        const Point marker(read_marker_coordinate(edits[n].first->text().toStdString()),
                           read_marker_coordinate(edits[n].second->text().toStdString()));
        const MarkerPlacement at = marker_placement(view, BoxSize(), marker);
        if (!at.drawn)
            continue;
        const MarkerCross cross = marker_cross(at.pixel, a);
        canvas->TextOut(cross.label.x, cross.label.y, labels[n]);
        canvas->MoveTo(cross.h_from.x, cross.h_from.y);
        canvas->LineTo(cross.h_to.x, cross.h_to.y);
        canvas->MoveTo(cross.v_from.x, cross.v_from.y);
        canvas->LineTo(cross.v_to.x, cross.v_to.y);
    }
    canvas->Brush.Style = platform::bsSolid;
}
