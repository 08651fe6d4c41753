#include "gds_binary/quick_elements.h"

#include <cstdint>

#include "gds_binary/boundary_rule.h"
#include "gds_binary/path_rule.h"
#include "gds_binary/placement_rules.h"
#include "gds_binary/text_rule.h"
#include "gds_binary/xy_rule.h"
#include "model/cellview.h"

namespace TD::Lithoscan {

namespace {

// The records of one element, read in place from the file's window.
class RecordCursor {
public:
    RecordCursor(GdsIterator first, GdsIterator last)
        : file(*first.imp()), start(first), pos(first.position()), end(last.position())
    {
    }

    // The data of the record at the cursor when it has this code and a
    // length field of 4 + `size` (a variable record: at least 4, its data
    // count going to `size`), lies before the end and is held whole by the
    // window; the cursor then moves past it. Null, the cursor unmoved,
    // otherwise.
    const unsigned char* fixed(RecordCode code, std::uint32_t size)
    {
        const unsigned char* record = head(code);
        if (!record || record_detail::length_field(record) != size + 4)
            return nullptr;
        return take(size);
    }
    const unsigned char* variable(RecordCode code, std::uint32_t& size)
    {
        const unsigned char* record = head(code);
        if (!record || record_detail::length_field(record) < 4)
            return nullptr;
        size = record_detail::length_field(record) - 4;
        return take(size);
    }

    GdsIterator stop() const { return start + (pos - start.position()); }

private:
    const unsigned char* head(RecordCode code) const
    {
        if (end - pos < 4)
            return nullptr;
        const unsigned char* record = file.window_span(pos, 4);
        return record && record_detail::code_matches(code, record) ? record : nullptr;
    }
    const unsigned char* take(std::uint32_t size)
    {
        const std::int64_t length = std::int64_t{size} + 4;
        if (end - pos < length)
            return nullptr;
        const unsigned char* record = file.window_span(pos, static_cast<std::uint32_t>(length));
        if (!record)
            return nullptr;
        pos += length;
        return record + 4;
    }

