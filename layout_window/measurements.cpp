// The Measurements tab: two markers placed from the layout box's pop-up
// menu, each snapping by its own mode, the readout of their distance and
// angle in the chosen unit (which also governs the status bar's lengths),
// going to a marker, and the drawing of both markers.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "layout_window/layout_form.h"
#include "layout_window/marker_rules.h"
#include "layout_window/tab_widgets.h"
#include "model/gds_file.h"
#include "util/int_text.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::tab_widgets;

namespace {

// The unit buttons are read in the order nm, um, mm and the first checked one wins. Dbu is
// returned when none of the three is checked, so DbuRB itself is never read.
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

// Gives the size of one database unit in metres, taken from the first cell view's file. With no
// cell view or no file it returns 0.0, and that value goes to unit_factor unchanged.
double metres_per_dbu(const TLayoutForm& w)
{
    return w.cell_view1 && w.cell_view1->file ? w.cell_view1->file->db_in_meters : 0.0;
}

// One marker's controls. The Free button is not included because snap_mode treats "Edge, Vertex
// and Grid all unchecked" as Free.
struct MarkerControls {
    QLineEdit* x;
    QLineEdit* y;
    QRadioButton* edge;
    QRadioButton* vertex;
    QRadioButton* grid;
};

// Any n other than 1 selects the second set, so n == 0 or n == 3 behaves like marker 2.
MarkerControls marker_controls(const MarkerControls& first, const MarkerControls& second, int n)
{
    return n == 1 ? first : second;
}

// Edge, Vertex and Grid are tested in that order. A marker's buttons are siblings in one group
// box, so Qt's radio exclusivity keeps at most one of them checked.
SnapMode snap_mode(const MarkerControls& c)
{
    if (c.edge->isChecked())
        return SnapMode::Edge;
    if (c.vertex->isChecked())
        return SnapMode::Vertex;
    if (c.grid->isChecked())
        return SnapMode::Grid;
    return SnapMode::Free;
}

// A marker's position is stored only as the text of its two read-only edits. MarkerPosition parses
// that text back, so every move of a marker has to be written here to take effect.
void write_marker(const MarkerControls& c, const util::Point<int>& p)
{
    c.x->setText(QString::fromStdString(util::int_to_text(p.x)));
    c.y->setText(QString::fromStdString(util::int_to_text(p.y)));
}

} // namespace

