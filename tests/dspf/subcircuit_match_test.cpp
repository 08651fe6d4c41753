// The line a user reads when a DSPF document holds nothing for the cell of
// the window it was opened on.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "dspf/dspf.h"
#include "dspf/subcircuit_match.h"

using namespace TD::Lithoscan;

namespace {

// subcircuits are the cell names in file order, cell is the name asked for, and an empty said
// means no message.
struct MatchCase {
    const char* name;
    std::vector<std::string> subcircuits;
    std::string cell;
    std::string said;
};

// The name comparison ignores letter case, and an empty cell name with subcircuits present gives
// no message. Past eight names the list is cut, so ten names show eight and "2 more".
TEST(SubcircuitMismatch, NamesTheCellAndWhatTheFileHas)
{
    const std::vector<std::string> ten = {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "S10"};
    const MatchCase cases[] = {
        {"found", {"ARRAY", "TOP"}, "TOP", ""},
        {"found ignoring letter case", {"inv_x1"}, "INV_X1", ""},
        {"no cell asked, file has subcircuits", {"A"}, "", ""},
        {"one other subcircuit", {"ARRAY_CMP_T1"}, "TOP", "no subcircuit named TOP; the file has ARRAY_CMP_T1"},
        {"several, in file order", {"B", "A"}, "TOP", "no subcircuit named TOP; the file has B, A"},
        {"long lists are cut", ten, "TOP",
         "no subcircuit named TOP; the file has S1, S2, S3, S4, S5, S6, S7, S8 and 2 more"},
        {"no subcircuit at all", {}, "TOP", "the file has no subcircuit"},
        {"no subcircuit, no cell asked", {}, "", "the file has no subcircuit"},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The document is built directly, with only the cell names set.
        Dspf dspf;
        for (const std::string& name : c.subcircuits) {
            dspf.cells.emplace_back();
            dspf.cells.back().name = name;
        }
        EXPECT_EQ(subcircuit_mismatch(dspf, c.cell), c.said);
    }
}

} // namespace