    util::File64::File64Imp& file;
    GdsIterator start;
    std::int64_t pos;
    std::int64_t end;
};

// [ELFLAGS] [PLEX] after an element's head, both dropped.
void skip_flags(RecordCursor& c)
{
    c.fixed(RecordCode::elflags, 2);
    c.fixed(RecordCode::plex, 4);
}

bool read_short(RecordCursor& c, RecordCode code, int& target)
{
    const unsigned char* data = c.fixed(code, 2);
    if (data)
        target = decode_int16(data);
    return data;
}

bool read_int(RecordCursor& c, RecordCode code, int& target)
{
    const unsigned char* data = c.fixed(code, 4);
    if (data)
        target = decode_int32(data);
    return data;
}

bool read_real(RecordCursor& c, RecordCode code, double& target)
{
    const unsigned char* data = c.fixed(code, 8);
    if (data)
        target = decode_real(data);
    return data;
}

// The element's end: PROPATTR PROPVALUE pairs, dropped, then ENDEL.
bool read_properties_and_end(RecordCursor& c)
{
    std::uint32_t size = 0;
    while (!c.fixed(RecordCode::endel, 0))
        if (!c.fixed(RecordCode::propattr, 2) || !c.variable(RecordCode::propvalue, size))
            return false;
    return true;
}

// XY of whole points (the grammar throws on a broken last point), at least
// `min_points` of them, then the element's end.
bool read_xy_and_end(RecordCursor& c, XyShape& xy, std::uint32_t min_points)
{
    std::uint32_t size = 0;
    const unsigned char* data = c.variable(RecordCode::xy, size);
    if (!data || size % 8 != 0 || size / 8 < min_points || !read_properties_and_end(c))
        return false;
    fill_xy(data, size, xy);
    return true;
}

// BOUNDARY [ELFLAGS] [PLEX] LAYER DATATYPE XY end, stored. The common
// closed box of five points goes to the cell straight from the record's
// bytes, as fill_xy and store_boundary would take it; any other XY record
// through them. Sets every value it uses, so needs no reset.
bool read_boundary(RecordCursor& c, Cell& cell, ElementValues& v)
{
    skip_flags(c);
    if (!read_short(c, RecordCode::layer, v.layer) || !read_short(c, RecordCode::datatype, v.datatype))
        return false;
    std::uint32_t size = 0;
    const unsigned char* data = c.variable(RecordCode::xy, size);
    if (!data || size % 8 != 0 || !read_properties_and_end(c))
        return false;
    util::Polygon<int, 4> box;
    if (closed_box(data, size, box)) {
        store_box(cell, layer_key(v.layer, v.datatype), box);
        return true;
    }
    fill_xy(data, size, v.xy);
    store_boundary(cell, v);
    return true;
}

// PATH [ELFLAGS] [PLEX] LAYER DATATYPE [PATHTYPE] [WIDTH] [BGNEXTN]
// [ENDEXTN] XY end.
bool read_path(RecordCursor& c, ElementValues& v)
{
    skip_flags(c);
    if (!read_short(c, RecordCode::layer, v.layer) || !read_short(c, RecordCode::datatype, v.datatype))
        return false;
    read_short(c, RecordCode::pathtype, v.pathtype);
    read_int(c, RecordCode::width, v.width);
    read_int(c, RecordCode::bgnextn, v.bgnextn);
    read_int(c, RecordCode::endextn, v.endextn);
    return read_xy_and_end(c, v.xy, 0);
}

// SREF [ELFLAGS] [PLEX] SNAME [STRANS [MAG] [ANGLE]] XY end, with at
// least one point (the grammar refuses an SREF without).
bool read_sref(RecordCursor& c, ElementValues& v)
{
    skip_flags(c);
    std::uint32_t size = 0;
    const unsigned char* name = c.variable(RecordCode::sname, size);
    if (!name)
        return false;
    if (const unsigned char* flags = c.fixed(RecordCode::strans, 2)) {
        v.strans.set_flags(decode_uint16(flags));
        read_real(c, RecordCode::mag, v.strans.magnification);
        read_real(c, RecordCode::angle, v.strans.angle);
        v.strans.present = true;
    }
    if (!read_xy_and_end(c, v.xy, 1))
        return false;
    assign_record_text(v.name, name, size);
    return true;
}

// TEXT [ELFLAGS] [PLEX] LAYER TEXTTYPE [PRESENTATION] [PATHTYPE] [WIDTH]
// [STRANS [MAG] [ANGLE]] XY STRING end, the regular order, with at least
// one point; the dropped records only checked.
bool read_text(RecordCursor& c, ElementValues& v)
{
    skip_flags(c);
    if (!read_short(c, RecordCode::layer, v.layer) || !read_short(c, RecordCode::texttype, v.dropped))
        return false;
    c.fixed(RecordCode::presentation, 2);
    c.fixed(RecordCode::pathtype, 2);
    c.fixed(RecordCode::width, 4);
    if (c.fixed(RecordCode::strans, 2)) {
        c.fixed(RecordCode::mag, 8);
        c.fixed(RecordCode::angle, 8);
    }
    std::uint32_t xy_size = 0;
    const unsigned char* xy = c.variable(RecordCode::xy, xy_size);
    if (!xy || xy_size % 8 != 0 || xy_size < 8)
        return false;
    std::uint32_t text_size = 0;
    const unsigned char* text = c.variable(RecordCode::string, text_size);
    if (!text || !read_properties_and_end(c))
        return false;
    fill_xy(xy, xy_size, v.text.position);
    assign_record_text(v.text.text, text, text_size);
    return true;
}

} // namespace

GdsMatch read_quick_element(ReadState& state, GdsIterator first, GdsIterator last)
{
    RecordCursor c(first, last);
    ElementValues& v = state.values;
    if (c.fixed(RecordCode::boundary, 0)) {
        if (!read_boundary(c, state.cell_view->cell, v))
            return {false, first};
    } else if (c.fixed(RecordCode::path, 0)) {
        v.reset();
        if (!read_path(c, v))
            return {false, first};
        store_path(*state.cell_view, v);
    } else if (c.fixed(RecordCode::sref, 0)) {
        v.reset();
        if (!read_sref(c, v) || !store_sref(*state.cell_view, v))
            return {false, first};
    } else if (c.fixed(RecordCode::text, 0)) {
        v.reset();
        if (!read_text(c, v) || !store_text(*state.cell_view, v, false))
            return {false, first};
    } else {
        return {false, first};
    }
    return {true, c.stop()};
}

} // namespace TD::Lithoscan
