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

CellParams& settings_of(TabWindow& t)
{
    return find_file_params(t.top->file_name()).cell_params("TOP");
}

platform::TFont courier()
{
    platform::TFont f;
    f.Name = "Courier";
    f.Height = -20;
    return f;
}

} // namespace

TEST(PreferencesWindow, ACellNewToTheProjectShowsTheDefaults)
{
    TabWindow t("prefs_defaults");
    TLayoutForm& w = *t.w;
    EXPECT_FALSE(w.loading_preferences);
    EXPECT_EQ(text_of(probe(w).MaxPolyEdit), "100");
    EXPECT_TRUE(probe(w).ShowBBoxesCB->isChecked());
    EXPECT_FALSE(probe(w).ShowNamesCB->isChecked());
    EXPECT_FALSE(probe(w).ShowTextCB->isChecked());
    EXPECT_TRUE(probe(w).ShowNamesCB->isEnabled());
    EXPECT_FALSE(probe(w).CellFontBtn->isEnabled());
    EXPECT_FALSE(probe(w).TextFontBtn->isEnabled());
    EXPECT_FALSE(probe(w).PrintFontBtn->isEnabled());
    EXPECT_EQ(probe(w).CellFD.Font.Name, "Arial");
    EXPECT_EQ(probe(w).AccelerationBar->value(), acceleration);
}

