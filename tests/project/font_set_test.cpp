/*
 * Checks FontSet, a value made of colour, charset, style flags, height and face, against its text
 * form and the platform TFont. The text form is a leading blank, then colour, charset, height and
 * face, then four flags for bold, italic, underline and strike-out. A face may hold blanks and
 * digits, and it is expected to come back whole. read_font runs read on a chosen starting font, so
 * the tests can see which fields bad input leaves alone. Construction from a TFont and
 * apply_to_font move the same five fields in opposite directions.
 */
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "platform/gui/recording_canvas.h"
#include "project/font_set.h"

namespace TD::Lithoscan {
namespace {

// Takes the starting font by value, so the caller's font is untouched and the result shows exactly
// what read changed.
FontSet read_font(const std::string& text, FontSet font = FontSet())
{
    std::istringstream in(text);
    font.read(in);
    return font;
}

TEST(FontSet, DefaultIsBlackArialTenOnTheDefaultCharset)
{
    const FontSet font;
    EXPECT_EQ(font.colour, 0u);
    EXPECT_EQ(font.charset, 1);
    EXPECT_EQ(font.style, 0);
    EXPECT_EQ(font.height, 10);
    EXPECT_EQ(font.face, "Arial");
    EXPECT_EQ(FontSet(0, 1, 10, "Arial"), font);
}

struct TextCase {
    const char* name;
    FontSet font;
    const char* text;
};

// Returns a copy with its style flags replaced, since the constructor shown takes no style.
FontSet styled(FontSet font, unsigned char style)
{
    font.style = style;
    return font;
}

class FontSetText : public ::testing::TestWithParam<TextCase> {};

TEST_P(FontSetText, WritesTheTextFormAndReadsItBack)
{
    const TextCase& c = GetParam();
    std::ostringstream out;
    c.font.write(out);
    EXPECT_EQ(out.str(), c.text);
    EXPECT_EQ(c.font.text(), c.text);
    // Read into a font whose every field differs, so nothing is left over.
    const FontSet read = read_font(c.text, styled(FontSet(77, 9, 99, "Other"), fsItalic));
    EXPECT_EQ(read, c.font);
}

// The colour is written as a signed 32-bit number: 0xFF000005 is 4278190085, and 4278190085 −
// 4294967296 gives the −16777211 in the text.
INSTANTIATE_TEST_SUITE_P(
    Fonts, FontSetText,
    ::testing::Values(
        TextCase{"Default", FontSet(), " 0 1 10 Arial 0 0 0 0"},
        TextCase{"ThreeWordFaceBoldUnderline", styled(FontSet(16711680, 0, -11, "MS Sans Serif"), fsBold | fsUnderline),
                 " 16711680 0 -11 MS Sans Serif 1 0 1 0"},
        TextCase{"SystemColourIsNegative", FontSet(0xFF000005u, 255, 12, "Courier"), " -16777211 255 12 Courier 0 0 0 0"},
        TextCase{"AllFlags", styled(FontSet(1, 2, 3, "X"), fsBold | fsItalic | fsUnderline | fsStrikeOut),
                 " 1 2 3 X 1 1 1 1"},
        TextCase{"InnerBlankRunKept", styled(FontSet(0, 1, 10, "A  B"), fsStrikeOut), " 0 1 10 A  B 0 0 0 1"},
        TextCase{"FaceOfDigits", FontSet(0, 1, 10, "1 2"), " 0 1 10 1 2 0 0 0 0"}),
    [](const ::testing::TestParamInfo<TextCase>& case_info) { return std::string(case_info.param.name); });

TEST(FontSetRead, FieldsMaySitInAnyRunOfWhiteSpace)
{
    // Tabs, line breaks and runs of blanks all separate fields; blanks inside the face are kept.
    const FontSet font = read_font("\t255\n 0   -8 \r\n Times New Roman\t0 1 0 0 ");
    EXPECT_EQ(font, styled(FontSet(255, 0, -8, "Times New Roman"), fsItalic));
}

TEST(FontSetRead, AnyNonZeroFlagSetsItsStyle)
{
    // Any non-zero flag counts as set: here 2 sets bold and −1 sets underline.
    EXPECT_EQ(read_font(" 0 1 10 Arial 2 0 -1 0").style, fsBold | fsUnderline);
}

TEST(FontSetRead, CharsetKeepsItsLowEightBits)
{
    // Only the low eight bits are kept: 256 becomes 0, and 300 = 256 + 44 becomes 44.
    EXPECT_EQ(read_font(" 0 256 10 Arial 0 0 0 0").charset, 0);
    EXPECT_EQ(read_font(" 0 300 10 Arial 0 0 0 0").charset, 44);
}

TEST(FontSetRead, EmptyOrMalformedTextClearsColourCharsetAndStyleOnly)
{
    const FontSet before = styled(FontSet(123, 7, -20, "Courier"), fsBold);
    // The cases are empty text, blanks only, a missing last flag, a non-numeric colour and a
    // non-numeric last flag. Each is expected to zero colour, charset and style while height and
    // face keep their earlier values.
    for (const char* text : {"", "   ", " 1 2 3 Arial 0 0 0", " x 1 10 Arial 0 0 0 0", " 0 1 10 Arial 0 0 0 y"}) {
        SCOPED_TRACE(text);
        const FontSet read = read_font(text, before);
        EXPECT_EQ(read.colour, 0u);
        EXPECT_EQ(read.charset, 0);
        EXPECT_EQ(read.style, 0);
        EXPECT_EQ(read.height, -20);
        EXPECT_EQ(read.face, "Courier");
    }
}

TEST(FontSetEquality, EveryFieldCounts)
{
    // Each inequality below changes a single field: style, the letter case of the face, colour,
    // charset and height.
    const FontSet base = styled(FontSet(5, 1, 10, "Arial"), fsBold);
    EXPECT_EQ(base, styled(FontSet(5, 1, 10, "Arial"), fsBold));
    EXPECT_NE(base, styled(FontSet(5, 1, 10, "Arial"), fsItalic));
    EXPECT_NE(base, styled(FontSet(5, 1, 10, "arial"), fsBold));
    EXPECT_NE(base, styled(FontSet(6, 1, 10, "Arial"), fsBold));
    EXPECT_NE(base, styled(FontSet(5, 0, 10, "Arial"), fsBold));
    EXPECT_NE(base, styled(FontSet(5, 1, -10, "Arial"), fsBold));
}

// Sets PixelsPerInch, which FontSet does not carry, so the apply test can confirm that this field
// is left alone.
platform::TFont widget_font()
{
    platform::TFont font;
    font.Color = 0xFF00000Fu;
    font.Height = -13;
    font.Name = "DejaVu Sans Mono";
    font.Style = platform::fsItalic | platform::fsStrikeOut;
    font.Charset = 204;
    font.PixelsPerInch = 120;
    return font;
}

TEST(FontSetWidgetFont, TakesColourCharsetStyleHeightAndFace)
{
    platform::TFont font = widget_font();
    const FontSet set(&font);
    EXPECT_EQ(set, styled(FontSet(0xFF00000Fu, 204, -13, "DejaVu Sans Mono"), fsItalic | fsStrikeOut));
}

TEST(FontSetWidgetFont, ApplyingSetsTheFiveFieldsAndNothingElse)
{
    const FontSet set = styled(FontSet(0x00FF00u, 0, 20, "Liberation Serif"), fsBold);
    platform::TFont font = widget_font();
    set.apply_to_font(&font);
    EXPECT_EQ(font.Color, 0x00FF00u);
    EXPECT_EQ(font.Style, static_cast<platform::TFontStyles>(platform::fsBold));
    EXPECT_EQ(font.Charset, 0);
    EXPECT_EQ(font.Height, 20);
    EXPECT_EQ(font.Name, "Liberation Serif");
    EXPECT_EQ(font.PixelsPerInch, 120);
    // Reading the font back gives the same FontSet, so the five fields round-trip.
    EXPECT_EQ(FontSet(&font), set);
}

TEST(FontSetWidgetFont, CanvasGetsWhatApplyToFontSets)
{
    const FontSet set = styled(FontSet(0x123456u, 2, -9, "Arial Narrow"), fsUnderline);
    platform::RecordingCanvas canvas;
    // The expectation starts from the canvas's own font, so fields that apply_to_font leaves alone
    // must also match on the canvas.
    platform::TFont expected = canvas.Font;
    set.apply_to_font(&expected);
    set.apply_to_canvas(&canvas);
    EXPECT_EQ(canvas.Font, expected);
}

} // namespace
} // namespace TD::Lithoscan
