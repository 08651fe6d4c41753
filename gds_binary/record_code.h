#pragma once
// The GDSII record code table and the 8-byte real, shared by the binary
// reader and the stream writer so that both speak one format.
#include <cstdint>

namespace TD::Lithoscan {

// Record type << 8 | data type of every record the system knows: the
// reader tests these (any other record matches no rule) and the stream
// writer emits a few of them.
enum class RecordCode : std::uint16_t {
    header = 0x0002,
    bgnlib = 0x0102,
    libname = 0x0206,
    units = 0x0305,
    endlib = 0x0400,
    bgnstr = 0x0502,
    strname = 0x0606,
    endstr = 0x0700,
    boundary = 0x0800,
    path = 0x0900,
    sref = 0x0A00,
    aref = 0x0B00,
    text = 0x0C00,
    layer = 0x0D02,
    datatype = 0x0E02,
    width = 0x0F03,
    xy = 0x1003,
    endel = 0x1100,
    sname = 0x1206,
    colrow = 0x1302,
    node = 0x1500,
    texttype = 0x1602,
    presentation = 0x1701,
    string = 0x1906,
    strans = 0x1A01,
    mag = 0x1B05,
    angle = 0x1C05,
    reflibs = 0x1F06,
    fonts = 0x2006,
    pathtype = 0x2102,
    generations = 0x2202,
    attrtable = 0x2306,
    elflags = 0x2601,
    nodetype = 0x2A02,
    propattr = 0x2B02,
    propvalue = 0x2C06,
    box = 0x2D00,
    boxtype = 0x2E02,
    plex = 0x2F03,
    bgnextn = 0x3003,
    endextn = 0x3103,
    strclass = 0x3401,
    format = 0x3602,
    mask = 0x3706,
    endmasks = 0x3800,
    libdirsize = 0x3902,
    srfname = 0x3A06,
    libsecur = 0x3B02,
};

// The most data bytes a record can carry: a 16-bit length less the 4 header
// bytes. An XY record of 8,191 points (65,528 bytes) fits.
inline constexpr std::uint32_t max_record_data = 65535 - 4;
// The most points of one XY record: 8 bytes each within max_record_data.
inline constexpr std::uint32_t max_xy_points = max_record_data / 8;

// The 8-byte excess-64 real: sign bit, exponent of 16 biased by 64, 56-bit
// mantissa, big-endian; value = sign * mantissa * 2^(4 * exponent - 56). A
// zero mantissa gives 0.0 whatever the other bits.
double decode_real(const unsigned char* p);

} // namespace TD::Lithoscan
