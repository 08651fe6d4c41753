/*
 * Checks the helpers that turn platform string types into std::string and AnsiString.
 * to_std_string gives UTF-8 bytes, and gives "" for a null or empty string. append_ansi_string
 * returns its target, so calls chain, and it copies embedded NUL bytes. char_to_string makes a
 * one-character AnsiString, except that '\0' gives an empty one.
 */
#include <gtest/gtest.h>
#include <string>

#include "util/string_helpers.h"

using namespace TD::util;
using TD::platform::AnsiString;
using TD::platform::UnicodeString;

TEST(StringHelpers, ToStdStringGivesUtf8)
{
    EXPECT_EQ(to_std_string(UnicodeString()), "");
    EXPECT_EQ(to_std_string(UnicodeString("")), "");
    EXPECT_EQ(to_std_string(UnicodeString("chip.gds")), "chip.gds");
    EXPECT_EQ(to_std_string(QString::fromUtf8("Maß µm")), "Maß µm");
}

TEST(StringHelpers, AppendAnsiStringChainsAndKeepsEveryByte)
{
    std::string text = "a";
    EXPECT_EQ(&append_ansi_string(append_ansi_string(text, AnsiString("bc")), AnsiString()), &text);
    EXPECT_EQ(text, "abc");
    // The explicit length 3 makes the AnsiString hold the NUL between x and y.
    append_ansi_string(text, AnsiString("x\0y", 3));
    EXPECT_EQ(text, std::string("abcx\0y", 6));
}

TEST(StringHelpers, CharToStringHoldsTheOneCharacter)
{
    EXPECT_EQ(char_to_string('A'), AnsiString("A"));
    EXPECT_EQ(char_to_string(';'), AnsiString(";"));
    EXPECT_EQ(char_to_string('\xe9'), AnsiString("\xe9"));
    EXPECT_TRUE(char_to_string('\0').isEmpty());
}
