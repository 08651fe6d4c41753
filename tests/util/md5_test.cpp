/*
 * Checks md5 against known digests in two output forms: hex, and a letter form where each hex
 * digit v becomes 'a' + v, so only 'a' to 'p' can appear. Both forms are 32 characters followed by
 * a terminating zero, and every byte of the input is hashed, embedded zeros included.
 */
#include <gtest/gtest.h>
#include <string>

#include "util/md5.h"

using TD::util::md5;

namespace {

// The RFC 1321 appendix A.5 test suite, plus inputs around the padding
// boundaries (55, 56 and 64 bytes) where a second final block is needed.
struct DigestCase {
    std::string text;
    const char* hex;
};

const DigestCase digest_cases[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
    {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
    {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
};

// The letter form replaces each hex digit v by 'a' + v.
std::string letters_of(const std::string& hex)
{
    std::string letters;
    for (char c : hex)
        letters += static_cast<char>('a' + (c <= '9' ? c - '0' : c - 'a' + 10));
    return letters;
}

} // namespace

TEST(Md5, KnownVectorsInHexForm)
{
    for (const auto& c : digest_cases)
        EXPECT_EQ(md5(c.text, true).str(), c.hex) << "length " << c.text.size();
}

TEST(Md5, LetterFormMapsEachHexDigitToALetter)
{
    for (const auto& c : digest_cases) {
        const auto letters = md5(c.text, false);
        EXPECT_EQ(letters.str(), letters_of(c.hex)) << "length " << c.text.size();
        // 'p' is 'a' + 15, the largest digit, so nothing past 'p' may appear.
        EXPECT_EQ(letters.view().find_first_not_of("abcdefghijklmnop"), std::string::npos);
    }
}

TEST(Md5, AbcInLetterForm)
{
    EXPECT_EQ(md5("abc", false), "jaabfajidmnceplangjgdphnciobhphc");
}

TEST(Md5, ResultIsThirtyTwoCharactersAndZeroTerminated)
{
    for (bool hex : {true, false}) {
        const auto digest = md5("", hex);
        EXPECT_EQ(digest.size(), 32u);
        // Building a std::string from c_str stops at the first zero, so this length check proves
        // the terminator sits right after the 32nd character.
        EXPECT_EQ(std::string(digest.c_str()).size(), 32u);
    }
}

TEST(Md5, HashesEmbeddedZerosAsStored)
{
    // The length constructor keeps the zero byte that a plain C string would end at.
    const std::string with_zero("a\0b", 3);
    EXPECT_NE(md5(with_zero, true).str(), md5("a", true).str());
    EXPECT_EQ(md5(with_zero, true).str(), "70350f6027bce3713f6b76473084309b");
}
