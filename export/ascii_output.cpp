/*
 * Writes the ASCII form of an export one piece at a time: the header (VERSION, LIBRARY with its
 * two dates, UNITS, and the STRUCT line), then one BOUNDARY or TEXT element per call, then the
 * trailer, all on one stream and in that order. The header call sets the classic locale on the
 * stream, so the element calls that follow print C-locale numbers only because it came first.
 * ascii_date formats in its own classic-locale stream, and ascii_text_readable tells the caller
 * which texts an element may carry.
 */
#include "export/ascii_output.h"

#include <cstring>
#include <locale>
#include <sstream>

#include "util/double_text.h"

namespace TD::Lithoscan {

namespace {

// Writes vertex lists as "x y, x y" with no separator before the first.
template <class Vertices>
void write_vertices(std::ostream& out, const Vertices& vertices)
{
    bool first = true;
    for (const auto& v : vertices) {
        if (!first)
            out << ", ";
        out << v.x << ' ' << v.y;
        first = false;
    }
}

// Pads only 0 to 9, so 5 gives "05" and 42 gives "42"; the other date fields get no padding at
// all.
void two_digits(std::ostream& out, int v)
{
    if (v < 10)
        out << '0';
    out << v;
}

} // namespace

std::string ascii_date(const ExportTime& t)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Each field is cast to unsigned short, so it prints as a number even where the field is a
    // character-sized type: a month of 8 prints "8", not the byte 8.
    out << static_cast<unsigned short>(t.year) << '/' << static_cast<unsigned short>(t.month) << '/'
        << static_cast<unsigned short>(t.day) << ' ' << static_cast<unsigned short>(t.hour) << ':';
    two_digits(out, t.minute);
    out << ':';
    two_digits(out, t.second);
    return out.str();
}

void write_ascii_header(std::ostream& out, int version, double db_in_user_units, double db_in_meters,
                        const std::string& library_name, const std::string& cell_name, const ExportTime& t)
{
    // Set here, before anything is written, so this header and every element written after it use
    // plain C digits with no grouping: 12345 stays "12345" under any global locale.
    out.imbue(std::locale::classic());
    const std::string date = ascii_date(t);
    out << "VERSION " << static_cast<unsigned>(version);
    out << "\nLIBRARY [" << date << ", " << date << "] " << library_name;
    // Shortest round-trip digits: a binary and an ASCII export of one cell
    // read back with the same units.
    out << "\nUNITS " << util::format_double(db_in_user_units) << ' ' << util::format_double(db_in_meters);
    out << "\n\nSTRUCT [" << date << ", " << date << "] " << cell_name;
}

void write_ascii_rect(std::ostream& out, const Rect& r, unsigned layer)
{
    // The rectangle's text comes from Rect's own stream operator; the layer is the whole key, so
    // datatype bits above 16 appear in the number.
    out << "\n\tBOUNDARY " << layer << " 0\n"
        << "\t\tRECT " << r << " ;";
}

void write_ascii_polygon(std::ostream& out, const Poly& p, unsigned layer)
{
    out << "\n\tBOUNDARY " << layer << " 0\n"
        << "\t\tXY " << static_cast<unsigned>(p.size()) << " (";
    write_vertices(out, p);
    out << ") ;";
}

void write_ascii_box(std::ostream& out, const util::Polygon<int, 4>& b, unsigned layer)
{
    out << "\n\tBOUNDARY " << layer << " 0\n"
        << "\t\tXY 4 (";
    write_vertices(out, b.v);
    out << ") ;";
}

void write_ascii_text(std::ostream& out, const TextRef& text, unsigned layer)
{
    out << "\n\tTEXT " << layer << " TYPE=0 (" << text.position.x << ' ' << text.position.y << ") \""
        << text.text << "\" ;";
}

void write_ascii_trailer(std::ostream& out) { out << "\nENDSTR\nENDLIB\n"; }

bool ascii_text_readable(const char* text)
{
    // A null pointer, an empty string or any double quote fails: "a\"b" fails, "ab" passes.
    return text && text[0] != '\0' && std::strchr(text, '"') == nullptr;
}

} // namespace TD::Lithoscan
