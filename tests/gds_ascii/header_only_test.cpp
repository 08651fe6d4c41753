/*
 * Feeds text ranges to match_header and checks whether each is taken as the start of an ASCII GDS
 * library. The cases fix the order VERSION, LIBRARY with its date pair, an optional run of
 * records, the library name, and UNITS with two positive values. They also show what spacing,
 * letter case and truncation do to the verdict. A last test shows that the verdict comes only from
 * the bytes inside the range.
 */
#include <gtest/gtest.h>
#include <string>

#include "gds_ascii/header_only.h"

namespace TD::GdsAsc {
namespace {

bool header(const std::string& text)
{
    // The end pointer bounds the range, so a byte such as an embedded zero is read as data rather
    // than ending the text.
    return match_header(text.data(), text.data() + text.size());
}

// Carries no library name. Each case appends its own, or leaves it out to test a missing name.
const std::string kLibrary = "LIBRARY [2011/8/3 9:05:07, 2011/8/3 9:05:07]";
const std::string kUnits = "UNITS 0.001 1e-09\n";

struct HeaderCase {
    const char* name;
    std::string text;
    bool recognised;
};

class MatchHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(MatchHeader, Verdict)
{
    // Streaming the text makes a failing case print the input it was given.
    EXPECT_EQ(header(GetParam().text), GetParam().recognised) << GetParam().text;
}

// Every optional record once, in the order the matcher needs. LIBDIRSIZE, SRFNAME and LIBSECUR
// come before the name DEMOLIB. Then come REFLIBS, FONTS, ATTRTABLE, GENERATIONS and FORMAT with
// its MASK list, and UNITS last.
std::string full_header()
{
    return "VERSION 600\n" + kLibrary +
           "\nLIBDIRSIZE 32\nSRFNAME rules.srf\nLIBSECUR 1 -2 3\nDEMOLIB\nREFLIBS cells_a cells_b\n"
           "FONTS f0 f1 f2 f3\nATTRTABLE attrs.tbl\nGENERATIONS 3\nFORMAT 1\nMASK m1\nMASK m2\nENDMASK\n" +
           kUnits;
}

// Read together, the cases show that truncated input fails until a nonzero first digit of the
// second unit has been seen. They also show that zero or negative units, a lower-case keyword or a
// leading byte order mark are refused.
INSTANTIATE_TEST_SUITE_P(
    Headers, MatchHeader,
    ::testing::Values(
        HeaderCase{"ExporterHeader",
                   "VERSION 600\n" + kLibrary + " MYLIB\n" + kUnits + "\nSTRUCT [2011/8/15 9:05:03, x", true},
        HeaderCase{"EveryOptionalRecordInOrder", full_header(), true},
        HeaderCase{"BlanksBeforeVersion", " \t\r\n\nVERSION 600\n" + kLibrary + " L\n" + kUnits, true},
        HeaderCase{"VersionTouchingItsNumber", "VERSION600 " + kLibrary + " L " + kUnits, true},
        HeaderCase{"NameOnTheNextLine", "VERSION 600\n" + kLibrary + "\nL\n" + kUnits, true},
        HeaderCase{"ByteOrderMark", "\xEF\xBB\xBFVERSION 600\n" + kLibrary + " L\n" + kUnits, false},
        HeaderCase{"LowerCaseKeyword", "version 600\n" + kLibrary + " L\n" + kUnits, false},
        HeaderCase{"VersionZero", "VERSION 0\n" + kLibrary + " L\n" + kUnits, false},
        HeaderCase{"FirstUnitZero", "VERSION 5\n" + kLibrary + " L\nUNITS 0 1e-09\n", false},
        HeaderCase{"SecondUnitZero", "VERSION 5\n" + kLibrary + " L\nUNITS 0.001 0.0\n", false},
        HeaderCase{"NegativeUnit", "VERSION 5\n" + kLibrary + " L\nUNITS -0.001 1e-09\n", false},
        // "UNITS" becomes the name and the first value stands where UNITS is
        // expected.
        HeaderCase{"NameMissing", "VERSION 600\n" + kLibrary + "\n" + kUnits, false},
        HeaderCase{"LibdirsizeAfterName", "VERSION 600\n" + kLibrary + " L\nLIBDIRSIZE 3\n" + kUnits, false},
        HeaderCase{"GenerationsBeforeReflibs",
                   "VERSION 600\n" + kLibrary + " L\nGENERATIONS 3\nREFLIBS a\n" + kUnits, false},
        HeaderCase{"FormatWithoutMasks", "VERSION 600\n" + kLibrary + " L\nFORMAT 1\n" + kUnits, true},
        HeaderCase{"FormatWithMasks",
                   "VERSION 600\n" + kLibrary + " L\nFORMAT 1 MASK a MASK b ENDMASK\n" + kUnits, true},
        HeaderCase{"FormatEndmaskWithoutMask", "VERSION 600\n" + kLibrary + " L\nFORMAT 1 ENDMASK\n" + kUnits,
                   false},
        HeaderCase{"EndmasksLeavesItsS",
                   "VERSION 600\n" + kLibrary + " L\nFORMAT 1 MASK a ENDMASKS\n" + kUnits, false},
        HeaderCase{"ReflibsWithTwoSpaces", "VERSION 600\n" + kLibrary + " L\nREFLIBS a  b\n" + kUnits, false},
        HeaderCase{"LibsecurWithTwoSpacesBeforeASign",
                   "VERSION 600\n" + kLibrary + "\nLIBSECUR 1  -2\nL\n" + kUnits, true},
        // An unsigned number takes no blanks: the 2 is left over and read as
        // the library name, and "L" stands where UNITS is expected.
        HeaderCase{"LibsecurWithTwoSpacesBeforeAnUnsignedNumber",
                   "VERSION 600\n" + kLibrary + "\nLIBSECUR 1  2\nL\n" + kUnits, false},
        HeaderCase{"FontsTakingTheUnitsLine", "VERSION 600\n" + kLibrary + " L\nFONTS\n" + kUnits, false},
        HeaderCase{"OneByteName", "VERSION 600\n" + kLibrary + " x\n" + kUnits, true},
        HeaderCase{"NameOfHighAndZeroBytes",
                   "VERSION 600\n" + kLibrary + " " + std::string("\x80\xff\0a", 4) + "\n" + kUnits, true},
        HeaderCase{"NameWithABlank", "VERSION 600\n" + kLibrary + " MY LIB\n" + kUnits, false},
        // The end of the range: the header is decided by the first digit of
        // the second unit.
        HeaderCase{"EndsInsideUnitsKeyword", "VERSION 600\n" + kLibrary + " L\nUNI", false},
        HeaderCase{"EndsAfterFirstUnit", "VERSION 600\n" + kLibrary + " L\nUNITS 0.001", false},
        HeaderCase{"EndsAfterFirstDigitOfSecondUnit", "VERSION 600\n" + kLibrary + " L\nUNITS 0.001 1", true},
        HeaderCase{"EndsAfterZeroDigitOfSecondUnit", "VERSION 600\n" + kLibrary + " L\nUNITS 0.001 0", false},
        HeaderCase{"Empty", "", false}),
    [](const ::testing::TestParamInfo<HeaderCase>& case_info) { return std::string(case_info.param.name); });

TEST(MatchHeader, ReadsNoByteOutsideItsRange)
{
    // The range stops before the second unit; the bytes after it would
    // complete the header.
    const std::string text = "VERSION 600\n" + kLibrary + " L\nUNITS 0.001 1e-09\n";
    // cut is the offset of the second unit's first digit. The range ending there must fail, while
    // one byte more is enough to succeed.
    const std::size_t cut = text.find("1e-09");
    EXPECT_FALSE(match_header(text.data(), text.data() + cut));
    EXPECT_TRUE(match_header(text.data(), text.data() + cut + 1));
}

} // namespace
} // namespace TD::GdsAsc
