/*
 * Exercises the text helpers of the project format. find_element locates a named element in a
 * string_view and gives its tag text, content and closed state, and after gives the text that
 * follows it. find_attribute reads a quoted value out of a tag text. escape_text, unescape_text
 * and normalise_line_breaks convert text, while read_unsigned, read_signed, read_double and
 * format_double convert numbers. Most tests are tables of inputs that cover truncated elements,
 * unknown or out-of-range character references and numbers that overflow. read_signed and
 * read_double consume the number from the view they are given, so successive calls walk along a
 * list of numbers.
 */
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

#include "project/xml_text.h"

namespace TD::Lithoscan {
namespace {

TEST(FindElement, GivesTagTextAndContent)
{
    // The content runs from just after the start tag's '>' to just before "</Layer>", including
    // the newline. after then yields only what follows the end tag.
    const std::string_view text = "<a><Layer Index=\"5\">\n<Name>m1</Name></Layer>rest";
    const FoundElement layer = find_element(text, "Layer");
    ASSERT_TRUE(layer.found());
    EXPECT_TRUE(layer.closed);
    EXPECT_EQ(layer.tag, "Layer Index=\"5\"");
    EXPECT_EQ(layer.content, "\n<Name>m1</Name>");
    EXPECT_EQ(after(text, layer), "rest");
    // Searching inside the returned content finds the nested element.
    EXPECT_EQ(find_element(layer.content, "Name").content, "m1");
}

TEST(FindElement, NameMustEndAtTheTagName)
{
    // "CellFont" begins with "Cell", so the search must look at the character after the name and
    // skip that element.
    const FoundElement cell = find_element("<CellFont> 1 </CellFont><Cell Name=\"a\">x</Cell>", "Cell");
    EXPECT_EQ(cell.tag, "Cell Name=\"a\"");
    EXPECT_EQ(cell.content, "x");
    // A self-closing tag gets no special treatment: the tag text keeps its trailing slash.
    EXPECT_EQ(find_element("<Tag/>", "Tag").tag, "Tag/");
}

TEST(FindElement, MissingPiecesTable)
{
    struct Case {
        const char* text;
        bool found;
        bool closed;
    };
    // With no '<' or no finished start tag, the element is not found. With a start tag but no
    // complete end tag, it is found but not closed. The empty element is both found and closed.
    for (const Case& c : {Case{"", false, false}, Case{"<Memo", false, false}, Case{"Memo>x</Memo>", false, false},
                          Case{"<Memo>x", true, false}, Case{"<Memo>x</Mem", true, false},
                          Case{"<Memo></Memo>", true, true}}) {
        SCOPED_TRACE(c.text);
        const FoundElement memo = find_element(c.text, "Memo");
        EXPECT_EQ(memo.found(), c.found);
        EXPECT_EQ(memo.closed, c.closed);
        if (!c.closed) {
            // An unclosed element gives empty content, not the rest of the text.
            EXPECT_TRUE(memo.content.empty());
        }
    }
}

TEST(FindElement, LoopMovesOnPastAnElementWithoutEndTag)
{
    // None of the three elements is closed. The loop must still move past each start tag, or it
    // would find the first one again and again.
    const std::string_view text = "<T Name=\"1\"><T Name=\"2\">x<T Name=\"3\">";
    std::string names;
    std::string_view rest = text;
    // The cap of 10 rounds makes a search that never advances end the test instead of hanging it.
    int rounds = 0;
    for (FoundElement t = find_element(rest, "T"); t.found() && rounds < 10; t = find_element(rest, "T"), ++rounds) {
        names += find_attribute(t.tag, "Name");
        // For an unclosed element, after skips only its start tag, so the next search finds the
        // following T.
        rest = after(rest, t);
    }
    EXPECT_EQ(names, "123");
}

TEST(FindAttribute, TakesTheTextBetweenTheNextTwoQuotes)
{
    EXPECT_EQ(find_attribute("File Name=\"a b.gds\"", "Name"), "a b.gds");
    // Blanks around '=' are allowed, because the value is whatever lies between the next two
    // quotes after the name.
    EXPECT_EQ(find_attribute("File Name = \"x\"", "Name"), "x");
    EXPECT_EQ(find_attribute("File Name=\"\"", "Name"), "");
    // An unterminated value gives "", the same result as a missing attribute.
    EXPECT_EQ(find_attribute("File Name=\"open", "Name"), "");
    EXPECT_EQ(find_attribute("File Path=\"x\"", "Name"), "");
    EXPECT_EQ(find_attribute("LithoscanProject Version=\"1.0\"", "Version"), "1.0");
}

TEST(EscapeText, DelimitersAndCarriageReturnsBecomeEntitiesAndComeBack)
{
    const std::string raw = "a<b>&\"c\"\r\nd 'e' \xC3\xA9";
    const std::string escaped = escape_text(raw);
    // Only <, >, &, the double quote and the carriage return become entities. Apostrophes, the
    // newline and the multi-byte UTF-8 bytes pass through unchanged.
    EXPECT_EQ(escaped, "a&lt;b&gt;&amp;&quot;c&quot;&#13;\nd 'e' \xC3\xA9");
    EXPECT_EQ(unescape_text(escaped), raw);
}

TEST(UnescapeText, ReferencesTable)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Decimal and hexadecimal references, with either case of x, become UTF-8, including four-byte
    // sequences. Unknown names, empty numbers, zero, surrogates, values above the Unicode range,
    // references without a closing semicolon and bare ampersands are all left exactly as written.
    for (const Case& c : {Case{"&apos;&#65;&#x42;&#X43;", "'ABC"}, Case{"&#233;", "\xC3\xA9"},
                          Case{"&#x1F600;", "\xF0\x9F\x98\x80"}, Case{"AT&T", "AT&T"}, Case{"&unknown;", "&unknown;"},
                          Case{"&#;&#x;&#0;&#xD800;&#99999999;", "&#;&#x;&#0;&#xD800;&#99999999;"},
                          Case{"&amp", "&amp"}, Case{"&lt;&lt", "<&lt"}, Case{"a & b; c", "a & b; c"}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(unescape_text(c.in), c.out);
    }
}

TEST(NormaliseLineBreaks, FoldsOnlyCrLf)
{
    // Only a CR directly followed by LF is folded. A lone CR stays, and "\n\r\n" becomes two
    // newlines.
    EXPECT_EQ(normalise_line_breaks("a\r\nb\rc\n\r\n"), "a\nb\rc\n\n");
}

TEST(ReadUnsigned, NumbersTable)
{
    struct Case {
        const char* text;
        bool ok;
        std::uint32_t value;
    };
    // Leading whitespace is skipped and reading stops at the first non-digit. A sign is accepted,
    // and "-1" wraps to the largest 32-bit value. Overflow, empty text, a leading letter or a
    // blank after the sign fail and leave the value at 99.
    for (const Case& c : {Case{"42", true, 42}, Case{" \n\t7 trailing", true, 7}, Case{"-1", true, 4294967295u},
                          Case{"4294967295", true, 4294967295u}, Case{"+3", true, 3}, Case{"4294967296", false, 99},
                          Case{"", false, 99}, Case{"x1", false, 99}, Case{"- 1", false, 99}}) {
        SCOPED_TRACE(c.text);
        std::uint32_t value = 99;
        EXPECT_EQ(read_unsigned(c.text, value), c.ok);
        EXPECT_EQ(value, c.value);
    }
}

TEST(ReadSignedAndDouble, ConsumeOneNumberEach)
{
    std::string_view text = " -12 34";
    std::int32_t x = 0, y = 0;
    EXPECT_TRUE(read_signed(text, x));
    EXPECT_TRUE(read_signed(text, y));
    // " -12 34" has been used up by the first two reads, so the third read finds nothing.
    EXPECT_FALSE(read_signed(text, y));
    EXPECT_EQ(x, -12);
    EXPECT_EQ(y, 34);

    std::string_view heights = "0.5 1e-3 x";
    double a = 0, b = 0, c = 7;
    EXPECT_TRUE(read_double(heights, a));
    EXPECT_TRUE(read_double(heights, b));
    // "x" is not a number, so c keeps its earlier 7.
    EXPECT_FALSE(read_double(heights, c));
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(b, 1e-3);
    EXPECT_EQ(c, 7);
}

TEST(FormatDouble, ShortestTextThatReadsBackTheSameValue)
{
    // Integral values are written with no decimal point and no exponent.
    EXPECT_EQ(format_double(0.0), "0");
    EXPECT_EQ(format_double(5.0), "5");
    EXPECT_EQ(format_double(0.1), "0.1");
    for (double v : {0.1, 1.0 / 3.0, -2.5e-7, 123456.789012345, 1e300}) {
        std::string_view text;
        const std::string written = format_double(v);
        text = written;
        double back = 0;
        ASSERT_TRUE(read_double(text, back));
        // The comparison is exact: the text must read back to the very same double, including
        // values such as 1/3 that need many digits.
        EXPECT_EQ(back, v) << written;
    }
}

} // namespace
} // namespace TD::Lithoscan
