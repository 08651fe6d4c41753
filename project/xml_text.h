#pragma once
// The small tag finder and text rules of the project and layer-assignment
// documents. There is no general XML parser: an element is found by its
// opening tag, the '>' that closes it and its end tag; an attribute by its
// name and the next two double quotes.
//
// Texts are escaped on writing (& < > " and carriage returns become
// entities), so a name, path or memo never holds a delimiter of the
// document, and unescaped after they are found. Numbers are written and
// read in the C locale whatever the program's locale is.
#include <cstdint>
#include <string>
#include <string_view>

#include "util/double_text.h"

namespace TD::Lithoscan {

// An element found in a document text. `tag` is the opening tag's text
// between '<' and '>' (name and attributes), `content` the text between
// that '>' and the end tag; both view the document. Found when `tag` is not
// empty. Without an end tag `closed` is false and `content` is empty.
struct FoundElement {
    std::string_view tag;
    std::string_view content;
    bool closed = false;
    // Where a search for a following element begins: after the end tag, or
    // after the opening tag when there is none, so every loop moves on.
    const char* next = nullptr;

    bool found() const { return !tag.empty(); }
};

// The first element of that name in `range`: "<" and the name followed by
// white space, '>' or '/'.
FoundElement find_element(std::string_view range, std::string_view name);
// The rest of `range` after `element` (empty when the element was not found
// or `range` ends before).
std::string_view after(std::string_view range, const FoundElement& element);

// The text between the two double quotes that follow the attribute's name
// in a tag text; empty when the name or a quote is missing. Not unescaped.
std::string_view find_attribute(std::string_view tag, std::string_view name);

// & < > " and CR as entities.
std::string escape_text(std::string_view text);
// The five named entities and decimal or hexadecimal character references
// (written as UTF-8) turned back into characters; anything else, a stray
// '&' included, stays as it is.
std::string unescape_text(std::string_view text);

// Document text with every CR LF made a single line break.
std::string normalise_line_breaks(std::string_view text);

// A decimal number after leading white space, text after it ignored. A
// leading '-' wraps modulo 2^32 so that every written 32-bit value reads
// back. False (and `value` untouched) when no number is there or its
// magnitude does not fit 32 bits.
bool read_unsigned(std::string_view text, std::uint32_t& value);
// A signed 32-bit decimal number after leading white space; the rest of the
// text is given back through `text`. False when there is none.
bool read_signed(std::string_view& text, std::int32_t& value);
// A double (C locale) after leading white space; the rest of the text is
// given back through `text`. False when there is none.
bool read_double(std::string_view& text, double& value);

// The shortest decimal text that reads back as the same double.
using util::format_double;

} // namespace TD::Lithoscan
