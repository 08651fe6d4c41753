/*
 * Provides the documents' tag finder, entity escaping and number reading, all working on string
 * views into the document text. find_element locates an opening tag by name, the next '>' and the
 * first matching end tag. after() turns the element's `next` pointer into the remaining range, so
 * a reader walks sibling elements by calling the two in turn. unescape_text(escape_text(t)) gives
 * t back. The number readers use std::from_chars, which ignores the program's locale.
 */
#include "project/xml_text.h"

#include <charconv>
#include <limits>

namespace TD::Lithoscan {

namespace {

bool is_space(char c)
{
    // The six ASCII white-space characters are tested directly, so the result does not depend on
    // the locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view skip_space(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i]))
        ++i;
    return text.substr(i);
}

void append_utf8(std::string& out, std::uint32_t code)
{
    // The byte count follows the code point's size: 1 byte below 0x80, 2 below 0x800, 3 below
    // 0x10000, else 4. For example, 0xE9 becomes C3 A9.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The character a reference between '&' and ';' stands for, or false.
bool decode_entity(std::string_view entity, std::string& out)
{
    static constexpr struct {
        std::string_view name;
        char c;
    } named[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& n : named) {
        if (entity == n.name) {
            out += n.c;
            return true;
        }
    }
    // A character reference needs '#' and at least one more character; an 'x' or 'X' then selects
    // base 16, so "#x41" and "#65" both give 'A'.
    if (entity.size() < 2 || entity[0] != '#')
        return false;
    int base = 10;
    std::string_view digits = entity.substr(1);
    if (digits[0] == 'x' || digits[0] == 'X') {
        base = 16;
        digits = digits.substr(1);
    }
    std::uint32_t code = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, base);
    // Refuses no digits (as in "#x"), trailing non-digits, zero, values past U+10FFFF and
    // surrogates; from_chars itself fails on a value over 32 bits.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || code == 0 ||
        code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    append_utf8(out, code);
    return true;
}

} // namespace

FoundElement find_element(std::string_view range, std::string_view name)
{
    FoundElement element;
    const std::string opening = "<" + std::string(name);
    std::size_t start = 0;
    for (;;) {
        // The search resumes after each rejected match, so a "<CellFont" before a real "<Cell "
        // does not hide it.
        start = range.find(opening, start);
        if (start == std::string_view::npos)
            return element;
        const std::size_t after_name = start + opening.size();
        // "<Cell" must not take the start of "<CellFont".
        if (after_name >= range.size() || is_space(range[after_name]) || range[after_name] == '>' ||
            range[after_name] == '/')
            break;
        start = after_name;
    }
    const std::size_t close = range.find('>', start);
    if (close == std::string_view::npos)
        return element;
    // The tag skips the '<' and stops before the '>': for <Cell a="1"> it is Cell a="1".
    element.tag = range.substr(start + 1, close - start - 1);
    const std::size_t content_start = close + 1;
    // An empty view placed at the content's start, so even without an end tag the content still
    // points into the document.
    element.content = range.substr(content_start, 0);
    element.next = range.data() + content_start;
    const std::string end_tag = "</" + std::string(name) + ">";
    // The first end tag of that name after the opening tag closes the element; nesting is not
    // counted.
    const std::size_t end = range.find(end_tag, content_start);
    if (end == std::string_view::npos)
        return element;
    element.content = range.substr(content_start, end - content_start);
    element.closed = true;
    element.next = range.data() + end + end_tag.size();
    return element;
}

std::string_view after(std::string_view range, const FoundElement& element)
{
    if (!element.found())
        return {};
    const char* range_end = range.data() + range.size();
    // A `next` from another range, or one at this range's very end, gives an empty rest, which
    // ends a reader's loop.
    if (element.next < range.data() || element.next >= range_end)
        return {};
    return std::string_view(element.next, static_cast<std::size_t>(range_end - element.next));
}

std::string_view find_attribute(std::string_view tag, std::string_view name)
{
    const std::size_t at = tag.find(name);
    if (name.empty() || at == std::string_view::npos)
        return {};
    // The quote is searched from one past the start of the name match, so the value is the first
    // quoted text after the name.
    const std::size_t open = tag.find('"', at + 1);
    if (open == std::string_view::npos)
        return {};
    const std::size_t close = tag.find('"', open + 1);
    if (close == std::string_view::npos)
        return {};
    return tag.substr(open + 1, close - open - 1);
}

std::string escape_text(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // A CR of the text itself must survive the CR LF folding on reading.
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string unescape_text(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '&') {
            const std::size_t semicolon = text.find(';', i + 1);
            // Entities are short; a far semicolon belongs to other text.
            if (semicolon != std::string_view::npos && semicolon - i <= 10 &&
                decode_entity(text.substr(i + 1, semicolon - i - 1), out)) {
                i = semicolon + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

std::string normalise_line_breaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

bool read_unsigned(std::string_view text, std::uint32_t& value)
{
    text = skip_space(text);
    bool negative = false;
    // The sign is taken here because from_chars for unsigned types accepts neither '-' nor '+'.
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::uint32_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc())
        return false;
    // Unsigned subtraction wraps, so "-1" gives 4294967295, the same bits that a written int32 -1
    // has.
    value = negative ? 0u - magnitude : magnitude;
    return true;
}

namespace {

// One number of type T after leading white space (a '+' allowed); on
// success the rest of the text is given back through `text`.
template <class T>
bool read_leading(std::string_view& text, T& value)
{
    std::string_view rest = skip_space(text);
    // from_chars rejects a leading '+', so it is skipped here; a '-' is left to from_chars, which
    // reads it for signed types and for double.
    if (!rest.empty() && rest[0] == '+')
        rest.remove_prefix(1);
    T read{};
    // On overflow from_chars reports result_out_of_range and the caller sees false, not a clamped
    // number.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), read);
    if (error != std::errc())
        return false;
    value = read;
    // The rest starts right after the number: " +12 px" reads 12 and leaves " px" for the caller
    // to check.
    text = rest.substr(static_cast<std::size_t>(end - rest.data()));
    return true;
}

} // namespace

bool read_signed(std::string_view& text, std::int32_t& value)
{
    return read_leading(text, value);
}

bool read_double(std::string_view& text, double& value)
{
    return read_leading(text, value);
}

} // namespace TD::Lithoscan
