#pragma once
// What one binary read shares between its rules: the loaded file, the cell
// view of the structure being read, the one record buffer, and the working
// values that the element rules fill for the element at hand.
//
// One ReadState exists per library parse, on the heap (the buffer is 64 KB,
// so the loader thread needs no large stack); the grammar is built once
// around it and its rules hold pointers into it. Each element rule resets
// the values it uses before it parses, so nothing leaks from one element to
// the next except what was stored in the cell.
#include <string>

#include "gds_binary/record_rules.h"
#include "model/element_records.h"
#include "util/no_copy.h"

namespace TD::Lithoscan {

class CellView;
class GdsFile;

// The record a TEXT body fills: the STRANS group (read, then dropped), the
// position, the string and whether the body matched only in its irregular
// order.
struct TextbodyRec : util::NoCopy {
    StransRec strans;
    XyShape position;
    std::string text;
    bool irregular = false;

    void reset();
};

// The working values of one element. Integers are 0 until their record is
// read; the layer and datatype are signed 16-bit values widened with their
// sign.
struct ElementValues : util::NoCopy {
    int layer = 0;
    int datatype = 0;
    int pathtype = 0;
    int width = 0;
    int bgnextn = 0;
    int endextn = 0;
    // Records read and dropped (TEXTTYPE) still need a place to go.
    int dropped = 0;
    XyShape xy;
    StransRec strans;
    ColRow colrow;
    std::string name;
    TextbodyRec text;
    // Scratch centre line of a path, reused so that its room is allocated
    // once per read rather than once per path.
    util::Polygon<double> centre;
    // The same for a path's outline: both sides as computed, and the
    // rounded polygon that goes into the cell.
    util::Polygon<double> outline;
    util::Polygon<double> left_side;
    util::Polygon<int> rounded_outline;

    void reset();
};

struct ReadState : util::NoCopy {
    explicit ReadState(GdsFile* file_) : file(file_) {}

    // The file being loaded; receives cells, warnings and log lines.
    GdsFile* file;
    // The structure being read; null between structures. An element rule
    // with no cell view only matches.
    CellView* cell_view = nullptr;
    RecordBuffer buffer;
    ElementValues values;
};


} // namespace TD::Lithoscan
