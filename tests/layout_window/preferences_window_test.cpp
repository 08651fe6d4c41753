// The Preferences tab in a window: the cell's settings shown and stored,
// the render requests of each edit, the enabled cascade of the frame, name
// and font controls, and two windows on one cell.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/tab_window.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;

namespace {

// Looks up the stored settings of cell "TOP" in the project parameters of the window's file, so a
// test can check what an edit stored rather than what the controls show.
CellParams& settings_of(TabWindow& t)
{
    return find_file_params(t.top->file_name()).cell_params("TOP");
}

// A font for the scripted font dialog; its negative height is checked to reach the stored print
// font unchanged.
platform::TFont courier()
{
    platform::TFont f;
    f.Name = "Courier";
    f.Height = -20;
    return f;
}

} // namespace

// A cell the project has no settings for shows a maximum of 100, frames on, names and texts off;
// names are enabled because frames are on, and every font button is off because nothing it styles
// is shown.
TEST(PreferencesWindow, ACellNewToTheProjectShowsTheDefaults)
{
    TabWindow t("prefs_defaults");
    TLayoutForm& w = *t.w;
    EXPECT_FALSE(w.Preferences().loadingPreferences());
    EXPECT_EQ(text_of(w.Preferences().maxPolyEdit()), "100");
    EXPECT_TRUE(w.Preferences().showBBoxesCB()->isChecked());
    EXPECT_FALSE(w.Preferences().showNamesCB()->isChecked());
    EXPECT_FALSE(w.Preferences().showTextCB()->isChecked());
    EXPECT_TRUE(w.Preferences().showNamesCB()->isEnabled());
    EXPECT_FALSE(w.Preferences().cellFontBtn()->isEnabled());
    EXPECT_FALSE(w.Preferences().textFontBtn()->isEnabled());
    EXPECT_FALSE(w.Preferences().printFontBtn()->isEnabled());
    EXPECT_EQ(w.Preferences().cellFD().Font.Name, "Arial");
    // The bar mirrors the global acceleration value rather than a cell setting.
    EXPECT_EQ(w.Preferences().accelerationBar()->value(), acceleration);
}

TEST(PreferencesWindow, TheFrameNameAndFontControlsCascade)
{
    TabWindow t("prefs_cascade");
    TLayoutForm& w = *t.w;
    // Cleared so the next check sees only the render request of this edit.
    w.render_needed = false;
    w.Preferences().showBBoxesCB()->setChecked(false);
    EXPECT_FALSE(w.Preferences().showNamesCB()->isEnabled());
    EXPECT_FALSE(w.Preferences().cellFontBtn()->isEnabled());
    EXPECT_TRUE(w.render_needed);
    EXPECT_FALSE(settings_of(t).ShowInstBox);

    w.Preferences().showBBoxesCB()->setChecked(true);
    EXPECT_TRUE(w.Preferences().showNamesCB()->isEnabled());
    // The cell font needs both frames and names; frames alone are not enough.
    EXPECT_FALSE(w.Preferences().cellFontBtn()->isEnabled()); // names are not shown
    w.Preferences().showNamesCB()->setChecked(true);
    EXPECT_TRUE(w.Preferences().cellFontBtn()->isEnabled());
    // Switching frames off disables the cell font even with names still checked, and switching
    // them back on restores it.
    w.Preferences().showBBoxesCB()->setChecked(false);
    EXPECT_FALSE(w.Preferences().cellFontBtn()->isEnabled());
    w.Preferences().showBBoxesCB()->setChecked(true);
    EXPECT_TRUE(w.Preferences().cellFontBtn()->isEnabled());

    w.Preferences().showTextCB()->setChecked(true);
    EXPECT_TRUE(w.Preferences().textFontBtn()->isEnabled());
    EXPECT_TRUE(w.Preferences().printFontBtn()->isEnabled());
    w.Preferences().showTextCB()->setChecked(false);
    EXPECT_FALSE(w.Preferences().textFontBtn()->isEnabled());
    EXPECT_FALSE(w.Preferences().printFontBtn()->isEnabled());
}

