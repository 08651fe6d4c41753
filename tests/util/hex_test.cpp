/*
 * Checks to_hex, which writes each byte as two lower-case hex digits, each optionally followed by
 * a blank, and split, which cuts text at every separator and keeps empty pieces.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "util/hex.h"

using TD::util::split;
using TD::util::to_hex;

TEST(ToHex, TwoLowerCaseDigitsPerByteWithOptionalBlanks)
{
    struct Case {
        std::vector<unsigned char> bytes;
        bool blank;
        std::string expected;
    };
    // With blanks on, every byte is followed by one, so a trailing blank remains; no bytes give an
    // empty string either way.
    const Case cases[] = {
        {{0x00, 0xAB, 0x10}, false, "00ab10"},
        {{0x00, 0xAB, 0x10}, true, "00 ab 10 "},
        {{0xFF}, true, "ff "},
        {{0x0F, 0xF0}, false, "0ff0"},
        {{}, false, ""},
        {{}, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_hex(c.bytes, c.blank), c.expected);
}

TEST(Split, KeepsEveryPieceBetweenSeparators)
{
    using Pieces = std::vector<std::string>;
    struct Case {
        std::string text;
        Pieces expected;
    };
    // N separators always give N + 1 pieces, so empty text is one empty piece and ";" is two.
    const Case cases[] = {
        {"a;b;;c", {"a", "b", "", "c"}},
        {"a;", {"a", ""}},
        {";a", {"", "a"}},
        {"", {""}},
        {";", {"", ""}},
        {"one", {"one"}},
        {"/x/y.lsproject;/z.lsproject", {"/x/y.lsproject", "/z.lsproject"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split(c.text, ';'), c.expected) << '"' << c.text << '"';
}

TEST(Split, OtherSeparatorsLeaveSemicolonsAlone)
{
    EXPECT_EQ(split("a;b,c", ','), (std::vector<std::string>{"a;b", "c"}));
}