// Builds the tab on TabSheet6 and stores each control in a field of the form. The handlers and the
// pop-up menu entries are connected only after both markers' fields are set, because every handler
// reads both control sets.
void TLayoutForm::BuildMeasurementsTab()
{
    auto* row = new QHBoxLayout(TabSheet6);
    // The same group box is built twice. The value of n picks the title, the tooltip and which
    // fields receive the widgets.
    for (int n = 1; n <= 2; ++n) {
        auto* group = new QGroupBox(n == 1 ? "Marker 1" : "Marker 2", TabSheet6);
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
        // Row 2 holds the mode names and row 3 holds the buttons under them, one column per mode.
        // The index order follows heads: 0 Edge, 1 Vertex, 2 Grid, 3 Free.
        for (int m = 0; m < 4; ++m) {
            grid->addWidget(new QLabel(heads[m], group), 2, m, Qt::AlignHCenter);
            modes[m] = radio(group, nullptr, "", nullptr, m == 3);
            grid->addWidget(modes[m], 3, m, Qt::AlignHCenter);
        }
        auto* go = new QToolButton(group);
        go->setText("Go to");
        go->setToolTip(n == 1 ? "go to marker 1" : "go to marker 2");
        grid->addWidget(go, 4, 0, 1, 4);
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
    // The four unit buttons share the Units box, so checking one unchecks the others. This is what
    // lets chosen_unit stop at the first checked button.
    auto* units = new QGroupBox("Units", TabSheet6);
    auto* unit_column = new QVBoxLayout(units);
    DbuRB = radio(units, unit_column, "dbu", nullptr, true);
    NmRB = radio(units, unit_column, "nm");
    UmRB = radio(units, unit_column, "um");
    MmRB = radio(units, unit_column, "mm");
    row->addWidget(units);

    // The readout layout is created without a parent; row->addLayout below takes ownership of it.
    auto* readout = new QVBoxLayout;
    MdxLabel = new QLabel("dX = 0", TabSheet6);
    MdyLabel = new QLabel("dY = 0", TabSheet6);
    MdistLabel = new QLabel("Distance = 0", TabSheet6);
    MangleLabel = new QLabel("Angle = 0", TabSheet6);
    for (QLabel* l : {MdxLabel, MdyLabel, MdistLabel, MangleLabel})
        readout->addWidget(l);
    readout->addStretch(1);
    row->addLayout(readout);
    row->addStretch(1);

    // Each of marker 1's four mode buttons calls Edge1RBClick, whatever the button is called.
    // Changing the mode therefore re-snaps marker 1 immediately.
    for (QRadioButton* b : {Edge1RB, Vertice1RB, Grid1RB, Free1RB})
        on_click(b, this, [this] { Edge1RBClick(); });
    for (QRadioButton* b : {Edge2RB, Vertice2RB, Grid2RB, Free2RB})
        on_click(b, this, [this] { Edge2RBClick(); });
    // Any unit change refreshes the readout, the status bar unit and the visible rectangle.
    for (QRadioButton* b : {DbuRB, NmRB, UmRB, MmRB})
        on_click(b, this, [this] { UnitsClick(); });
    on_click(Marker1SB, this, [this] { Marker1SBClick(); });
    on_click(Marker2SB, this, [this] { Marker2SBClick(); });

    BuildLayoutMenu();
}

void TLayoutForm::BuildLayoutMenu()
{
    SetMarker11 = LayoutMenu->addAction("Set Marker 1");
    SetMarker21 = LayoutMenu->addAction("Set Marker 2");
    SetTag1 = LayoutMenu->addAction("Set Tag");
    // Each action runs inside platform::guarded. Set Tag is handled by the tags tab, not by this
    // form.
    connect(SetMarker11, &QAction::triggered, this, platform::guarded([this] { SetMarker11Click(); }));
    connect(SetMarker21, &QAction::triggered, this, platform::guarded([this] { SetMarker21Click(); }));
    connect(SetTag1, &QAction::triggered, this, platform::guarded([this] { tags_tab_->SetTag1Click(); }));
}

std::string TLayoutForm::UnitName() const
{
    return unit_name(chosen_unit(NmRB, UmRB, MmRB));
}

// The pattern is passed to format_length unchanged. The factor comes from whichever unit is
// checked now, so status bar lengths follow a unit change at once.
std::string TLayoutForm::FormatLength(int value, const char* pattern) const
{
    return format_length(value, unit_factor(chosen_unit(NmRB, UmRB, MmRB), metres_per_dbu(*this)), pattern);
}

// The coordinates are parsed from the marker's edits, so the result is whatever write_marker last
// stored there.
TLayoutForm::Point TLayoutForm::MarkerPosition(int n) const
{
    const MarkerControls c = marker_controls({Marker1XEdit, Marker1YEdit, Edge1RB, Vertice1RB, Grid1RB},
                                             {Marker2XEdit, Marker2YEdit, Edge2RB, Vertice2RB, Grid2RB}, n);
    return Point(read_marker_coordinate(c.x->text().toStdString()),
                 read_marker_coordinate(c.y->text().toStdString()));
}

// Places marker 1 at the layout point of the last mouse press, then snaps it. SnapMarker reads the
// position back from the edits, so the write has to come first.
void TLayoutForm::SetMarker11Click()
{
    write_marker(marker_controls({Marker1XEdit, Marker1YEdit, Edge1RB, Vertice1RB, Grid1RB},
                                 {Marker2XEdit, Marker2YEdit, Edge2RB, Vertice2RB, Grid2RB}, 1),
                 pixel_to_layout(view, mouse.start));
    SnapMarker(1);
}

void TLayoutForm::SetMarker21Click()
{
    write_marker(marker_controls({Marker1XEdit, Marker1YEdit, Edge1RB, Vertice1RB, Grid1RB},
                                 {Marker2XEdit, Marker2YEdit, Edge2RB, Vertice2RB, Grid2RB}, 2),
                 pixel_to_layout(view, mouse.start));
    SnapMarker(2);
}

void TLayoutForm::Edge1RBClick()
{
    SnapMarker(1);
}

void TLayoutForm::Edge2RBClick()
{
    SnapMarker(2);
}

// CentreView's result is ignored. With no cell view open, the button does nothing.
void TLayoutForm::Marker1SBClick()
{
    CentreView(MarkerPosition(1));
}

void TLayoutForm::Marker2SBClick()
{
    CentreView(MarkerPosition(2));
}

// Refreshes in this order: the readout labels, then the unit name in the status panel, then
// ShowVisibleRect.
void TLayoutForm::UnitsClick()
{
    UpdateMeasurements();
    SetStatusText(StatusPanel::units, UnitName());
    ShowVisibleRect();
}

void TLayoutForm::SnapMarker(int n)
{
    const MarkerControls c = marker_controls({Marker1XEdit, Marker1YEdit, Edge1RB, Vertice1RB, Grid1RB},
                                             {Marker2XEdit, Marker2YEdit, Edge2RB, Vertice2RB, Grid2RB}, n);
    // Collects what snap_marker needs to know about the current picture: the cell, the visible
    // area, the visible layers, the scale, the depth and the grid step.
    SnapContext context;
    // The cell is null when no cell view is open.
    context.cell = cell_view1 ? &cell_view1->cell : nullptr;
    context.visible = VisibleRect();
    context.layers = VisibleLayers();
    context.scale = view.scale;
    context.depth = static_cast<int>(Depth());
    context.grid_step = grid_step;
    // The stored position is snapped by the checked mode and written back. UpdateMeasurements
    // below reads it again.
    write_marker(c, snap_marker(snap_mode(c), MarkerPosition(n), context));
    // Set after every snap, even when snapping left the position unchanged.
    compose_needed = true;
    UpdateMeasurements();
}

// Reads both markers from their edits and sets all four labels from one measurement_texts call in
// the current unit.
void TLayoutForm::UpdateMeasurements()
{
    const MeasurementTexts t = measurement_texts(MarkerPosition(1), MarkerPosition(2),
                                                 unit_factor(chosen_unit(NmRB, UmRB, MmRB), metres_per_dbu(*this)));
    MdxLabel->setText(QString::fromStdString(t.dx));
    MdyLabel->setText(QString::fromStdString(t.dy));
    MdistLabel->setText(QString::fromStdString(t.distance));
    MangleLabel->setText(QString::fromStdString(t.angle));
}

bool TLayoutForm::CentreView(const Point& point)
{
    // Returns false, without touching the scroll bars, when no cell view is open or centre_view
    // refuses. The scroll bars are updated only after a successful move.
    if (!cell_view1)
        return false;
    if (!centre_view(view, history, CellBox(), BoxSize(), point))
        return false;
    UpdateScrollBars();
    return true;
}

void TLayoutForm::DrawMarkers(platform::TCanvas* canvas)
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
    // The clear brush draws the labels without a background box. It is set back to solid at the
    // end for later drawing.
    canvas->Brush.Style = platform::bsClear;
    const platform::TSize one = canvas->TextExtent("1");
    // a is the larger of the width and height of the text "1" in this font; for example, a 6 × 13
    // extent gives 13. Both crosses are built from this same a.
    const int a = std::max(one.cx, one.cy);
    const char* labels[] = {"1", "2"};
    for (int n = 1; n <= 2; ++n) {
        const MarkerPlacement at = marker_placement(view, BoxSize(), MarkerPosition(n));
        // A marker whose placement is not drawn is skipped, and the other marker is still drawn.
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