TEST(PreferencesWindow, EachEditStoresItsSettingAndRequestsARenderOnlyForWhatIsDrawn)
{
    struct Case {
        const char* edit;
        std::function<void(TabWindow&)> prepare;
        std::function<void(TabWindow&)> act;
        bool render;
        bool modified;
    };
    // Each case builds a fresh window with its own name, so no edit carries over into the next
    // case.
    auto nothing = [](TabWindow&) {};
    const Case cases[] = {
        {"maximum", nothing, [](TabWindow& t) { t.w->Preferences().maxPolyEdit()->setText("250"); }, false, true},
        {"frames", nothing, [](TabWindow& t) { t.w->Preferences().showBBoxesCB()->setChecked(false); }, true, true},
        {"names", nothing, [](TabWindow& t) { t.w->Preferences().showNamesCB()->setChecked(true); }, true, true},
        {"texts", nothing, [](TabWindow& t) { t.w->Preferences().showTextCB()->setChecked(true); }, true, true},
        {"cell font with names", [](TabWindow& t) { t.w->Preferences().showNamesCB()->setChecked(true); },
         [](TabWindow& t) {
             // The font dialog is scripted to return Courier before the button opens it.
             t.boxes.script_font(courier());
             t.w->Preferences().CellFontBtnClick();
         },
         true, true},
        {"cell font without names", nothing,
         [](TabWindow& t) {
             t.boxes.script_font(courier());
             t.w->Preferences().CellFontBtnClick();
         },
         false, true},
        {"text font with texts", [](TabWindow& t) { t.w->Preferences().showTextCB()->setChecked(true); },
         [](TabWindow& t) {
             t.boxes.script_font(courier());
             t.w->Preferences().TextFontBtnClick();
         },
         true, true},
        {"print font", [](TabWindow& t) { t.w->Preferences().showTextCB()->setChecked(true); },
         [](TabWindow& t) {
             t.boxes.script_font(courier());
             t.w->Preferences().PrintFontBtnClick();
         },
         false, true},
        {"font dialog cancelled", [](TabWindow& t) { t.w->Preferences().showTextCB()->setChecked(true); },
         [](TabWindow& t) {
             // nullopt makes the dialog cancelled, so nothing is stored and the project is not
             // marked.
             t.boxes.script_font(std::nullopt);
             t.w->Preferences().TextFontBtnClick();
         },
         false, false},
        {"same maximum", nothing, [](TabWindow& t) { t.w->Preferences().maxPolyEdit()->setText("0100"); }, false, false},
        {"maximum not a number", nothing, [](TabWindow& t) { t.w->Preferences().maxPolyEdit()->setText("12a"); }, false, false},
    };
    for (const Case& c : cases) {
        TabWindow t(std::string("prefs_edit_") + c.edit);
        // prepare runs before both flags are cleared, so only act's effects are measured.
        c.prepare(t);
        t.w->render_needed = false;
        current_project.modified = false;
        c.act(t);
        EXPECT_EQ(t.w->render_needed, c.render) << c.edit;
        EXPECT_EQ(current_project.modified, c.modified) << c.edit;
    }
}

TEST(PreferencesWindow, FontsAndTheMaximumReachTheProject)
{
    TabWindow t("prefs_store");
    TLayoutForm& w = *t.w;
    // Each text change stores the maximum at once.
    w.Preferences().maxPolyEdit()->setText("2500");
    EXPECT_EQ(settings_of(t).MaxPolySelect, 2500);
    w.Preferences().maxPolyEdit()->setText("");
    // Empty text is no integer, so the stored 2500 stays and the edit keeps showing the empty
    // text.
    EXPECT_EQ(settings_of(t).MaxPolySelect, 2500); // kept; the field is not corrected
    EXPECT_EQ(text_of(w.Preferences().maxPolyEdit()), "");
    t.boxes.script_font(courier());
    w.Preferences().PrintFontBtnClick();
    EXPECT_EQ(settings_of(t).PrintFont.face, "Courier");
    EXPECT_EQ(settings_of(t).PrintFont.height, -20);
    // The print font dialog is opened once, asks for printer fonts, and starts from Arial.
    ASSERT_EQ(t.boxes.font_requests().size(), 1u);
    EXPECT_TRUE(t.boxes.font_requests()[0].printer_fonts);
    EXPECT_EQ(t.boxes.font_requests()[0].font.Name, "Arial");
}

TEST(PreferencesWindow, TwoWindowsOnOneCellDoNotUndoEachOthersEdits)
{
    TabWindow t("prefs_two");
    auto second = quiet_window(t.top);
    // The second window is given the first one's drawing.
    second->drawing = &t.drawing;
    // Both loaded the same settings; each edits a different one.
    t.w->Preferences().showNamesCB()->setChecked(true);
    second->Preferences().showTextCB()->setChecked(true);
    second->Preferences().maxPolyEdit()->setText("7");
    // Each window stored only the setting it edited, so the first window's names survive the
    // second window's edits.
    EXPECT_TRUE(settings_of(t).ShowInstName);
    EXPECT_TRUE(settings_of(t).ShowTexts);
    EXPECT_EQ(settings_of(t).MaxPolySelect, 7);

    // Showing the tab again shows the other window's values.
    EXPECT_FALSE(t.w->Preferences().showTextCB()->isChecked());
    // Showing the tab reloads the controls from the stored settings, which also turns the text
    // font button back on.
    t.w->Preferences().TabSheet4Show();
    EXPECT_TRUE(t.w->Preferences().showTextCB()->isChecked());
    EXPECT_EQ(text_of(t.w->Preferences().maxPolyEdit()), "7");
    EXPECT_TRUE(t.w->Preferences().textFontBtn()->isEnabled());
}

TEST(PreferencesWindow, AWindowWithoutACellOnlyFillsTheAcceleration)
{
    // A window with no cell stays in its loading state, so edits to its controls are not stored.
    auto w = quiet_window(nullptr);
    EXPECT_TRUE(w->Preferences().loadingPreferences());
    acceleration = 14;
    // Showing the tab fills only the acceleration bar and its label from the global value.
    w->Preferences().TabSheet4Show();
    EXPECT_EQ(w->Preferences().accelerationBar()->value(), 14);
    EXPECT_EQ(w->Preferences().accelerationLabel()->text().toStdString(), "14");
    EXPECT_TRUE(w->Preferences().loadingPreferences());
    w->Preferences().showNamesCB()->setChecked(true);
    // Storing returns false when there is no cell to store into.
    EXPECT_FALSE(w->Preferences().StoreCellPreferences(PreferenceEdit::ShowInstName));
    w->Preferences().accelerationBar()->setValue(10);
}
