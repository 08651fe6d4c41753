#pragma once
// The layout view's paint box: the platform paint box (backing image, blit
// only on paint) with the two pointer events the layout window also needs,
// the pointer leaving the box and a double click, and with moves reported
// also while no button is held (the readout and the grid cursor follow the
// pointer).
#include <functional>

#include "platform/gui/paint_box.h"

namespace TD::Lithoscan {

class TLayoutBox : public platform::TPaintBox {
public:
    explicit TLayoutBox(QWidget* parent = nullptr);

    std::function<void()> OnMouseLeave;
    std::function<void()> OnDblClick;

protected:
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace TD::Lithoscan
