/*
 * Tests the pure rules behind the Preferences tab, all over CellParams. render_due compares two
 * settings and says whether the change alters what is drawn. store_preference copies just one
 * named setting from a window's controls into the stored settings and reports whether anything
 * changed and whether a render is due. preference_enables works out which controls can be used
 * from the frame, name and text check boxes.
 */
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "layout_window/preference_rules.h"
#include "project/cell_params.h"

using namespace TD::Lithoscan;

namespace {

using Settings = CellParams;

// A font that differs from those of a default CellParams, so setting it is a change.
const FontSet other_font(0, 1, 12, "Courier");

} // namespace

TEST(RenderDue, FollowsWhatIsDrawn)
{
    struct Case {
        const char* change;
        Settings from;
        Settings to;
        bool due;
    };
    Settings base;
    Settings names_on = base;
    names_on.ShowInstName = true;
    Settings texts_on = base;
    texts_on.ShowTexts = true;
    // s is taken by value, so each case edits its own copy and base, names_on and texts_on stay as
    // they are.
    auto with = [](Settings s, auto edit) {
        edit(s);
        return s;
    };
    // A font change counts only while the thing it draws is shown; the print font and the maximum
    // never need a render.
    const Case cases[] = {
        {"nothing", base, base, false},
        {"names switched on", base, names_on, true},
        {"names switched off", names_on, base, true},
        {"frames switched off", base, with(base, [](Settings& s) { s.ShowInstBox = false; }), true},
        {"texts switched on", base, texts_on, true},
        {"cell font with names shown", names_on, with(names_on, [](Settings& s) { s.CellFont = other_font; }),
         true},
        {"cell font with names hidden", base, with(base, [](Settings& s) { s.CellFont = other_font; }), false},
        {"text font with texts shown", texts_on, with(texts_on, [](Settings& s) { s.TextFont = other_font; }),
         true},
        {"text font with texts hidden", base, with(base, [](Settings& s) { s.TextFont = other_font; }), false},
        {"print font", texts_on, with(texts_on, [](Settings& s) { s.PrintFont = other_font; }), false},
        {"maximum", base, with(base, [](Settings& s) { s.MaxPolySelect = 5; }), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render_due(c.from, c.to), c.due) << c.change;
}

TEST(StorePreference, ThePrintFontMarksTheProjectWithoutARender)
{
    Settings stored;
    Settings controls;
    controls.PrintFont = other_font;
    StoreOutcome outcome = store_preference(stored, controls, PreferenceEdit::PrintFont);
    EXPECT_FALSE(outcome.render_due);
    EXPECT_TRUE(outcome.modified);
    EXPECT_EQ(stored.PrintFont, other_font);
    // Storing the same value again is no change, so the project is not marked a second time.
    StoreOutcome again = store_preference(stored, controls, PreferenceEdit::PrintFont);
    EXPECT_FALSE(again.modified);
}

TEST(StorePreference, KeepsTheNameAndTagsOfTheStoredSettings)
{
    // The controls hold a default name and no tags, yet storing keeps the stored name and tags,
    // since only the edited setting is copied.
    Settings stored("TOP");
    stored.tags.emplace_back("tag_0", TD::util::Point<int>(5, 6));
    Settings controls;
    controls.ShowTexts = true;
    StoreOutcome outcome = store_preference(stored, controls, PreferenceEdit::ShowTexts);
    EXPECT_TRUE(outcome.render_due);
    EXPECT_TRUE(outcome.modified);
    EXPECT_EQ(stored.name, "TOP");
    ASSERT_EQ(stored.tags.size(), 1u);
    EXPECT_EQ(stored.tags[0].name, "tag_0");
}

TEST(StorePreference, EachEditStoresOnlyItsOwnSetting)
{
    // Two windows on one cell: window B's controls were loaded before
    // window A switched texts on; B's edit of the frames keeps A's texts.
    Settings stored;
    Settings window_a = stored;
    window_a.ShowTexts = true;
    // Window A's edit stores only ShowTexts.
    EXPECT_TRUE(store_preference(stored, window_a, PreferenceEdit::ShowTexts).render_due);
    Settings window_b;
    window_b.ShowInstBox = false;
    StoreOutcome outcome = store_preference(stored, window_b, PreferenceEdit::ShowInstBox);
    EXPECT_TRUE(outcome.render_due);
    EXPECT_TRUE(stored.ShowTexts);
    EXPECT_FALSE(stored.ShowInstBox);
}

TEST(StorePreference, AMaximumThatIsNoIntegerKeepsTheStoredOne)
{
    Settings stored;
    Settings controls;
    // nullopt, text that is no integer, leaves the stored default of 100 and marks nothing.
    StoreOutcome none = store_preference(stored, controls, PreferenceEdit::MaxPolySelect, std::nullopt);
    EXPECT_FALSE(none.modified);
    EXPECT_EQ(stored.MaxPolySelect, 100);
    StoreOutcome set = store_preference(stored, controls, PreferenceEdit::MaxPolySelect, 250);
    EXPECT_TRUE(set.modified);
    // The maximum is not drawn, so no render is due even though the project is modified.
    EXPECT_FALSE(set.render_due);
    EXPECT_EQ(stored.MaxPolySelect, 250);
}

TEST(PreferenceEnables, NamesNeedFramesAndFontsNeedTheirDrawing)
{
    struct Case {
        bool boxes, names, texts;
        PreferenceEnables expected;
    };
    // Names need frames; the cell font needs frames and names; the text and print fonts need
    // texts. Names without frames give nothing enabled.
    const Case cases[] = {
        {true, false, false, {true, false, false, false}},
        {true, true, false, {true, true, false, false}},
        {false, true, false, {false, false, false, false}},
        {false, false, true, {false, false, true, true}},
    };
    for (const auto& c : cases) {
        PreferenceEnables e = preference_enables(c.boxes, c.names, c.texts);
        EXPECT_EQ(e.show_names, c.expected.show_names);
        EXPECT_EQ(e.cell_font, c.expected.cell_font);
        EXPECT_EQ(e.text_font, c.expected.text_font);
        EXPECT_EQ(e.print_font, c.expected.print_font);
    }
}
