#include "rc_extraction/rc_overlay.h"

#include <cmath>
#include <functional>
#include <map>
#include <string_view>

#include "rc_extraction/rc_symbols.h"
#include "util/rounding.h"

namespace TD::Lithoscan {

using platform::TCanvas;
using util::Point;
using util::Rect;

void RcHitLists::clear()
{
    groundCaps.clear();
    couplingCaps.clear();
    resistors.clear();
}

namespace {

// Node name to the pixel of its marker; names compare as exact bytes.
using PinMapT = std::map<std::string, Point<int>, std::less<>>;

// A pixel coordinate, or NaN when it is not finite or out of range.
double pixel_coordinate(double database, int origin, double scale)
{
    const double v = std::floor((database - origin) / scale + 0.5);
    return std::isfinite(v) && std::fabs(v) <= rc_overlay_pixel_limit ? v : NAN;
}

// Marks nodes: places a record's name at its pixel, unless the name is
// already placed (the first record of a name keeps its point) or the
// record cannot be placed.
struct DrawPin {
    double factor; // micrometres to database units
    const CanvasTransform& view;
    TCanvas& target;
    PinMapT& marks;

    template <class Record>
    void operator()(const Record& node) const
    {
        // One search per record: the hint serves the insertion below.
        const auto at = marks.lower_bound(node.name);
        if (at != marks.end() && at->first == node.name)
            return;
        // A missing position would otherwise land on the database origin.
        if (node.x == dspf_no_position || node.y == dspf_no_position)
            return;
        const double x = node.x * factor;
        const double y = node.y * factor;
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        // Database units are ints: truncate, clamping far coordinates.
        const double X = util::saturate_to_int(x);
        const double Y = util::saturate_to_int(y);
        const double sx = pixel_coordinate(X, view.origin.x, view.scale);
        const double sy = pixel_coordinate(-Y, view.origin.y, view.scale);
        if (std::isnan(sx) || std::isnan(sy))
            return;
        const Point<int> p(static_cast<int>(sx), static_cast<int>(sy));
        marks.emplace_hint(at, node.name, p);
        target.Rectangle(p.x - 2, p.y - 2, p.x + 2, p.y + 2);
    }
};

const Point<int>* marked(const PinMapT& marks, std::string_view name)
{
    const auto it = marks.find(name);
    return it == marks.end() ? nullptr : &it->second;
}

Rect<int> midpoint_box(const Point<int>& a, const Point<int>& b)
{
    const Point<int> m = symbol_midpoint(a, b);
    return {m.x - 4, m.y - 4, m.x + 4, m.y + 4, true};
}

// Boxes of the ground symbols: the middle of each body, the resistor's to
// the right of its node, the capacitor's to the left.
Rect<int> ground_resistor_box(const Point<int>& p)
{
    return {p.x + 4, p.y + 13, p.x + 12, p.y + 21, true};
}

Rect<int> ground_capacitor_box(const Point<int>& p)
{
    return {p.x - 12, p.y + 13, p.x - 4, p.y + 21, true};
}

// The marked node of a two-node element with one node on ground: the
// other one, when it is marked; null when neither node is ground or the
// other node is not marked. `on_ground` tells whether a node was ground.
template <class Element>
const Point<int>* grounded_node(const Element& e, std::string_view ground, const PinMapT& marks, bool& on_ground)
{
    on_ground = true;
    if (e.node1 == ground)
        return marked(marks, e.node2);
    if (e.node2 == ground)
        return marked(marks, e.node1);
    on_ground = false;
    return nullptr;
}

void set_pen(TCanvas& canvas, platform::TColor color, int width)
{
    canvas.Pen.Color = color;
    canvas.Pen.Width = width;
}

void draw_resistors(TCanvas& canvas, const DspfCell& cell, const PinMapT& marks, std::vector<ResRec>& out)
{
    for (const DspfRes& res : cell.resistors) {
        bool on_ground = false;
        if (const Point<int>* p = grounded_node(res, cell.ground_net, marks, on_ground)) {
            DrawGroundResistor(canvas, *p);
            out.push_back({&res, ground_resistor_box(*p)});
        } else if (!on_ground) {
            const Point<int>* a = marked(marks, res.node1);
            const Point<int>* b = marked(marks, res.node2);
            if (a && b) {
                DrawResistor(canvas, *a, *b);
                out.push_back({&res, midpoint_box(*a, *b)});
            }
        }
    }
}

bool passes(const DspfCap& cap, double minimum)
{
    return cap.value >= minimum; // false for NaN
}

void draw_ground_caps(TCanvas& canvas, const DspfCell& cell, const PinMapT& marks, double minimum,
                      std::vector<CapRec>& out)
{
    for (const DspfCap& cap : cell.capacitors) {
        if (!passes(cap, minimum))
            continue;
        bool on_ground = false;
        if (const Point<int>* p = grounded_node(cap, cell.ground_net, marks, on_ground)) {
            DrawGroundCapacitor(canvas, *p);
            out.push_back({&cap, ground_capacitor_box(*p)});
        }
    }
}

void draw_coupling_caps(TCanvas& canvas, const DspfCell& cell, const PinMapT& marks, double minimum,
                        std::vector<CapRec>& out)
{
    const std::string_view ground = cell.ground_net;
    for (const DspfCap& cap : cell.capacitors) {
        if (!passes(cap, minimum) || cap.node1 == ground || cap.node2 == ground)
            continue;
        const Point<int>* a = marked(marks, cap.node1);
        const Point<int>* b = marked(marks, cap.node2);
        if (a && b) {
            DrawCouplingCapacitor(canvas, *a, *b);
            out.push_back({&cap, midpoint_box(*a, *b)});
        }
    }
}

} // namespace

void DrawRcOverlay(TCanvas& canvas, const RcOverlayInput& input, RcHitLists& hits)
{
    canvas.Pen = platform::TPen{};
    canvas.Brush = platform::TBrush{};
    const double factor = 1e-6 / input.metresPerUnit;
    hits.clear();
    PinMapT marks;

    // A unit that is not a positive number gives no usable position.
    const bool units_usable = std::isfinite(input.metresPerUnit) && input.metresPerUnit > 0 && std::isfinite(factor);
    if (units_usable) {
        const DrawPin mark{factor, input.view, canvas, marks};
        for (const DspfNet* net : input.checkedNets) {
            if (!net)
                continue;
            for (const DspfPin& pin : net->pins())
                mark(pin);
            for (const DspfInstPin& pin : net->inst_pins())
                mark(pin);
            for (const DspfSPin& node : net->sub_nodes())
                mark(node);
        }
    }

    const DspfCell* cell = input.dspf ? input.dspf->find_cell(input.cellName) : nullptr;
    if (!cell)
        return;
    if (input.showResistors) {
        set_pen(canvas, input.resistorColor, 2);
        draw_resistors(canvas, *cell, marks, hits.resistors);
    }
    if (input.showGroundCaps) {
        set_pen(canvas, input.groundCapColor, 1);
        draw_ground_caps(canvas, *cell, marks, input.minCapacitance, hits.groundCaps);
    }
    if (input.showCouplingCaps) {
        set_pen(canvas, input.couplingCapColor, 1);
        draw_coupling_caps(canvas, *cell, marks, input.minCapacitance, hits.couplingCaps);
    }
}

util::Bitmap DrawRcOverlay(int width, int height, const RcOverlayInput& input, RcHitLists& hits)
{
    util::Bitmap overlay(width, height);
    DrawRcOverlay(*overlay->Canvas(), input, hits);
    return overlay;
}

} // namespace TD::Lithoscan
