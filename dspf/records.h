#pragma once
// What the program keeps of one DSPF parasitics file.
//
// Plain value records with public fields, filled in file order by the DSPF
// grammars in one pass and only read afterwards. Containment is by value: a
// document owns its cells, a cell its nets, capacitors and resistors, a net
// its pins, instance pins and sub-nodes. Records with equal names all stay.
// Texts are the file's bytes as matched. The names of the line records
// (nets, pins, capacitors, resistors: millions in an extracted file) are
// DspfNames (a resistor's two annotations one DspfNamePair) stored in the
// name pool of their document, valid as long as the
// document (a cell copied out of it included), as are a subcircuit's own
// name, ports and ground net (a file of small subcircuits would otherwise
// hold two strings per port); the header's texts are strings. Names given
// by hand live as long as the program. Electrical values
// are stored already multiplied by their scale suffix: farads and ohms.
// The lists are DspfLists, a pointer each, so that the many empty or
// one-record lists of a file of small subcircuits cost little; a net's
// three pin lists share one pointer, to one block (pin_lists.h), null for
// a net without pin lines. The short lists and the pin lists of a parsed
// cell are placed in its document's pool too, and no cell holds a
// reference to the pool (a file of small subcircuits would pay for one in
// every cell).
// Coordinates are in the file's length unit (micrometres);
// `dspf_no_position` in a coordinate means the file gave none. The pin
// records are in pin_records.h.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dspf/dspf_list.h"
#include "dspf/dspf_name.h"
#include "dspf/pin_lists.h"
#include "dspf/pin_records.h"

namespace TD::Lithoscan {

// A capacitor line; `name` is without its leading "C".
struct DspfCap {
    DspfName name;
    DspfName node1;
    DspfName node2;
    double value = 0.0;
};

// A resistor line; `name` is without its leading "R". `annotation1()` is
// the text after "$_#", `annotation2()` the name after "$SN =", kept as one
// pair of names (a resistor record 40 bytes instead of 48).
struct DspfRes {
    DspfName name;
    DspfName node1;
    DspfName node2;
    DspfNamePair annotations;
    double value = 0.0;

    DspfName annotation1() const { return annotations.first(); }
    DspfName annotation2() const { return annotations.second(); }
    // For records made by hand.
    void set_annotations(std::string_view first, std::string_view second)
    {
        annotations = DspfNamePair(first, second);
    }
};

// A net block: the "*|NET" line and the pin lines after it, each kind in
// file order in its own list.
struct DspfNet {
    DspfName name;
    double capacitance = 0.0; // the total of the "*|NET" line
    DspfPinLists pin_lists;   // the "*|P", "*|I" and "*|S" records

    std::span<const DspfPin> pins() const { return pin_lists.pins(); }
    std::span<const DspfInstPin> inst_pins() const { return pin_lists.inst_pins(); }
    std::span<const DspfSPin> sub_nodes() const { return pin_lists.sub_nodes(); }

    // For nets made by hand: each call copies the lists into a new block.
    void set_pins(std::span<const DspfPin> pins) { pin_lists.set_pins(pins); }
    void set_pins(std::initializer_list<DspfPin> pins) { set_pins(std::span(pins.begin(), pins.size())); }
    void set_inst_pins(std::span<const DspfInstPin> pins) { pin_lists.set_inst_pins(pins); }
    void set_inst_pins(std::initializer_list<DspfInstPin> pins) { set_inst_pins(std::span(pins.begin(), pins.size())); }
    void set_sub_nodes(std::span<const DspfSPin> nodes) { pin_lists.set_sub_nodes(nodes); }
    void set_sub_nodes(std::initializer_list<DspfSPin> nodes) { set_sub_nodes(std::span(nodes.begin(), nodes.size())); }
    void add_pin(const DspfPin& pin) { pin_lists.add_pin(pin); }
    void add_inst_pin(const DspfInstPin& pin) { pin_lists.add_inst_pin(pin); }
    void add_sub_node(const DspfSPin& node) { pin_lists.add_sub_node(node); }
};

// A subcircuit, ".SUBCKT" to ".ENDS". `ground_net` is compared byte for
// byte with capacitor and resistor nodes by the overlay.
struct DspfCell {
    DspfName name;
    DspfList<DspfName> ports;
    DspfName ground_net;
    DspfList<DspfNet> nets;
    DspfList<DspfCap> capacitors;
    DspfList<DspfRes> resistors;
};

// The header of the DSPF file last read. One instance for the process,
// `dspf_header`: each header line overwrites its own field and nothing
// clears it between files, so a file without a "*|DIVIDER" line reads its
// node names with the divider of the file before. Only the divider, the
// pin delimiter and the device-finger delimiter are used (by node names).
// Written without a lock: only one DSPF file is parsed at a time.
struct DspfHeader {
    double version_number = 0.0; // the number after "*|DSPF"
    std::string design;
    std::string date;
    std::string vendor;
    std::string program;
    std::string version;
    char divider = 0;          // hierarchy divider
    char delimiter = 0;        // pin delimiter
    char finger_delimiter = 0; // device-finger delimiter
    char busbit_open = 0;
    char busbit_close = 0;
};

extern DspfHeader dspf_header;

// Back to the start-up values. For tests, which must not depend on the
// file another test read before.
void reset_dspf_header();

} // namespace TD::Lithoscan