TEST(PreferencesWindow, TheFrameNameAndFontControlsCascade)
{
    TabWindow t("prefs_cascade");
    TLayoutForm& w = *t.w;
    w.render_needed = false;
    probe(w).ShowBBoxesCB->setChecked(false);
    EXPECT_FALSE(probe(w).ShowNamesCB->isEnabled());
    EXPECT_FALSE(probe(w).CellFontBtn->isEnabled());
    EXPECT_TRUE(w.render_needed);
    EXPECT_FALSE(settings_of(t).ShowInstBox);

    probe(w).ShowBBoxesCB->setChecked(true);
    EXPECT_TRUE(probe(w).ShowNamesCB->isEnabled());
    EXPECT_FALSE(probe(w).CellFontBtn->isEnabled()); // names are not shown
    probe(w).ShowNamesCB->setChecked(true);
    EXPECT_TRUE(probe(w).CellFontBtn->isEnabled());
    probe(w).ShowBBoxesCB->setChecked(false);
    EXPECT_FALSE(probe(w).CellFontBtn->isEnabled());
    probe(w).ShowBBoxesCB->setChecked(true);
    EXPECT_TRUE(probe(w).CellFontBtn->isEnabled());

    probe(w).ShowTextCB->setChecked(true);
    EXPECT_TRUE(probe(w).TextFontBtn->isEnabled());
    EXPECT_TRUE(probe(w).PrintFontBtn->isEnabled());
    probe(w).ShowTextCB->setChecked(false);
    EXPECT_FALSE(probe(w).TextFontBtn->isEnabled());
    EXPECT_FALSE(probe(w).PrintFontBtn->isEnabled());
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
    auto nothing = [](TabWindow&) {};
    const Case cases[] = {
        {"maximum", nothing, [](TabWindow& t) { probe(*t.w).MaxPolyEdit->setText("250"); }, false, true},
        {"frames", nothing, [](TabWindow& t) { probe(*t.w).ShowBBoxesCB->setChecked(false); }, true, true},
        {"names", nothing, [](TabWindow& t) { probe(*t.w).ShowNamesCB->setChecked(true); }, true, true},
        {"texts", nothing, [](TabWindow& t) { probe(*t.w).ShowTextCB->setChecked(true); }, true, true},
        {"cell font with names", [](TabWindow& t) { probe(*t.w).ShowNamesCB->setChecked(true); },
         [](TabWindow& t) {
             t.boxes.script_font(courier());
             t.w->CellFontBtnClick();
         },
         true, true},
        {"cell font without names", nothing,
         [](TabWindow& t) {
             t.boxes.script_font(courier());
             t.w->CellFontBtnClick();
         },
         false, true},
        {"text font with texts", [](TabWindow& t) { probe(*t.w).ShowTextCB->setChecked(true); },
         [](TabWindow& t) {
             t.boxes.script_font(courier());
             t.w->TextFontBtnClick();
         },
         true, true},
        {"print font", [](TabWindow& t) { probe(*t.w).ShowTextCB->setChecked(true); },
         [](TabWindow& t) {
             t.boxes.script_font(courier());
             t.w->PrintFontBtnClick();
         },
         false, true},
        {"font dialog cancelled", [](TabWindow& t) { probe(*t.w).ShowTextCB->setChecked(true); },
         [](TabWindow& t) {
             t.boxes.script_font(std::nullopt);
             t.w->TextFontBtnClick();
         },
         false, false},
        {"same maximum", nothing, [](TabWindow& t) { probe(*t.w).MaxPolyEdit->setText("0100"); }, false, false},
        {"maximum not a number", nothing, [](TabWindow& t) { probe(*t.w).MaxPolyEdit->setText("12a"); }, false, false},
    };
    for (const Case& c : cases) {
        TabWindow t(std::string("prefs_edit_") + c.edit);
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
    probe(w).MaxPolyEdit->setText("2500");
    EXPECT_EQ(settings_of(t).MaxPolySelect, 2500);
    probe(w).MaxPolyEdit->setText("");
    EXPECT_EQ(settings_of(t).MaxPolySelect, 2500); // kept; the field is not corrected
    EXPECT_EQ(text_of(probe(w).MaxPolyEdit), "");
    t.boxes.script_font(courier());
    w.PrintFontBtnClick();
    EXPECT_EQ(settings_of(t).PrintFont.face, "Courier");
    EXPECT_EQ(settings_of(t).PrintFont.height, -20);
    ASSERT_EQ(t.boxes.font_requests().size(), 1u);
    EXPECT_TRUE(t.boxes.font_requests()[0].printer_fonts);
    EXPECT_EQ(t.boxes.font_requests()[0].font.Name, "Arial");
}

TEST(PreferencesWindow, TwoWindowsOnOneCellDoNotUndoEachOthersEdits)
{
    TabWindow t("prefs_two");
    auto second = quiet_window(t.top);
    second->drawing = &t.drawing;
    // Both loaded the same settings; each edits a different one.
    probe(*t.w).ShowNamesCB->setChecked(true);
    probe(*second).ShowTextCB->setChecked(true);
    probe(*second).MaxPolyEdit->setText("7");
    EXPECT_TRUE(settings_of(t).ShowInstName);
    EXPECT_TRUE(settings_of(t).ShowTexts);
    EXPECT_EQ(settings_of(t).MaxPolySelect, 7);

    // Showing the tab again shows the other window's values.
    EXPECT_FALSE(probe(*t.w).ShowTextCB->isChecked());
    t.w->TabSheet4Show();
    EXPECT_TRUE(probe(*t.w).ShowTextCB->isChecked());
    EXPECT_EQ(text_of(probe(*t.w).MaxPolyEdit), "7");
    EXPECT_TRUE(probe(*t.w).TextFontBtn->isEnabled());
}

TEST(PreferencesWindow, AWindowWithoutACellOnlyFillsTheAcceleration)
{
    auto w = quiet_window(nullptr);
    EXPECT_TRUE(w->loading_preferences);
    acceleration = 14;
    w->TabSheet4Show();
    EXPECT_EQ(probe(*w).AccelerationBar->value(), 14);
    EXPECT_EQ(probe(*w).AccelerationLabel->text().toStdString(), "14");
    EXPECT_TRUE(w->loading_preferences);
    probe(*w).ShowNamesCB->setChecked(true);
    EXPECT_FALSE(w->StoreCellPreferences(PreferenceEdit::ShowInstName));
    probe(*w).AccelerationBar->setValue(10);
}
