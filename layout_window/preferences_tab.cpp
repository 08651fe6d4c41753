// The Preferences tab's settings of cell 1 kept in the project: the
// selection maximum, whether frames, names and texts are drawn, and the
// three fonts. The tab shows them when it is shown and stores each edit at
// once; an edit of something drawn asks for a new render.
//
// Each edit stores only the setting it edits: two windows on one cell load
// their controls at different times, and writing every control back would
// undo the other window's edits.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "project/project_params.h"
#include "layout_window/layout_form.h"
#include "layout_window/tab_widgets.h"
#include "util/int_text.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::tab_widgets;

namespace {

// The Preferences tab's boxes and the buttons their choices enable.
struct PreferenceControls {
    QCheckBox *frames, *names, *texts;
    QPushButton *cell_font, *text_font, *print_font;
};

void show_enables(const PreferenceControls& c)
{
    const PreferenceEnables e = preference_enables(c.frames->isChecked(), c.names->isChecked(), c.texts->isChecked());
    c.names->setEnabled(e.show_names);
    c.cell_font->setEnabled(e.cell_font);
    c.text_font->setEnabled(e.text_font);
    c.print_font->setEnabled(e.print_font);
}

} // namespace

void TLayoutForm::BuildCellPreferenceGroups(QWidget* page, QBoxLayout* row)
{
    auto* first = new QVBoxLayout;
    auto* selection = new QGroupBox("Selection", page);
    auto* selection_column = new QVBoxLayout(selection);
    selection_column->addWidget(new QLabel("Maximum number of polys", selection));
    MaxPolyEdit = new QLineEdit("10000", selection);
    MaxPolyEdit->setToolTip("set maximum number of shapes that can be selected");
    selection_column->addWidget(MaxPolyEdit);
    first->addWidget(selection);

    // The shape selection reads the filter choice at each selection.
    auto* filter = new QGroupBox("Size filter", page);
    filter->setToolTip("select filter used for selection");
    auto* filter_column = new QVBoxLayout(filter);
    SelectionFilterRB = radio(filter, filter_column, "screen filter");
    radio(filter, filter_column, "no filter", nullptr, true);
    first->addWidget(filter);
    first->addStretch(1);
    row->addLayout(first);

    auto* second = new QVBoxLayout;
    auto* cells = new QGroupBox("Cells", page);
    cells->setToolTip("select options for drawing cells");
    auto* cell_column = new QVBoxLayout(cells);
    ShowBBoxesCB = check_box(cells, cell_column, "Show Bounding Boxes", nullptr, true);
    ShowNamesCB = check_box(cells, cell_column, "Show Cell Names", nullptr, false);
    CellFontBtn = push_button(cells, cell_column, "Cell Font");
    CellFontBtn->setEnabled(false);
    second->addWidget(cells);

    auto* text = new QGroupBox("Text", page);
    auto* text_column = new QVBoxLayout(text);
    ShowTextCB = check_box(text, text_column, "Show Text", nullptr, false);
    ShowTextCB->setToolTip("check to make TEXT elements visible");
    auto* font_row = new QHBoxLayout;
    TextFontBtn = push_button(text, font_row, "Text Font");
    TextFontBtn->setEnabled(false);
    PrintFontBtn = push_button(text, font_row, "Print Font");
    PrintFontBtn->setEnabled(false);
    text_column->addLayout(font_row);
    second->addWidget(text);
    second->addStretch(1);
    row->addLayout(second);

    connect(MaxPolyEdit, &QLineEdit::textChanged, this, platform::guarded([this] { MaxEditChange(); }));
    on_toggle(ShowBBoxesCB, this, [this] { ShowBBoxesCBClick(); });
    on_toggle(ShowNamesCB, this, [this] { ShowNamesCBClick(); });
    on_toggle(ShowTextCB, this, [this] { ShowTextCBClick(); });
    on_click(CellFontBtn, this, [this] { CellFontBtnClick(); });
    on_click(TextFontBtn, this, [this] { TextFontBtnClick(); });
    on_click(PrintFontBtn, this, [this] { PrintFontBtnClick(); });
}

