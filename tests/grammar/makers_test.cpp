/*
 * Tests the make_* builders by composing leaf and number rules into keyword, list, attribute and
 * positional-number grammars, then running each over a char-pointer range. Three helpers build the
 * shared compositions: a keyword with blanks on both sides, a space-separated signed-int list and
 * an EF attribute. The parameterized tables give the text, the values collected and the stop.
 * Values arrive through pointers to caller-owned vectors and variables, which have to outlive the
 * rule; the tests read them after the parse.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "grammar/makers.h"
#include "tests/support/case_names.h"

namespace TD::util {
namespace {

// Runs a rule over the whole of `text`; the stop as an offset into it.
template <class Rule>
std::pair<bool, std::ptrdiff_t> run(const Rule& rule, const std::string& text)
{
    // The stop is the pointer difference from the start of the text, so a failing rule reports how
    // far it got.
    const char* first = text.data();
    const Match<const char*> m = rule.parse(first, first + text.size());
    return {m.matched, m.stop - first};
}

auto keyword_blank(const char* keyword)
{
    // The space rule comes before and after the keyword. That is why " SRFNAME \n" is accepted,
    // and why a list keyword continues onto the next line.
    return make_keyword_blank(make_keyword(space_rule, keyword), space_rule);
}

// The LIBSECUR list: numbers parted by one space, collected into `*numbers`
// through `*value`.
auto libsecur_list(std::vector<int>* numbers, int* value)
{
    // Each signed int is parsed into *value, then the copy action appends it to *numbers. The
    // separator is ' ', the minimum count is 0 and there is no maximum.
    return make_int_list(make_collect_int(make_signed<int>(value, &blank_set), make_copy_action(numbers, value)),
                         ' ', 0, no_maximum);
}

// EF = a signed 16-bit value into `*value`.
auto ef_attribute(short* value)
{
    // The attribute reads the keyword with blanks after it, then '=', then any blanks, then a
    // signed short. EF=65540 wraps to 4, which is 65540 minus 65536.
    return make_attribute_short(
        make_attribute_equals_blank(make_attribute_equals(keyword_blank("EF"), "="), space_rule),
        make_signed<short>(value, &blank_set));
}

TEST(OptionalChar, TakesTheCharacterOnlyWhenItIsThere)
{
    // The optional char matches in every case; only its length changes.
    const auto zero = make_optional_char(CharRule('0'));
    EXPECT_EQ(run(zero, "05"), std::make_pair(true, std::ptrdiff_t{1}));
    EXPECT_EQ(run(zero, "5"), std::make_pair(true, std::ptrdiff_t{0}));
    EXPECT_EQ(run(zero, ""), std::make_pair(true, std::ptrdiff_t{0}));
}

struct IntListCase {
    const char* text;
    std::vector<int> collected;
    std::ptrdiff_t stop;
};

class IntList : public ::testing::TestWithParam<IntListCase> {};

TEST_P(IntList, CollectsNumbersPartedByOneSpace)
{
    std::vector<int> numbers;
    int value = 0;
    // The list holds pointers to numbers and value, both fresh for each parameter.
    const auto list = libsecur_list(&numbers, &value);
    const auto [matched, stop] = run(list, GetParam().text);
    // Every row must match, even "x" and "": with a minimum of 0, an empty list is a match.
    EXPECT_TRUE(matched);
    EXPECT_EQ(numbers, GetParam().collected);
    EXPECT_EQ(stop, GetParam().stop);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, IntList,
    ::testing::Values(IntListCase{"1 -2 3", {1, -2, 3}, 6},
                      // Blanks after the separating space belong to a signed
                      // number, line breaks included.
                      IntListCase{"1  -2", {1, -2}, 5}, IntListCase{"1 \n-2", {1, -2}, 5},
                      // An unsigned number takes no blanks: the list ends after
                      // the separator.
                      IntListCase{"1  2", {1}, 2},
                      // A line break directly after a number ends the list.
                      IntListCase{"1\n2", {1}, 1}, IntListCase{"x", {}, 0}, IntListCase{"", {}, 0}),
                         TD::test::CaseName());

struct WordListCase {
    const char* text;
    std::vector<std::string> collected;
    std::ptrdiff_t stop;
};

class WordList : public ::testing::TestWithParam<WordListCase> {};

TEST_P(WordList, CollectsWordsPartedByExactlyOneSpace)
{
    std::vector<std::string> words;
    // The word list uses the same ' ' separator and counts as the int list, with each word pushed
    // back into words.
    const auto list =
        make_word_list(make_collect_word(WordRule{}, make_push_back_action(&words)), ' ', 0, no_maximum);
    const auto [matched, stop] = run(list, GetParam().text);
    EXPECT_TRUE(matched);
    EXPECT_EQ(words, GetParam().collected);
    EXPECT_EQ(stop, GetParam().stop);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, WordList,
    ::testing::Values(WordListCase{"cells_a cells_b", {"cells_a", "cells_b"}, 15},
                      // The first of two spaces is taken as a separator.
                      WordListCase{"a  b", {"a"}, 2},
                      // A TAB or line end after a word ends the list.
                      WordListCase{"a\tb", {"a"}, 1}, WordListCase{"a\r\nb", {"a"}, 1},
                      // Only blanks end a word.
                      WordListCase{"a;\"x b(", {"a;\"x", "b("}, 7}, WordListCase{"", {}, 0}),
                         TD::test::CaseName());

TEST(KeywordLists, TakeTheirFirstEntryAcrossLineEnds)
{
    std::vector<int> numbers;
    int value = 0;
    const auto libsecur = make_keyword_int_list(keyword_blank("LIBSECUR"), libsecur_list(&numbers, &value));
    EXPECT_EQ(run(libsecur, "LIBSECUR\n7 8\nX"), std::make_pair(true, std::ptrdiff_t{12}));
    EXPECT_EQ(numbers, (std::vector<int>{7, 8}));

    std::vector<std::string> fonts;
    const auto font_list = make_keyword_word_list(
        keyword_blank("FONTS"),
        make_word_list(make_collect_word(WordRule{}, make_push_back_action(&fonts)), ' ', 0, no_maximum));
    // FONTS is 5 bytes, plus the newline, plus the 17-byte word run, which gives a stop of 23
    // before the final '\n'.
    EXPECT_EQ(run(font_list, "FONTS\nUNITS 0.001 1e-09\n"), std::make_pair(true, std::ptrdiff_t{23}));
    EXPECT_EQ(fonts, (std::vector<std::string>{"UNITS", "0.001", "1e-09"}));

    // With nothing after it, a list keyword matches alone.
    fonts.clear();
    EXPECT_EQ(run(font_list, "FONTS"), std::make_pair(true, std::ptrdiff_t{5}));
    EXPECT_TRUE(fonts.empty());
}

TEST(KeywordWord, ReadsOneWordAfterTheKeyword)
{
    std::string name;
    const auto srfname = make_keyword_word(keyword_blank("SRFNAME"), make_word_to_string(WordRule{}, &name));
    // Tracing the stop: 1 leading blank plus 7 bytes of SRFNAME plus " \n " (3) plus "rules.srf"
    // (9) gives 20. The word stops at the space before "next".
    EXPECT_EQ(run(srfname, " SRFNAME \n rules.srf next"), std::make_pair(true, std::ptrdiff_t{20}));
    EXPECT_EQ(name, "rules.srf");
    // The keyword alone fails, because a word has to follow it.
    EXPECT_FALSE(run(srfname, "SRFNAME").first);
    EXPECT_FALSE(run(srfname, "srfname x").first);
}

struct AttributeCase {
    const char* text;
    bool matched;
    std::ptrdiff_t stop;
    short value;
};

class AttributeShort : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeShort, ReadsNameEqualsValue)
{
    // The preset value of -1 is checked only on matching rows; failing rows make no claim about
    // the target.
    short value = -1;
    const auto attribute = ef_attribute(&value);
    const auto [matched, stop] = run(attribute, GetParam().text);
    EXPECT_EQ(matched, GetParam().matched);
    EXPECT_EQ(stop, GetParam().stop);
    if (GetParam().matched) {
        EXPECT_EQ(value, GetParam().value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, AttributeShort,
    ::testing::Values(AttributeCase{"EF=3", true, 4, 3}, AttributeCase{" EF \n=\n 3 x", true, 9, 3},
                      AttributeCase{"EF=-3", true, 5, -3}, AttributeCase{"EF=65540", true, 8, 4},
                      AttributeCase{"EF=40000", true, 8, -25536},
                      // Failures stop where the failing part was tried.
                      AttributeCase{"ef=3", false, 0, 0}, AttributeCase{"EF 3", false, 3, 0},
                      AttributeCase{"EF=x", false, 3, 0}),
                         TD::test::CaseName());

TEST(AttributeShort, OptionalAttributeInLowerCaseMatchesEmpty)
{
    short value = 0;
    // OptionalRule turns the failed lower-case attribute into an empty match at 0.
    const auto attribute = OptionalRule(ef_attribute(&value));
    EXPECT_EQ(run(attribute, "ef=1"), std::make_pair(true, std::ptrdiff_t{0}));
}

struct PositionalCase {
    const char* text;
    bool matched;
    std::ptrdiff_t stop;
};

class PositionalNumber : public ::testing::TestWithParam<PositionalCase> {};

TEST_P(PositionalNumber, NeedsExactlyOneSpaceByteFirst)
{
    int value = 0;
    // The first byte has to be a space; after it, space_rule takes any blanks, line breaks
    // included, before the signed number. " \n \t5" stops at 5.
    const auto number = make_positional_number(make_blank_char_space(CharRule(' '), space_rule),
                                               make_signed<int>(&value, &blank_set));
    const auto [matched, stop] = run(number, GetParam().text);
    EXPECT_EQ(matched, GetParam().matched);
    EXPECT_EQ(stop, GetParam().stop);
    // The digit is 5 in every matching row.
    if (matched) {
        EXPECT_EQ(value, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Numbers, PositionalNumber,
                         ::testing::Values(PositionalCase{" 5", true, 2}, PositionalCase{" \n \t5", true, 5},
                                           PositionalCase{"\t5", false, 0}, PositionalCase{"\n5", false, 0},
                                           PositionalCase{"5", false, 0}),
                         TD::test::CaseName());

} // namespace
} // namespace TD::util
