#pragma once
// A small GDSII stream writer of single records, for the tools that generate
// layouts and for test fixtures: it builds a file record by record in memory,
// so that a test states its fixture as readable calls instead of opaque
// bytes. Header-only: the tools link nothing of the test support.
//
// Every record is (record type << 8 | data type, payload); the length field
// is computed unless a test asks for a wrong one on purpose. Integers are
// big-endian, reals the 8-byte excess-64 form. Nothing is validated: a test
// may write any malformed sequence it needs.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TD::Lithoscan::gds {

// Record codes: record type << 8 | data type.
enum Code : std::uint16_t {
    HEADER = 0x0002,
    BGNLIB = 0x0102,
    LIBNAME = 0x0206,
    UNITS = 0x0305,
    ENDLIB = 0x0400,
    BGNSTR = 0x0502,
    STRNAME = 0x0606,
    ENDSTR = 0x0700,
    BOUNDARY = 0x0800,
    PATH = 0x0900,
    SREF = 0x0A00,
    AREF = 0x0B00,
    TEXT = 0x0C00,
    LAYER = 0x0D02,
    DATATYPE = 0x0E02,
    WIDTH = 0x0F03,
    XY = 0x1003,
    ENDEL = 0x1100,
    SNAME = 0x1206,
    COLROW = 0x1302,
    TEXTNODE = 0x1400,
    NODE = 0x1500,
    TEXTTYPE = 0x1602,
    PRESENTATION = 0x1701,
    STRING = 0x1906,
    STRANS = 0x1A01,
    MAG = 0x1B05,
    ANGLE = 0x1C05,
    REFLIBS = 0x1F06,
    FONTS = 0x2006,
    PATHTYPE = 0x2102,
    GENERATIONS = 0x2202,
    ATTRTABLE = 0x2306,
    ELFLAGS = 0x2601,
    NODETYPE = 0x2A02,
    PROPATTR = 0x2B02,
    PROPVALUE = 0x2C06,
    BOX = 0x2D00,
    BOXTYPE = 0x2E02,
    PLEX = 0x2F03,
    BGNEXTN = 0x3003,
    ENDEXTN = 0x3103,
    STRCLASS = 0x3401,
    FORMAT = 0x3602,
    MASK = 0x3706,
    ENDMASKS = 0x3800,
    LIBDIRSIZE = 0x3902,
    SRFNAME = 0x3A06,
    LIBSECUR = 0x3B02,
};

struct Xy {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The optional STRANS group of SREF, AREF and TEXT.
struct Strans {
    std::uint16_t flags = 0;  // 0x8000: reflection about the x axis
    std::optional<double> mag;
    std::optional<double> angle;
};

// The 8-byte excess-64 real: sign bit, 7-bit exponent of 16, 56-bit
// mantissa in [1/16, 1). Zero is all zero bytes.
inline std::string real8(double value)
{
    std::string out(8, '\0');
    if (value == 0.0 || !std::isfinite(value))
        return out;
    bool negative = value < 0;
    long double v = std::fabs(static_cast<long double>(value));
    int exponent = 0;
    while (v >= 1.0L) {
        v /= 16.0L;
        ++exponent;
    }
    while (v < 1.0L / 16.0L) {
        v *= 16.0L;
        --exponent;
    }
    auto mantissa = static_cast<std::uint64_t>(std::llround(std::ldexp(v, 56)));
    if (mantissa >> 56) {  // rounding carried into a new hex digit
        mantissa >>= 4;
        ++exponent;
    }
    out[0] = static_cast<char>((negative ? 0x80 : 0) | ((exponent + 64) & 0x7F));
    for (int i = 7; i >= 1; --i) {
        out[i] = static_cast<char>(mantissa & 0xFF);
        mantissa >>= 8;
    }
    return out;
}

inline std::string int16(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values) {
        auto u = static_cast<std::uint16_t>(v);
        out += static_cast<char>(u >> 8);
        out += static_cast<char>(u & 0xFF);
    }
    return out;
}

inline std::string int32(std::initializer_list<long long> values)
{
    std::string out;
    for (long long v : values) {
        auto u = static_cast<std::uint32_t>(v);
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((u >> shift) & 0xFF);
    }
    return out;
}

inline std::string points(const std::vector<Xy>& xy)
{
    std::string out;
    out.reserve(xy.size() * 8);
    for (const Xy& p : xy)
        out += int32({p.x, p.y});
    return out;
}

class Writer {
public:
    // One record with a computed length field.
    Writer& record(std::uint16_t code, std::string_view payload = {})
    {
        return record_with_length(static_cast<std::uint16_t>(payload.size() + 4), code, payload);
    }

