#pragma once
// The ASCII transcription of an exported library, character for character:
// the VERSION, LIBRARY and UNITS lines, the STRUCT line, one element per
// shape or text, and the trailer. Lines end with LF; the reader takes CR
// and LF alike as blanks. Every line written reads back through the ASCII
// reader: rectangles in the RECT form, polygons and boxes as XY lists, a
// text's point in the bare "(x y)" form.
//
// The layer written is the whole layer key ((datatype << 16) | layer), with
// datatype 0, so a re-read file gets the same keys back. Numbers use the C
// locale whatever the stream's own.
#include <ostream>
#include <string>

#include "export/gds_records.h"
#include "model/text_ref.h"
#include "model/tile.h"

namespace TD::Lithoscan {

// "year/month/day hour:mm:ss", minutes and seconds with a leading 0 below
// 10, nothing else padded (2011/8/15 9:05:03).
std::string ascii_date(const ExportTime& t);

// VERSION, LIBRARY and UNITS lines, a blank line and the STRUCT line.
void write_ascii_header(std::ostream& out, int version, double db_in_user_units, double db_in_meters,
                        const std::string& library_name, const std::string& cell_name, const ExportTime& t);
void write_ascii_rect(std::ostream& out, const Rect& r, unsigned layer);
// The vertices as stored, not closed; n counts them.
void write_ascii_polygon(std::ostream& out, const Poly& p, unsigned layer);
void write_ascii_box(std::ostream& out, const util::Polygon<int, 4>& b, unsigned layer);
void write_ascii_text(std::ostream& out, const TextRef& text, unsigned layer);
void write_ascii_trailer(std::ostream& out);

// Whether the ASCII reader can read the text back between its quotes: at
// least one byte and no double quote. Any other text would end the
// structure's element list on reading and lose everything after it.
bool ascii_text_readable(const char* text);

} // namespace TD::Lithoscan
