/*
 * Parses a real SPF file from the shared data folder into its LF-separated lines with one grammar,
 * run once over a File64 on the file and once over the same bytes in memory. Both runs must
 * consume all their input and yield the lines that split_lines cuts by hand from read_all's copy.
 * The grammar's action appends to one vector, so the vector is cleared between the runs. The test
 * skips when the folder or the file is absent.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "grammar/grammar.h"
#include "tests/support/test_paths.h"
#include "util/file64.h"

using namespace TD::util;

namespace {

std::string read_all(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps every byte, CR included, so a CRLF line keeps its CR both in the expected
    // lines and in the parsed ones.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The text split at every LF, split by hand: a text ending in LF ends
// with an empty line.
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    // Empty text gives no lines at all, not one empty line.
    if (text.empty())
        return lines;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find('\n', start);
        // With no LF left, the rest is the last line: for "a\nb\n" the loop yields "a", "b" and
        // then an empty string, since start has reached the size.
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace

TEST(RealFilesGrammar, LinesOfATextFileMatchOverFileAndMemory)
{
    if (!TD::test::has_shared_data())
        GTEST_SKIP() << "no shared data folder";
    const auto path = TD::test::shared_data_dir() / "dspf" / "starrc_ARRAY_CMP_FI_rc.spf";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " is absent";
    const std::string text = read_all(path);
    const std::vector<std::string> expected = split_lines(text);

    // Lines (each possibly empty) parted by LF, collected as strings.
    std::vector<std::string> lines;
    // OptionalRule lets a line with no characters match, so two LFs in a row still give an empty
    // string, as split_lines does.
    const auto line = ActionRule(OptionalRule(UntilNewlineRule{}), make_push_back_action(&lines));
    // LF is the separator between repeats, so a text with n LFs gives n + 1 lines, the count
    // split_lines returns for non-empty text.
    const auto grammar = make_repeat(line, CharRule('\n'), 0, 0xffffffffu);

    File64 file(path.string(), true);
    const auto from_file = grammar.parse(file.begin(), file.end());
    EXPECT_TRUE(from_file.matched);
    // Stopping at the end shows the grammar consumed the whole file, not just a leading part.
    EXPECT_TRUE(from_file.stop == file.end());
    EXPECT_EQ(lines, expected);

    lines.clear();
    // A vector of unsigned char runs the same grammar on a second iterator type.
    const std::vector<unsigned char> bytes(text.begin(), text.end());
    const auto from_memory = grammar.parse(bytes.begin(), bytes.end());
    EXPECT_TRUE(from_memory.matched);
    EXPECT_TRUE(from_memory.stop == bytes.end());
    EXPECT_EQ(lines, expected);
}
