#pragma once
// The iterator kinds the rules run over, each made from a test's text:
// a character pointer, a byte vector in memory, and the 64-bit file (the
// text written to a temporary file). Typed tests run every table over all
// three and compare stops as offsets from first.
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "grammar/match.h"
#include "tests/support/test_paths.h"
#include "util/file64.h"

namespace TD::test {

struct CharPointerInput {
    using It = const char*;
    explicit CharPointerInput(const std::string& text) : text_(text) {}
    It first() const { return text_.data(); }
    It last() const { return text_.data() + text_.size(); }

private:
    std::string text_;
};

struct ByteVectorInput {
    using It = std::vector<unsigned char>::const_iterator;
    explicit ByteVectorInput(const std::string& text) : bytes_(text.begin(), text.end()) {}
    It first() const { return bytes_.begin(); }
    It last() const { return bytes_.end(); }

private:
    std::vector<unsigned char> bytes_;
};

struct FileInput {
    using It = util::File64::iterator;
    explicit FileInput(const std::string& text)
        : file_(dir_.write("input.txt", text).string(), true)
    {
    }
    It first() const { return file_.begin(); }
    It last() const { return file_.end(); }

private:
    TempDir dir_;
    util::File64 file_;
};

using InputKinds = ::testing::Types<CharPointerInput, ByteVectorInput, FileInput>;

// What a parse gave: the matched flag and the stop as an offset from first.
struct Outcome {
    bool matched = false;
    std::int64_t stop = 0;
    bool operator==(const Outcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << (o.matched ? "matched" : "failed") << " at " << o.stop;
}

template <class Input, class Rule>
Outcome run_rule(const Rule& rule, const std::string& text)
{
    Input input(text);
    util::Match<typename Input::It> m = rule.parse(input.first(), input.last());
    return {m.matched, static_cast<std::int64_t>(m.stop - input.first())};
}

// One table row: the input and what the parse must give.
struct Case {
    const char* input;
    bool matched;
    std::int64_t stop;
};

template <class Input, class Rule>
void expect_cases(const Rule& rule, std::initializer_list<Case> cases, const char* rule_name)
{
    for (const Case& c : cases) {
        EXPECT_EQ(run_rule<Input>(rule, c.input), (Outcome{c.matched, c.stop}))
            << rule_name << " over \"" << c.input << "\"";
    }
}

} // namespace TD::test
