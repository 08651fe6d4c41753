/*
 * Checks add_recent_file, which keeps a semicolon-separated list of entries in a Recent value
 * under the program's registry key for a title. The fixture holds a ScopedConfigHome for each
 * test, and stored reads the value back, giving nullopt when reading fails. A table test seeds the
 * value, adds one entry and compares; other tests cover a missing program key, creating it with
 * ensure_program_key, and separate lists per title.
 */
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "platform/registry.h"
#include "tests/support/test_paths.h"
#include "util/recent_files.h"
#include "util/registry.h"

using TD::util::add_recent_file;

namespace {

const std::string title = "Lithoscan 2.1";
const std::string recent_path = "HKEY_CURRENT_USER\\SOFTWARE\\Tarn Design\\Lithoscan 2.1\\Recent";

class RecentFiles : public ::testing::Test {
protected:
    static std::optional<std::string> stored()
    {
        std::string value;
        if (!TD::util::read_registry_string(recent_path, value))
            return std::nullopt;
        return value;
    }

    TD::test::ScopedConfigHome config_;
};

// Builds "e<first>;...;e<last>"; entries(1, 3) is "e1;e2;e3".
std::string entries(int first, int last)
{
    std::string list;
    for (int i = first; i <= last; ++i)
        list += (list.empty() ? "e" : ";e") + std::to_string(i);
    return list;
}

} // namespace

TEST_F(RecentFiles, UpdatesFollowTheListRules)
{
    struct Case {
        const char* what;
        std::string before;
        std::string entry;
        std::string after;
    };
    // The rules: the new entry goes first, followed by those of the old list's first ten elements
    // that are neither empty nor equal to it. For "e1;;e2;...;e10" the first ten are e1, an empty
    // one and e2 to e9, so adding y gives y then e1 to e9.
    const Case cases[] = {
        {"no value yet: the entry alone", "", "a", "a"},
        {"new entry goes first", "a;b;c", "x", "x;a;b;c"},
        {"an earlier entry moves to the front", "a;b;c", "b", "b;a;c"},
        {"the head entry writes nothing", "a;b;c", "a", "a;b;c"},
        {"comparison is case-sensitive", "a;b", "A", "A;a;b"},
        {"twelve entries keep ten", entries(1, 12), "x", "x;" + entries(1, 10)},
        {"entry found at position eleven or later", entries(1, 10) + ";x;e12", "x", "x;" + entries(1, 10)},
        {"empty elements are dropped", "a;;b;", "x", "x;a;b"},
        {"leading empty element", ";a", "x", "x;a"},
        {"skipped elements make no room for later ones",
         "e1;;" + entries(2, 10), "y", "y;" + entries(1, 9)},
        {"the entry inside the first ten goes, the tail stays cut",
         entries(1, 5) + ";x;" + entries(7, 12), "x", "x;" + entries(1, 5) + ";" + entries(7, 10)},
    };
    for (const auto& c : cases) {
        // Rewriting the value before each case keeps the cases independent.
        ASSERT_TRUE(TD::util::write_registry_string(recent_path, c.before, true));
        add_recent_file(c.entry, title);
        EXPECT_EQ(stored(), c.after) << c.what;
    }
}

TEST_F(RecentFiles, NothingIsWrittenWithoutTheProgramKey)
{
    add_recent_file("/p/one.lsproject", title);
    TD::platform::TRegistry registry;
    // Without ensure_program_key, neither the program key nor any parent of it gets created.
    EXPECT_FALSE(registry.OpenKeyReadOnly("SOFTWARE\\Tarn Design\\Lithoscan 2.1"));
    EXPECT_FALSE(registry.OpenKeyReadOnly("SOFTWARE\\Tarn Design"));
    EXPECT_FALSE(registry.OpenKeyReadOnly("SOFTWARE"));
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(RecentFiles, FirstStartMakesTheKeyAndTheListStartsThere)
{
    EXPECT_EQ(TD::util::program_key_path(title), "HKEY_CURRENT_USER\\SOFTWARE\\Tarn Design\\Lithoscan 2.1");
    ASSERT_TRUE(TD::util::ensure_program_key(title));
    // The key exists but has no "Recent" value: the first update stores the entry alone.
    EXPECT_EQ(stored(), "");
    add_recent_file("/p/one.lsproject", title);
    add_recent_file("/p/two.lsproject", title);
    EXPECT_EQ(stored(), "/p/two.lsproject;/p/one.lsproject");
    // A second start keeps what is there.
    ASSERT_TRUE(TD::util::ensure_program_key(title));
    EXPECT_EQ(stored(), "/p/two.lsproject;/p/one.lsproject");
}

TEST_F(RecentFiles, OtherTitlesKeepOtherLists)
{
    ASSERT_TRUE(TD::util::ensure_program_key(title));
    ASSERT_TRUE(TD::util::ensure_program_key("Other 1.0"));
    add_recent_file("mine", title);
    add_recent_file("theirs", "Other 1.0");
    // stored reads only this title's path, so "theirs" must have gone to the other title's list.
    EXPECT_EQ(stored(), "mine");
}
