#pragma once
// The small spin edit of the layout window's toolbar: an edit beside an
// up-down. The up-down holds 16-bit signed Min, Max and Position and asks
// its OnChangingEx handler before every step; writing Position from code
// asks nothing. The rules (clamping, texts, the busy guard) live in
// spin_rules.h; this frame only wires the two controls to them.
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "layout_window/spin_rules.h"

enum TUpDownDirection { updNone, updUp, updDown };

// The up-down: two arrow buttons. A click asks OnChangingEx (sender,
// allow, new value, direction) with allow preset to true; the position
// moves only when the handler leaves allow true.
class TUpDown : public QWidget {
public:
    explicit TUpDown(QWidget* parent = nullptr);

    short Min() const { return state_->min; }
    short Max() const { return state_->max; }
    short Position() const { return state_->position; }
    void SetMin(short v) { state_->min = v; }
    void SetMax(short v) { state_->max = v; }
    // From code: no event.
    void SetPosition(short v) { state_->position = v; }

    std::function<void(QObject* sender, bool& allow, short new_value, TUpDownDirection direction)> OnChangingEx;

    // What a click on an arrow does (also for tests).
    void Click(TUpDownDirection direction);

    // The frame's shared state (range, position, value, busy).
    void SetState(TD::Lithoscan::SpinState* state) { state_ = state; }

    QToolButton* up_button() const { return up_; }
    QToolButton* down_button() const { return down_; }

private:
    TD::Lithoscan::SpinState own_;
    TD::Lithoscan::SpinState* state_ = &own_;
    QToolButton* up_;
    QToolButton* down_;
};

class TSpinFrame : public QWidget {
public:
    explicit TSpinFrame(QWidget* owner = nullptr);

    QLineEdit* SEdit;
    TUpDown* SUpDown;

    // The value other code reads (the hierarchy depth of the layout window).
    int value() const { return state.value; }
    void set_value(int v) { state.value = v; }

    // Range, position, value and busy flag, shared with SUpDown.
    TD::Lithoscan::SpinState state;

    void SEditChange();
    void SUpDownChangingEx(QObject* sender, bool& allow, short new_value, TUpDownDirection direction);
};
