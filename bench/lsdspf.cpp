// lsdspf [--records] FILE [CELL]: loads a DSPF file and prints a
// tab-separated summary, one fact per line, in this order:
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
// --records adds, after each subckt line, one line per record of that
// subcircuit in document order (port, net with its pin, inst_pin and sub_node
// lines, cap, res), every field, numbers with 17 significant digits: what a
// change of the reader must leave exactly as it was.
// Exit status: 0 when the whole file was read, 1 when it was not (memory
// running out while reading included, said on the standard error), 2 when
// the arguments are wrong.
// bench-links: ls_dspf
#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "dspf/dspf.h"
#include "dspf/subcircuit_match.h"
#include "platform/file_size_signal.h"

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

std::string number(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

template <class Text>
std::string field(const Text& text)
{
    return escaped(std::string(text));
}

void print_records(const DspfCell& cell)
{
    for (const auto& port : cell.ports)
        std::printf("port\t%s\n", field(port).c_str());
    for (const DspfNet& net : cell.nets) {
        std::printf("net\t%s\t%s\n", field(net.name).c_str(), number(net.capacitance).c_str());
        for (const auto& p : net.pins())
            std::printf("pin\t%s\t%s\t%s\t%s\t%s\n", field(p.name).c_str(), char_text(p.type).c_str(),
                        number(p.capacitance).c_str(), number(p.x).c_str(), number(p.y).c_str());
        for (const auto& p : net.inst_pins())
            std::printf("inst_pin\t%s\t%s\t%s\t%s\t%s\n", field(p.name).c_str(), char_text(p.type).c_str(),
                        number(p.capacitance).c_str(), number(p.x).c_str(), number(p.y).c_str());
        for (const auto& p : net.sub_nodes())
            std::printf("sub_node\t%s\t%s\t%s\n", field(p.name).c_str(), number(p.x).c_str(),
                        number(p.y).c_str());
    }
    for (const auto& c : cell.capacitors)
        std::printf("cap\t%s\t%s\t%s\t%s\n", field(c.name).c_str(), field(c.node1).c_str(), field(c.node2).c_str(),
                    number(c.value).c_str());
    for (const auto& r : cell.resistors)
        std::printf("res\t%s\t%s\t%s\t%s\t%s\t%s\n", field(r.name).c_str(), field(r.node1).c_str(),
                    field(r.node2).c_str(), field(r.annotation1()).c_str(), field(r.annotation2()).c_str(),
                    number(r.value).c_str());
}

void print_cell(const DspfCell& cell)
{
    std::size_t inst_pins = 0;
    std::size_t sub_nodes = 0;
    for (const DspfNet& net : cell.nets) {
        inst_pins += net.inst_pins().size();
        sub_nodes += net.sub_nodes().size();
    }
    std::printf("subckt\t%s\t%zu\t%s\t%zu\t%zu\t%zu\t%zu\t%zu\n", field(cell.name).c_str(), cell.ports.size(),
                field(cell.ground_net).c_str(), cell.nets.size(), inst_pins, sub_nodes, cell.resistors.size(),
                cell.capacitors.size());
}

} // namespace

int main(int argc, char** argv)
{
    TD::platform::ignore_file_size_signal();
    const bool records = argc > 1 && std::string(argv[1]) == "--records";
    const int first = records ? 2 : 1;  // FILE, then the optional CELL
    if (argc - first != 1 && argc - first != 2) {
        std::fprintf(stderr, "usage: lsdspf [--records] FILE [CELL]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<const Dspf> document;
    try {
        document = std::make_unique<const Dspf>(argv[first]);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "lsdspf: %s: %s\n", argv[first], Dspf::out_of_memory);
        return 1;
    }
    const Dspf& dspf = *document;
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
    for (const DspfCell& cell : dspf.cells) {
        print_cell(cell);
        if (records)
            print_records(cell);
    }
    if (dspf.has_error()) {
        std::printf("error_before\t%s\n", escaped(dspf.error_before).c_str());
        std::printf("error_from\t%s\n", escaped(dspf.error_from).c_str());
    }
    if (const std::string mismatch = TD::Lithoscan::subcircuit_mismatch(dspf, argc - first == 2 ? argv[first + 1] : "");
        !mismatch.empty())
        std::printf("mismatch\t%s\n", escaped(mismatch).c_str());
    std::printf("seconds\t%.6f\n", took.count());
    return dspf.has_error() ? 1 : 0;
}
