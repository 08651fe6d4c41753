// Stored text characters: kept exactly (embedded NULs too) whether they fit
// in place or go to the heap, NUL-terminated for c_str, and independent
// after copying, moving and swapping.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "model/text_chars.h"

namespace TD::Lithoscan {
namespace {

std::vector<std::string> sample_texts()
{
    return {"",
            "A",
            "vdd",
            std::string(11, 'x'),  // the longest kept in place
            std::string(12, 'y'),  // the shortest on the heap
            "a rather long net name, 40 characters ..",
            std::string("a\0b", 3),
            std::string("in place\0", 9) + "and on the heap",
            std::string(70000, 'z')};  // a length past 16 bits
}

TEST(TextChars, KeepsEveryTextExactly)
{
    for (const std::string& s : sample_texts()) {
        const TextChars t(s);
        EXPECT_EQ(t.size(), s.size()) << s;
        EXPECT_TRUE(t == s) << s;
        EXPECT_EQ(t.str(), s);
        EXPECT_EQ(t.c_str()[s.size()], '\0') << s;
        EXPECT_EQ(std::string(t.c_str()), std::string(s.c_str())) << s;
        EXPECT_FALSE(t == s + "z") << s;
        if (!s.empty()) {
            EXPECT_FALSE(t == s.substr(0, s.size() - 1)) << s;
        }
    }
}

TEST(TextChars, CopiesMovesAndSwapsStayIndependent)
{
    const auto texts = sample_texts();
    for (const std::string& a : texts)
        for (const std::string& b : texts) {
            TextChars x(a), y(b);
            TextChars copy = x;
            x = y;
            EXPECT_TRUE(x == b) << a << " / " << b;
            EXPECT_TRUE(copy == a) << a << " / " << b;
            x.swap(copy);
            EXPECT_TRUE(x == a) << a << " / " << b;
            EXPECT_TRUE(copy == b) << a << " / " << b;
            TextChars moved(std::move(x));
            EXPECT_TRUE(moved == a) << a << " / " << b;
            EXPECT_TRUE(x.empty());
            y = std::move(moved);
            EXPECT_TRUE(y == a) << a << " / " << b;
            EXPECT_TRUE(moved.empty());
            const char* kept = copy.c_str();
            std::vector<TextChars> grown(1, copy);
            for (int i = 0; i < 40; ++i)
                grown.emplace_back(a);
            EXPECT_TRUE(grown.front() == b) << "moved along as the vector grew";
            EXPECT_EQ(copy.c_str(), kept);
        }
}

} // namespace
} // namespace TD::Lithoscan
