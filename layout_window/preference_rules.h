#pragma once
// The Preferences tab's rules over a cell's settings: when an edit makes a
// render due, how one edit is stored, and which controls are enabled.
//
// Written over any settings type with the fields ShowInstName, ShowInstBox,
// ShowTexts, CellFont and TextFont (compared with ==), MaxPolySelect and
// PrintFont, so that the rules need nothing of the project library.
#include <optional>

namespace TD::Lithoscan {

// Whether going from the stored settings s to the edited ones c changes
// what is drawn: the names or frames or texts switched, or the font of
// names or texts changed while they are drawn. The selection maximum and
// the print font never do, nor does a font whose drawing is off.
template <class Settings>
bool render_due(const Settings& s, const Settings& c)
{
    return c.ShowInstName != s.ShowInstName || (c.ShowInstName && !(c.CellFont == s.CellFont)) ||
           c.ShowInstBox != s.ShowInstBox || c.ShowTexts != s.ShowTexts ||
           (c.ShowTexts && !(c.TextFont == s.TextFont));
}

// The one setting an edit handler stores. Each handler stores only the
// setting it edits, so that two windows on the same cell, whose controls
// were loaded at different times, do not write each other's older values
// back.
enum class PreferenceEdit { MaxPolySelect, ShowInstBox, ShowInstName, ShowTexts, CellFont, TextFont, PrintFont };

struct StoreOutcome {
    bool render_due = false;
    // The settings changed: the project is to be marked modified.
    bool modified = false;
};

// Stores the edited setting of `controls` into `stored`. For MaxPolySelect
// `max_poly` is the edit's text read as an integer; nothing (not an
// integer) keeps the stored value.
template <class Settings>
StoreOutcome store_preference(Settings& stored, const Settings& controls, PreferenceEdit edit,
                              std::optional<int> max_poly = std::nullopt)
{
    Settings c = stored;
    switch (edit) {
    case PreferenceEdit::MaxPolySelect:
        if (max_poly)
            c.MaxPolySelect = *max_poly;
        break;
    case PreferenceEdit::ShowInstBox:
        c.ShowInstBox = controls.ShowInstBox;
        break;
    case PreferenceEdit::ShowInstName:
        c.ShowInstName = controls.ShowInstName;
        break;
    case PreferenceEdit::ShowTexts:
        c.ShowTexts = controls.ShowTexts;
        break;
    case PreferenceEdit::CellFont:
        c.CellFont = controls.CellFont;
        break;
    case PreferenceEdit::TextFont:
        c.TextFont = controls.TextFont;
        break;
    case PreferenceEdit::PrintFont:
        c.PrintFont = controls.PrintFont;
        break;
    }
    StoreOutcome outcome;
    outcome.render_due = render_due(stored, c);
    outcome.modified = !(c == stored);
    if (outcome.render_due || outcome.modified)
        stored = c;
    return outcome;
}

// Enabled states of the "Cells" and "Text" groups.
struct PreferenceEnables {
    bool show_names = false;  // ShowNamesCB
    bool cell_font = false;   // CellFontBtn
    bool text_font = false;   // TextFontBtn
    bool print_font = false;  // PrintFontBtn
};
// Names only with frames, the cell font only with names shown, the text and
// print fonts only with texts shown.
PreferenceEnables preference_enables(bool show_boxes, bool show_names, bool show_texts);

} // namespace TD::Lithoscan
