#pragma once
// A small parasitics file of a cell inv_x1 over a layout of 1 nm database
// units, and the view the overlay tests draw it in: scale 10 database units
// per pixel, origin (0, -4000). A node at (x, y) micrometres then stands at
// the pixel (100 x, 400 - 100 y).
//
//   net in  (1.5fF): in (0, 200), M1:G (150, 200), M2:G (150, 350),
//                    in:1 (60, 280), in:2 (100, 100)
//   net out (2.1fF): out (300, 200), M1:D (250, 200), M3:D (no position),
//                    out:1 (300, 100)
// Ground net gnd. C1 and C4 go to ground, C2 couples inside in, C3 couples
// in and out, C5 hangs on the unplaced M3:D. R4 (ground first) and R7
// (ground second) go to ground, R5 joins in and out, R6 needs M3:D.
#include <string>

#include "dspf/dspf.h"
#include "rc_extraction/rc_overlay.h"

namespace TD::test {

inline const char* const rc_example_text = R"(* inverter parasitics
*|DSPF 1.0
*|DATE "Sat Dec 12 2026"
*|VENDOR "Vendor"
*|PROGRAM "extractor"
*|VERSION "2.1"
*|DESIGN "inv_x1"
*|DIVIDER /
*|DELIMITER :
*|BUSBIT []

.SUBCKT inv_x1 in out vdd gnd
*|GROUND_NET gnd
*|NET in 1.5fF
*|P (in I 0.5fF 0 2)
*|I (M1:G M1 G I 0.25fF 1.5 2)
*|I (M2:G M2 G I 0.25fF 1.5 0.5)
*|S (in:1 0.6 1.2)
*|S (in:2 1 3)
*|NET out 2.1fF
*|P (out O 0.6fF 3 2)
*|I (M1:D M1 D B 0.4fF 2.5 2)
*|I (M3:D M3 D B 0.1fF)
*|S (out:1 3 3)
C1 in:1 gnd 0.3fF
C2 in in:2 0.2fF
C3 in:2 out:1 0.1fF
C4 out gnd 0.5fF
C5 gnd M3:D 1fF
R1 in in:1 12.5 $_#1#2 $SN=in
R2 in:1 M1:G 5
R3 in in:2 7
R4 gnd M2:G 3
R5 M1:G M1:D 2
R6 out M3:D 4
R7 out:1 gnd 100
.ENDS
.END
)";

// The example parsed (with a clean process-wide header before and after).
inline void load_rc_example(Lithoscan::Dspf& doc)
{
    const std::string text = rc_example_text;
    Lithoscan::reset_dspf_header();
    doc.parse_text(text.data(), text.data() + text.size());
    Lithoscan::reset_dspf_header();
}

// The overlay input of the example's view, every symbol kind shown.
inline Lithoscan::RcOverlayInput rc_example_input(const Lithoscan::Dspf& doc)
{
    Lithoscan::RcOverlayInput in;
    in.dspf = &doc;
    in.cellName = "inv_x1";
    in.view.scale = 10;
    in.view.origin = {0, -4000};
    in.metresPerUnit = 1e-9;
    in.showResistors = true;
    in.showGroundCaps = true;
    in.showCouplingCaps = true;
    return in;
}

} // namespace TD::test
