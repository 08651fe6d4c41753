// lsdspf FILE [CELL]: loads a DSPF file and prints a tab-separated summary, one
// fact per line, in this order:
//   dspf, design, date, vendor, program, version   header values
//   divider, delimiter, finger_delimiter, busbit     header characters
//                                                    (empty when unset)
//   global     the first and the second global name
//   subckt     per subcircuit in file order: name, ports, ground net,
//              nets, instance pins, sub-nodes, resistors, capacitors
//              (counts, but for the names)
//   error_before, error_from
//              only when reading stopped early: the excerpts around the
//              stop, TAB, CR, LF and backslash escaped with a backslash
//   mismatch   what the layout window's RC tab says when the file holds
//              nothing for CELL (or, without CELL, when it holds no
//              subcircuit at all); no line when it does
//   seconds    the wall time of the load
// Exit status: 0 when the whole file was read, 1 when it was not, 2 when
// the arguments are wrong.
// bench-links: ls_dspf
#include <chrono>
#include <cstdio>
#include <string>

#include "dspf/dspf.h"
#include "dspf/subcircuit_match.h"

namespace {

using TD::Lithoscan::Dspf;
using TD::Lithoscan::DspfCell;
using TD::Lithoscan::DspfNet;

// One line per fact: nothing in a value may start a new line or field.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

std::string char_text(char c)
{
    return c ? escaped(std::string(1, c)) : std::string();
}

void print_cell(const DspfCell& cell)
{
    std::size_t inst_pins = 0;
    std::size_t sub_nodes = 0;
    for (const DspfNet& net : cell.nets) {
        inst_pins += net.inst_pins.size();
        sub_nodes += net.sub_nodes.size();
    }
    std::printf("subckt\t%s\t%zu\t%s\t%zu\t%zu\t%zu\t%zu\t%zu\n", escaped(cell.name).c_str(), cell.ports.size(),
                escaped(cell.ground_net).c_str(), cell.nets.size(), inst_pins, sub_nodes, cell.resistors.size(),
                cell.capacitors.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: lsdspf FILE [CELL]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const Dspf dspf(argv[1]);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    const TD::Lithoscan::DspfHeader& h = TD::Lithoscan::dspf_header;
    std::printf("dspf\t%.17g\n", h.version_number);
    std::printf("design\t%s\n", escaped(h.design).c_str());
    std::printf("date\t%s\n", escaped(h.date).c_str());
    std::printf("vendor\t%s\n", escaped(h.vendor).c_str());
    std::printf("program\t%s\n", escaped(h.program).c_str());
    std::printf("version\t%s\n", escaped(h.version).c_str());
    std::printf("divider\t%s\n", char_text(h.divider).c_str());
    std::printf("delimiter\t%s\n", char_text(h.delimiter).c_str());
    std::printf("finger_delimiter\t%s\n", char_text(h.finger_delimiter).c_str());
    std::printf("busbit\t%s%s\n", char_text(h.busbit_open).c_str(), char_text(h.busbit_close).c_str());
    std::printf("global\t%s\t%s\n", escaped(dspf.first_global).c_str(), escaped(dspf.second_global).c_str());
    for (const DspfCell& cell : dspf.cells)
        print_cell(cell);
    if (dspf.has_error()) {
        std::printf("error_before\t%s\n", escaped(dspf.error_before).c_str());
        std::printf("error_from\t%s\n", escaped(dspf.error_from).c_str());
    }
    if (const std::string mismatch = TD::Lithoscan::subcircuit_mismatch(dspf, argc == 3 ? argv[2] : "");
        !mismatch.empty())
        std::printf("mismatch\t%s\n", escaped(mismatch).c_str());
    std::printf("seconds\t%.6f\n", took.count());
    return dspf.has_error() ? 1 : 0;
}
