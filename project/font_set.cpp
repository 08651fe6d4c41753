/*
 * Converts a project font between a widget font and the one-line text form of the project
 * document. write puts out colour, charset, height, face and the four style flags; read_text
 * splits the text on white space, reads the first three and last four fields as numbers and
 * rejoins everything in between as the face. This way a face with inner blanks comes back exactly
 * as it was written.
 */
#include "project/font_set.h"

#include <charconv>
#include <cstdint>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

namespace TD::Lithoscan {

namespace {

// One table fixes the order of the flags for both write and read_text, so the two always agree on
// which position means which style.
constexpr unsigned char style_order[] = {platform::fsBold, platform::fsItalic, platform::fsUnderline,
                                         platform::fsStrikeOut};

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The fields of the text with their places, so the face keeps its inner
// blanks exactly as they stand between its first and last word.
std::vector<std::string_view> fields_of(std::string_view text)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !is_blank(text[i]))
            ++i;
        if (i > start)
            fields.push_back(text.substr(start, i - start));
    }
    return fields;
}

// A leading plus is skipped because from_chars takes none, and the whole field must be consumed,
// so "12x" fails.
bool parse_number(std::string_view field, long long& value)
{
    const char* first = field.data();
    const char* last = first + field.size();
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

} // namespace

FontSet::FontSet(std::uint32_t colour_, unsigned char charset_, int height_, std::string face_)
    : colour(colour_), charset(charset_), height(height_), face(std::move(face_))
{
}

FontSet::FontSet(const platform::TFont* font)
    : colour(font->Color), charset(font->Charset), style(static_cast<unsigned char>(font->Style & 0x0Fu)),
      height(font->Height), face(font->Name)
{
}

void FontSet::apply_to_font(platform::TFont* font) const
{
    font->Color = colour;
    font->Style = style;
    font->Charset = charset;
    font->Height = height;
    font->Name = face;
}

std::ostream& FontSet::write(std::ostream& out) const
{
    // Colours with the high byte set (system colours) come out negative,
    // as the widgets' signed colour type prints them.
    // std::to_string: digits only, whatever locale the stream carries.
    out << ' ' << std::to_string(static_cast<std::int32_t>(colour)) << ' ' << std::to_string(charset) << ' '
        << std::to_string(height) << ' ' << face;
    for (unsigned char flag : style_order)
        out << ' ' << ((style & flag) ? '1' : '0');
    return out;
}

std::string FontSet::text() const
{
    std::ostringstream out;
    write(out);
    return out.str();
}

void FontSet::read(std::istream& in)
{
    read_text(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

void FontSet::read_text(std::string_view text)
{
    const std::vector<std::string_view> fields = fields_of(text);
    // Fields 0 to 2 are colour, charset and height, and the last four are the flags. For " 255 1
    // -13 Courier New 1 0 0 0" there are nine fields, and the face is fields 3 to 4.
    long long numbers[7] = {};
    bool whole = fields.size() >= 8;
    if (whole) {
        const std::size_t n = fields.size();
        const std::string_view numeric[7] = {fields[0],     fields[1],     fields[2],    fields[n - 4],
                                             fields[n - 3], fields[n - 2], fields[n - 1]};
        for (int i = 0; i < 7 && whole; ++i)
            whole = parse_number(numeric[i], numbers[i]);
    }
    if (!whole) {
        colour = 0;
        charset = 0;
        style = 0;
        return;
    }
    const std::size_t n = fields.size();
    // The colour keeps the low 32 bits, so a negative written colour such as -1 reads back as
    // 0xFFFFFFFF.
    colour = static_cast<std::uint32_t>(numbers[0]);
    // The cast through unsigned keeps a negative number's bits before masking, so 257 gives 1 and
    // -1 gives 255.
    charset = static_cast<unsigned char>(static_cast<unsigned long long>(numbers[1]) & 0xffu);
    // The height wraps to 32 bits, so 4294967283 becomes -13.
    height = static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(numbers[2])));
    // The face is cut from the original text by pointers, from the start of the fourth field to
    // the end of the fifth from last, so the blanks between its words survive unchanged.
    const char* face_begin = fields[3].data();
    const char* face_end = fields[n - 5].data() + fields[n - 5].size();
    face.assign(face_begin, face_end);
    style = 0;
    for (int i = 0; i < 4; ++i)
        if (numbers[3 + i] != 0)
            style |= style_order[i];
}

} // namespace TD::Lithoscan