CellParams& TLayoutForm::CellSettings()
{
    return find_file_params(Cell1FileName()).cell_params(Cell1Name());
}

void TLayoutForm::LoadCellPreferences()
{
    // A window whose file has left the project loads nothing and keeps its
    // guard, so that it stores nothing either.
    if (cell_view1 && has_file(Cell1FileName())) {
        loading_preferences = true;
        const CellParams& s = CellSettings();
        MaxPolyEdit->setText(QString::fromStdString(util::int_to_text(s.MaxPolySelect)));
        ShowNamesCB->setChecked(s.ShowInstName);
        ShowBBoxesCB->setChecked(s.ShowInstBox);
        ShowTextCB->setChecked(s.ShowTexts);
        s.CellFont.apply_to_font(&CellFD.Font);
        s.TextFont.apply_to_font(&TextFD.Font);
        s.PrintFont.apply_to_font(&HiResFD.Font);
        loading_preferences = false;
    }
    AccelerationBar->setValue(acceleration);
    AccelerationLabel->setText(QString::fromStdString(util::int_to_text(acceleration)));
}

bool TLayoutForm::StoreCellPreferences(PreferenceEdit edit)
{
    if (!cell_view1 || loading_preferences)
        return false;
    CellParams& stored = CellSettings();
    CellParams controls = stored;
    controls.ShowInstName = ShowNamesCB->isChecked();
    controls.ShowInstBox = ShowBBoxesCB->isChecked();
    controls.ShowTexts = ShowTextCB->isChecked();
    controls.CellFont = FontSet(&CellFD.Font);
    controls.TextFont = FontSet(&TextFD.Font);
    controls.PrintFont = FontSet(&HiResFD.Font);
    const StoreOutcome outcome =
        store_preference(stored, controls, edit, util::text_to_int(MaxPolyEdit->text().toStdString()));
    if (outcome.render_due || outcome.modified)
        current_project.modified = true;
    return outcome.render_due;
}

void TLayoutForm::MaxEditChange()
{
    StoreCellPreferences(PreferenceEdit::MaxPolySelect);
}

void TLayoutForm::ShowBBoxesCBClick()
{
    if (StoreCellPreferences(PreferenceEdit::ShowInstBox))
        render_needed = true;
    show_enables({ShowBBoxesCB, ShowNamesCB, ShowTextCB, CellFontBtn, TextFontBtn, PrintFontBtn});
}

void TLayoutForm::ShowNamesCBClick()
{
    if (StoreCellPreferences(PreferenceEdit::ShowInstName))
        render_needed = true;
    show_enables({ShowBBoxesCB, ShowNamesCB, ShowTextCB, CellFontBtn, TextFontBtn, PrintFontBtn});
}

void TLayoutForm::ShowTextCBClick()
{
    if (StoreCellPreferences(PreferenceEdit::ShowTexts))
        render_needed = true;
    show_enables({ShowBBoxesCB, ShowNamesCB, ShowTextCB, CellFontBtn, TextFontBtn, PrintFontBtn});
}

void TLayoutForm::CellFontBtnClick()
{
    if (CellFD.Execute() && StoreCellPreferences(PreferenceEdit::CellFont))
        render_needed = true;
}

void TLayoutForm::TextFontBtnClick()
{
    if (TextFD.Execute() && StoreCellPreferences(PreferenceEdit::TextFont))
        render_needed = true;
}

void TLayoutForm::PrintFontBtnClick()
{
    // The print font alone never makes a render due; it still marks the
    // project modified.
    if (HiResFD.Execute() && StoreCellPreferences(PreferenceEdit::PrintFont))
        render_needed = true;
}

void TLayoutForm::TabSheet4Show()
{
    LoadCellPreferences();
}
