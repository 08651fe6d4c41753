// The Measurements tab: two markers placed from the layout box's pop-up
// menu, each snapping by its own mode, the readout of their distance and
// angle in the chosen unit (which also governs the status bar's lengths),
// going to a marker, and the drawing of both markers.
#include "layout_window/measurements_tab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "layout_window/marker_rules.h"
#include "layout_window/tab_widgets.h"
#include "model/gds_file.h"
#include "platform/gui/application.h"
#include "platform/gui/canvas.h"
#include "util/int_text.h"

namespace TD::Lithoscan {

using namespace tab_widgets;

namespace {

// The first checked button among nm, um and mm decides the unit. Dbu is the fallback when none of
// them is checked.
LengthUnit chosen_unit(const QRadioButton* nm, const QRadioButton* um, const QRadioButton* mm)
{
    if (nm->isChecked())
        return LengthUnit::Nm;
    if (um->isChecked())
        return LengthUnit::Um;
    if (mm->isChecked())
        return LengthUnit::Mm;
    return LengthUnit::Dbu;
}

// Returns 0.0 when there is no cell view or the cell view has no file.
double metres_per_dbu(const CellView* cell)
{
    return cell && cell->file ? cell->file->db_in_meters : 0.0;
}

// Edge, Vertex and Grid are tested in order. A marker with none of them checked counts as Free,
// which is why the controls do not carry a Free button.
template <class Controls>
SnapMode snap_mode(const Controls& c)
{
    if (c.edge->isChecked())
        return SnapMode::Edge;
    if (c.vertex->isChecked())
        return SnapMode::Vertex;
    if (c.grid->isChecked())
        return SnapMode::Grid;
    return SnapMode::Free;
}

// The two edits are the only place a marker's position is kept. MarkerPosition parses them back.
template <class Controls>
void write_marker(const Controls& c, const util::Point<int>& p)
{
    c.x->setText(QString::fromStdString(util::int_to_text(p.x)));
    c.y->setText(QString::fromStdString(util::int_to_text(p.y)));
}

} // namespace

// Builds the controls on page and keeps the window face for every later call. It does not build
// the layout box's pop-up menu.
MeasurementsTab::MeasurementsTab(WindowFace& face, QWidget* page) : window(face)
{
    auto* row = new QHBoxLayout(page);
    for (int n = 1; n <= 2; ++n) {
        auto* group = new QGroupBox(n == 1 ? "Marker 1" : "Marker 2", page);
        auto* grid = new QGridLayout(group);
        auto* x = new QLineEdit("0", group);
        auto* y = new QLineEdit("0", group);
        // The user cannot type a position. Markers move only through the pop-up menu and the mode
        // buttons.
        x->setReadOnly(true);
        y->setReadOnly(true);
        grid->addWidget(new QLabel("X:", group), 0, 0);
        grid->addWidget(x, 0, 1, 1, 3);
        grid->addWidget(new QLabel("Y:", group), 1, 0);
        grid->addWidget(y, 1, 1, 1, 3);
        const char* heads[] = {"Edge", "Vertex", "Grid", "Free"};
        QRadioButton* modes[4];
        // Row 2 holds the mode names and row 3 holds the buttons, one column per mode in the order
        // Edge, Vertex, Grid, Free.
        for (int m = 0; m < 4; ++m) {
            grid->addWidget(new QLabel(heads[m], group), 2, m, Qt::AlignHCenter);
            modes[m] = radio(group, nullptr, "", nullptr, m == 3);
            grid->addWidget(modes[m], 3, m, Qt::AlignHCenter);
        }
        auto* go = new QToolButton(group);
        go->setText("Go to");
        go->setToolTip(n == 1 ? "go to marker 1" : "go to marker 2");
        grid->addWidget(go, 4, 0, 1, 4);
        // The modes array is indexed in the same order as heads, so index 0 always goes to the
        // Edge field.
        if (n == 1) {
            Marker1XEdit = x;
            Marker1YEdit = y;
            Edge1RB = modes[0];
            Vertice1RB = modes[1];
            Grid1RB = modes[2];
            Free1RB = modes[3];
            Marker1SB = go;
        } else {
            Marker2XEdit = x;
            Marker2YEdit = y;
            Edge2RB = modes[0];
            Vertice2RB = modes[1];
            Grid2RB = modes[2];
            Free2RB = modes[3];
            Marker2SB = go;
        }
        row->addWidget(group);
    }
    // The unit buttons share one group box, so at most one of them is checked at a time.
    auto* units = new QGroupBox("Units", page);
    auto* unit_column = new QVBoxLayout(units);
    DbuRB = radio(units, unit_column, "dbu", nullptr, true);
    NmRB = radio(units, unit_column, "nm");
    UmRB = radio(units, unit_column, "um");
    MmRB = radio(units, unit_column, "mm");
    row->addWidget(units);

    // The readout layout is created without a parent; row->addLayout below takes ownership of it.
    auto* readout = new QVBoxLayout;
    MdxLabel = new QLabel("dX = 0", page);
    MdyLabel = new QLabel("dY = 0", page);
    MdistLabel = new QLabel("Distance = 0", page);
    MangleLabel = new QLabel("Angle = 0", page);
    for (QLabel* l : {MdxLabel, MdyLabel, MdistLabel, MangleLabel})
        readout->addWidget(l);
    readout->addStretch(1);
    row->addLayout(readout);
    row->addStretch(1);

    // Relabels the um button with the micro sign after it is created. chosen_unit reads only its
    // checked state, not its text.
    UmRB->setText(QString::fromUtf8("\u00B5m"));

    // Each of a marker's four mode buttons re-snaps that marker, so a mode change takes effect
    // immediately.
    for (QRadioButton* b : {Edge1RB, Vertice1RB, Grid1RB, Free1RB})
        on_click(b, &events_, [this] { Edge1RBClick(); });
    for (QRadioButton* b : {Edge2RB, Vertice2RB, Grid2RB, Free2RB})
        on_click(b, &events_, [this] { Edge2RBClick(); });
    for (QRadioButton* b : {DbuRB, NmRB, UmRB, MmRB})
        on_click(b, &events_, [this] { UnitsClick(); });
    on_click(Marker1SB, &events_, [this] { Marker1SBClick(); });
    on_click(Marker2SB, &events_, [this] { Marker2SBClick(); });
}

// Any n other than 1 gives marker 2's controls.
MeasurementsTab::MarkerControls MeasurementsTab::Marker(int n) const
{
    if (n == 1)
        return {Marker1XEdit, Marker1YEdit, Edge1RB, Vertice1RB, Grid1RB};
    return {Marker2XEdit, Marker2YEdit, Edge2RB, Vertice2RB, Grid2RB};
}

// Combines the checked unit with the metres per database unit of the window's first cell. With no
// cell, 0.0 is what unit_factor receives.
long double MeasurementsTab::UnitFactor() const
{
    return unit_factor(chosen_unit(NmRB, UmRB, MmRB), metres_per_dbu(window.Cell1()));
}

// The render request is not used; the overlay is just the two markers.
void MeasurementsTab::DrawOverlay(platform::TCanvas* canvas, const RenderRequest&)
{
    DrawMarkers(canvas);
}

std::string MeasurementsTab::UnitName() const
{
    return unit_name(chosen_unit(NmRB, UmRB, MmRB));
}

// Used for lengths outside the tab, such as the status bar position, so those lengths follow the
// unit buttons.
std::string MeasurementsTab::FormatLength(int value, const char* pattern) const
{
    return format_length(value, UnitFactor(), pattern);
}

WindowTab::Point MeasurementsTab::MarkerPosition(int n) const
{
    const MarkerControls c = Marker(n);
    return Point(read_marker_coordinate(c.x->text().toStdString()),
                 read_marker_coordinate(c.y->text().toStdString()));
}

// Writes the layout point of the last press into marker 1, then snaps it. SnapMarker reads the
// edits back, so this order is required.
void MeasurementsTab::SetMarker11Click()
{
    write_marker(Marker(1),
                 window.PressedPoint());
    SnapMarker(1);
}

void MeasurementsTab::SetMarker21Click()
{
    write_marker(Marker(2),
                 window.PressedPoint());
    SnapMarker(2);
}

void MeasurementsTab::Edge1RBClick()
{
    SnapMarker(1);
}

void MeasurementsTab::Edge2RBClick()
{
    SnapMarker(2);
}

// CentreView's result is ignored here.
void MeasurementsTab::Marker1SBClick()
{
    window.CentreView(MarkerPosition(1));
}

void MeasurementsTab::Marker2SBClick()
{
    window.CentreView(MarkerPosition(2));
}

// Refreshes the readout, then the unit name in the status panel, then the visible rectangle.
void MeasurementsTab::UnitsClick()
{
    UpdateMeasurements();
    window.SetStatusText(StatusPanel::units, UnitName());
    window.ShowVisibleRect();
}

void MeasurementsTab::SnapMarker(int n)
{
    const MarkerControls c = Marker(n);
    // The layers and depth come from the window's current render request, so snapping uses the
    // same selection the picture is drawn with.
    const RenderRequest drawn = window.ReadRenderRequest();
    SnapContext context;
    // The cell is null when the window has no first cell view.
    context.cell = window.Cell1() ? &window.Cell1()->cell : nullptr;
    context.visible = window.VisibleRect();
    context.layers = drawn.visible_layers();
    context.scale = window.View().scale;
    context.depth = static_cast<int>(drawn.depth);
    context.grid_step = window.GridStep();
    // Snaps the stored position by the checked mode and writes the result back to the edits.
    write_marker(c, snap_marker(snap_mode(c), MarkerPosition(n), context));
    // Requested after every snap, even when the position did not change. UpdateMeasurements then
    // reads the new text.
    window.RequestCompose();
    UpdateMeasurements();
}

// Both markers are read back from their edits, and all four labels come from one measurement_texts
// call.
void MeasurementsTab::UpdateMeasurements()
{
    const MeasurementTexts t = measurement_texts(MarkerPosition(1), MarkerPosition(2), UnitFactor());
    MdxLabel->setText(QString::fromStdString(t.dx));
    MdyLabel->setText(QString::fromStdString(t.dy));
    MdistLabel->setText(QString::fromStdString(t.distance));
    MangleLabel->setText(QString::fromStdString(t.angle));
}

void MeasurementsTab::DrawMarkers(platform::TCanvas* canvas)
{
    // A null canvas draws nothing.
    if (!canvas)
        return;
    canvas->Pen.Mode = platform::pmCopy;
    canvas->Pen.Color = platform::clRed;
    canvas->Pen.Style = platform::psSolid;
    canvas->Pen.Width = 1;
    canvas->Font.Color = platform::clRed;
    canvas->Font.SetSize(8);
    // The clear brush draws the labels without a background box. It is set back to solid after the
    // loop.
    canvas->Brush.Style = platform::bsClear;
    const platform::TSize one = canvas->TextExtent("1");
    // a is the larger of the width and height of "1"; for example, a 6 × 13 extent gives 13. The
    // same value is used for both crosses.
    const int a = std::max(one.cx, one.cy);
    const char* labels[] = {"1", "2"};
    for (int n = 1; n <= 2; ++n) {
        const MarkerPlacement at = marker_placement(window.View(), window.BoxSize(), MarkerPosition(n));
        // An undrawn marker is skipped, and the other marker is still drawn.
        if (!at.drawn)
            continue;
        const MarkerCross cross = marker_cross(at.pixel, a);
        canvas->TextOut(cross.label.x, cross.label.y, labels[n - 1]);
        canvas->MoveTo(cross.h_from.x, cross.h_from.y);
        canvas->LineTo(cross.h_to.x, cross.h_to.y);
        canvas->MoveTo(cross.v_from.x, cross.v_from.y);
        canvas->LineTo(cross.v_to.x, cross.v_to.y);
    }
    canvas->Brush.Style = platform::bsSolid;
}

} // namespace TD::Lithoscan
