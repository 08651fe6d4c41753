// Find text on the Navigation tab: stepping First / Next / Previous through
// the texts of cell 1 itself that equal the entered text, each one logged
// and centred through "Go To".
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "layout_window/layout_form.h"
#include "layout_window/tab_widgets.h"
#include "util/int_text.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::tab_widgets;

namespace {

// Mirrors the finder's state in the three buttons. It runs once the group is built and after every
// finder call, so the buttons never lag behind the finder.
void show_finder(const TextFinder& finder, QPushButton* first, QPushButton* next, QPushButton* prev)
{
    first->setEnabled(finder.first_enabled());
    next->setEnabled(finder.next_enabled());
    prev->setEnabled(finder.prev_enabled());
}

} // namespace

QWidget* TLayoutForm::BuildFindGroup(QWidget* page)
{
    auto* group = new QGroupBox("Find Text (top cell)", page);
    auto* column = new QVBoxLayout(group);
    FindEdit = new QLineEdit(group);
    column->addWidget(FindEdit);
    auto* buttons = new QHBoxLayout;
    FindBtn = push_button(group, buttons, "Find First ");
    FindNextBtn = push_button(group, buttons, "Find Next");
    FindPrevBtn = push_button(group, buttons, "Find Previous");
    column->addLayout(buttons);
    column->addStretch(1);
    show_finder(finder, FindBtn, FindNextBtn, FindPrevBtn);

    on_click(FindBtn, this, [this] { FindBtnClick(); });
    on_click(FindNextBtn, this, [this] { FindNextBtnClick(); });
    on_click(FindPrevBtn, this, [this] { FindPrevBtnClick(); });
    // textChanged also fires when the text is set from code, so the finder hears of every change.
    connect(FindEdit, &QLineEdit::textChanged, this, platform::guarded([this] { FindEditChange(); }));
    return group;
}

// An empty search text returns false without a message. Without cell 1, or with no occurrence n
// inside CellBox(), the user sees "Text not found". A find is logged, and its position is written
// into the navigation edits before GotoBtnClick, so Go To centres on that position.
bool TLayoutForm::FindText(int n)
{
    const std::string text = FindEdit->text().toStdString();
    if (text.empty())
        return false;
    std::optional<FoundText> found;
    if (cell_view1)
        found = find_text_occurrence(cell_view1->cell, CellBox(), text, n);
    if (!found) {
        platform::ShowMessage("Text not found");
        return false;
    }
    AddMessage(find_text_message(*found));
    XNavEdit->setText(QString::fromStdString(util::int_to_text(found->position.x)));
    YNavEdit->setText(QString::fromStdString(util::int_to_text(found->position.y)));
    GotoBtnClick();
    return true;
}

void TLayoutForm::FindBtnClick()
{
    // The finder moves first and the button states are refreshed from its new state.
    finder.find_first();
    show_finder(finder, FindBtn, FindNextBtn, FindPrevBtn);
}

void TLayoutForm::FindNextBtnClick()
{
    // As with Find First, the buttons follow the finder's state after the step.
    finder.find_next();
    show_finder(finder, FindBtn, FindNextBtn, FindPrevBtn);
}

void TLayoutForm::FindPrevBtnClick()
{
    // As with Find Next, the button states are re-read after stepping back.
    finder.find_prev();
    show_finder(finder, FindBtn, FindNextBtn, FindPrevBtn);
}

void TLayoutForm::FindEditChange()
{
    // The finder gets the new text, and the buttons are re-enabled from whatever state it then
    // reports.
    finder.edit_changed(FindEdit->text().toStdString());
    show_finder(finder, FindBtn, FindNextBtn, FindPrevBtn);
}