    // One record whose length field says `length`, whatever the payload.
    Writer& record_with_length(std::uint16_t length, std::uint16_t code, std::string_view payload)
    {
        bytes_ += static_cast<char>(length >> 8);
        bytes_ += static_cast<char>(length & 0xFF);
        bytes_ += static_cast<char>(code >> 8);
        bytes_ += static_cast<char>(code & 0xFF);
        bytes_.append(payload);
        return *this;
    }

    Writer& raw(std::string_view data)
    {
        bytes_.append(data);
        return *this;
    }

    Writer& i16(std::uint16_t code, int value) { return record(code, int16({value})); }
    Writer& i32(std::uint16_t code, long long value) { return record(code, int32({value})); }
    Writer& real(std::uint16_t code, double value) { return record(code, real8(value)); }
    // Text records are padded to an even length with a NUL, as writers do.
    Writer& text(std::uint16_t code, std::string_view s)
    {
        std::string payload(s);
        if (payload.size() % 2)
            payload += '\0';
        return record(code, payload);
    }
    Writer& xy(const std::vector<Xy>& xy) { return record(XY, points(xy)); }

    // Library level.
    Writer& header(int version = 600) { return i16(HEADER, version); }
    Writer& bgnlib() { return record(BGNLIB, std::string(24, '\0')); }
    Writer& libname(std::string_view name) { return text(LIBNAME, name); }
    Writer& units(double user = 0.001, double meters = 1e-9)
    {
        return record(UNITS, real8(user) + real8(meters));
    }
    Writer& endlib() { return record(ENDLIB); }
    // HEADER, BGNLIB, LIBNAME, UNITS.
    Writer& begin_library(std::string_view name = "LIB", double user = 0.001, double meters = 1e-9)
    {
        return header().bgnlib().libname(name).units(user, meters);
    }

    // Structure level.
    Writer& bgnstr() { return record(BGNSTR, std::string(24, '\0')); }
    Writer& strname(std::string_view name) { return text(STRNAME, name); }
    Writer& begin_structure(std::string_view name) { return bgnstr().strname(name); }
    Writer& endstr() { return record(ENDSTR); }
    Writer& endel() { return record(ENDEL); }

    // Elements, each complete with its ENDEL.
    Writer& boundary(int layer, int datatype, const std::vector<Xy>& xy)
    {
        return record(BOUNDARY).i16(LAYER, layer).i16(DATATYPE, datatype).xy_and_end(xy);
    }
    // A closed five-point axis-parallel boundary.
    Writer& rectangle(int layer, int datatype, int x0, int y0, int x1, int y1)
    {
        return boundary(layer, datatype, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
    }
    Writer& path(int layer, int datatype, std::optional<int> pathtype, std::optional<int> width,
                 const std::vector<Xy>& xy, std::optional<int> bgnextn = {}, std::optional<int> endextn = {})
    {
        record(PATH).i16(LAYER, layer).i16(DATATYPE, datatype);
        if (pathtype)
            i16(PATHTYPE, *pathtype);
        if (width)
            i32(WIDTH, *width);
        if (bgnextn)
            i32(BGNEXTN, *bgnextn);
        if (endextn)
            i32(ENDEXTN, *endextn);
        return xy_and_end(xy);
    }
    Writer& strans(const Strans& s)
    {
        i16(STRANS, s.flags);
        if (s.mag)
            real(MAG, *s.mag);
        if (s.angle)
            real(ANGLE, *s.angle);
        return *this;
    }
    Writer& sref(std::string_view name, Xy at, std::optional<Strans> s = {})
    {
        record(SREF).text(SNAME, name);
        if (s)
            strans(*s);
        return xy_and_end({at});
    }
    Writer& aref(std::string_view name, int columns, int rows, Xy p0, Xy p1, Xy p2, std::optional<Strans> s = {})
    {
        record(AREF).text(SNAME, name);
        if (s)
            strans(*s);
        record(COLROW, int16({columns, rows}));
        return xy_and_end({p0, p1, p2});
    }
    Writer& text_element(int layer, int texttype, Xy at, std::string_view s, std::optional<Strans> st = {})
    {
        record(TEXT).i16(LAYER, layer).i16(TEXTTYPE, texttype);
        if (st)
            strans(*st);
        xy({at});
        return text(STRING, s).endel();
    }
    Writer& property(int attribute, std::string_view value) { return i16(PROPATTR, attribute).text(PROPVALUE, value); }

    const std::string& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    Writer& xy_and_end(const std::vector<Xy>& points_) { return xy(points_).endel(); }

    std::string bytes_;
};

} // namespace TD::Lithoscan::gds
