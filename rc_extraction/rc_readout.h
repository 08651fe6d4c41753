#pragma once
// The texts of the RC tab that know no widget: the nets list items, the
// readout of the resistor and capacitor under the mouse, and the minimum
// capacitance typed into the filter box.
//
// Numbers are written with the general float-to-text conversion (15
// significant digits, "1.5E-15", "12.5", "0") and read with the text-to-float
// conversion, both in the given (by default the user's) decimal separator.
// Names and nodes are the file's bytes; the window shows them through the
// local 8-bit code page.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dspf/records.h"
#include "rc_extraction/rc_overlay.h"
#include "util/float_parse.h"
#include "util/float_text.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

// A nets list item: "name (capacitance)", as "vdd (1.5E-15)".
std::string net_item_text(const DspfNet& net, const util::FormatSettings& settings = util::FormatSettings::user());

// What lies under the mouse point p (pixels of the layout box): the first
// ground capacitor whose box holds p, else the first coupling capacitor;
// and the first resistor. A list is searched only while its kind is shown.
struct RcUnderMouse {
    const DspfCap* cap = nullptr;
    const DspfRes* res = nullptr;
};
RcUnderMouse rc_under_mouse(const RcHitLists& hits, const util::Point<int>& p, bool showResistors,
                            bool showGroundCaps, bool showCouplingCaps);
// The same over lists kept apart (as the layout window keeps them).
RcUnderMouse rc_under_mouse(std::span<const CapRec> groundCaps, std::span<const CapRec> couplingCaps,
                            std::span<const ResRec> resistors, const util::Point<int>& p, bool showResistors,
                            bool showGroundCaps, bool showCouplingCaps);

// The capacitor readout, "C12=2E-15 [a, b]"; empty without a capacitor.
std::string cap_label_text(const DspfCap* cap, const util::FormatSettings& settings = util::FormatSettings::user());

// The resistor readout, "R7=15.5 [in, out] x#y# 3" (the two annotations
// after the nodes, each after one blank); empty without a resistor.
std::string res_label_text(const DspfRes* res, const util::FormatSettings& settings = util::FormatSettings::user());

// The filter box's text as a minimum in farads: a plain number ("1e-15");
// nothing for text that does not convert, scale letters ("1f") included.
// The window shows such text red and disables the filter check box.
std::optional<double> read_min_capacitance(std::string_view text,
                                           const util::FormatSettings& settings = util::FormatSettings::user());

// The minimum the overlay applies: 0 while the filter is off or its text
// does not convert.
double capacitance_minimum(bool filterChecked, std::string_view text,
                           const util::FormatSettings& settings = util::FormatSettings::user());

} // namespace TD::Lithoscan
