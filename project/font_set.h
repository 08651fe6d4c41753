#pragma once
// A font as the project keeps it: colour, character set, style flags,
// height and face name. Every cell of a project has three (names of placed
// cells, text elements, high-resolution printing). The project document
// stores each as one line of text (`write`, `read`).
//
// colour: the widgets' 32-bit colour, red in the low byte, then green, then
// blue; a set high byte marks a system colour. charset: 1 is the system's
// default set. height: the widgets' font height in pixels (negative asks
// for that character height, positive for that cell height). face: 8-bit
// (UTF-8) text.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/canvas_tools.h"
#include "platform/gui/canvas.h"

namespace TD::Lithoscan {

// The style flags, combined in FontSet::style: the widgets' own bits.
using platform::fsBold;
using platform::fsItalic;
using platform::fsStrikeOut;
using platform::fsUnderline;

class FontSet {
public:
    std::uint32_t colour = 0;
    unsigned char charset = 1;
    unsigned char style = 0;
    int height = 10;
    std::string face = "Arial";

    // Colour 0, charset 1, no style, height 10, face "Arial".
    FontSet() = default;
    FontSet(std::uint32_t colour, unsigned char charset, int height, std::string face);
    // The colour, charset, style, height and face name of a widget font
    // (for a font the user picked in a font dialog).
    explicit FontSet(const platform::TFont* font);

    // All five fields equal; the face compared byte by byte.
    bool operator==(const FontSet& other) const = default;

    // Sets on the font, in this order: Color, Style, Charset, Height, Name.
    void apply_to_font(platform::TFont* font) const;
    // apply_to_font on the canvas's Font. Defined below, in the header, so
    // that only its callers compile it: under the undefined-behaviour
    // sanitizer the member access checks the canvas's dynamic type, which
    // needs the canvas class's type information from the GUI library, and
    // the project library links nothing of the GUI.
    void apply_to_canvas(platform::TCanvas* canvas) const;

    // The text form: each field preceded by one blank, in the order colour
    // (signed decimal), charset, height, face (as stored, inner blanks
    // included), then bold, italic, underline and strike-out as "1" or "0".
    // No line break, nothing after the last flag.
    std::ostream& write(std::ostream& out) const;
    std::string text() const;

    // Reads the text form: fields separated by any run of white space, the
    // face being everything between the height and the last four fields.
    // The charset keeps the low 8 bits of its number; a flag other than 0
    // sets its style bit. A text that holds no field, or is not of that
    // form (fewer than eight fields, a number that does not parse), sets
    // colour 0, charset 0 and no style and leaves height and face alone.
    void read(std::istream& in);
    void read_text(std::string_view text);
};

inline void FontSet::apply_to_canvas(platform::TCanvas* canvas) const
{
    apply_to_font(&canvas->Font);
}

} // namespace TD::Lithoscan
