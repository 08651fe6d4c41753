/*
 * A spin edit made of a line edit and a two-button up-down that share one state object.
 * TUpDown::Click proposes a position, asks the OnChangingEx handler, and stores the position only
 * if the handler allows it. TSpinFrame's handler turns an allowed step into text, while typed text
 * is checked by spin_edit_changed. The state's busy flag marks the frame's own setText calls, so
 * the textChanged handler ignores them instead of treating them as user edits.
 */
#include "layout_window/spin_frame.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/color.h"
#include "platform/gui/application.h"

using namespace TD;
using namespace TD::Lithoscan;

namespace {

void set_text_colour(QLineEdit* edit, platform::TColor colour)
{
    QPalette palette = edit->palette();
    // A colour value of 255 shows red text; any other value shows black.
    palette.setColor(QPalette::Text, colour == 255 ? QColor(Qt::red) : QColor(Qt::black));
    edit->setPalette(palette);
}

} // namespace

TUpDown::TUpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setFixedSize(16, 10);
        column->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, platform::guarded([this] { Click(updUp); }));
    connect(down_, &QToolButton::clicked, this, platform::guarded([this] { Click(updDown); }));
}

void TUpDown::Click(TUpDownDirection direction)
{
    // Any direction other than up or down gives a step of 0.
    const int step = direction == updUp ? 1 : direction == updDown ? -1 : 0;
    const int wanted = state_->position + step;
    // A 16-bit up-down wraps rather than leaving its type; the range test
    // of the handler then refuses the step.
    const short new_value = static_cast<short>(static_cast<unsigned short>(wanted));
    bool allow = true;
    // Without a handler the step is always taken.
    if (OnChangingEx)
        OnChangingEx(this, allow, new_value, direction);
    if (allow)
        state_->position = new_value;
}

TSpinFrame::TSpinFrame(QWidget* owner) : QWidget(owner), SEdit(new QLineEdit(this)), SUpDown(new TUpDown(this))
{
    // The state must be set before any click, since Click dereferences state_.
    SUpDown->SetState(&state);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    SEdit->setFixedWidth(92);
    row->addWidget(SEdit);
    row->addWidget(SUpDown);
    QObject::connect(SEdit, &QLineEdit::textChanged, this, platform::guarded([this] { SEditChange(); }));
    SUpDown->OnChangingEx = [this](QObject* sender, bool& allow, short v, TUpDownDirection d) {
        SUpDownChangingEx(sender, allow, v, d);
    };
}

void TSpinFrame::SEditChange()
{
    // Busy is set while the frame writes its own text, so that change is ignored here.
    if (state.busy)
        return;
    const SpinEditOutcome outcome = spin_edit_changed(state, SEdit->text().toStdString());
    // Invalid text is left as typed and only turned red.
    if (outcome.invalid) {
        set_text_colour(SEdit, 255);
        return;
    }
    // Writing only when the normalised text differs avoids an extra textChanged signal and keeps
    // the cursor in place.
    if (SEdit->text().toStdString() != outcome.text) {
        state.busy = true; // our own write is not a user's change
        SEdit->setText(QString::fromStdString(outcome.text));
        state.busy = false;
    }
    set_text_colour(SEdit, platform::clBlack);
}

void TSpinFrame::SUpDownChangingEx(QObject*, bool& allow, short new_value, TUpDownDirection)
{
    if (state.busy)
        return;
    std::string text;
    // The incoming allow is passed on, and the result decides whether Click stores the new
    // position.
    allow = spin_updown_changing(state, new_value, allow, text);
    if (allow) {
        state.busy = true;
        SEdit->setText(QString::fromStdString(text));
        set_text_colour(SEdit, platform::clBlack);
        state.busy = false;
    }
}
