#include "layout_window/layout_box.h"

#include <QMouseEvent>

namespace TD::Lithoscan {

TLayoutBox::TLayoutBox(QWidget* parent) : platform::TPaintBox(parent)
{
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

void TLayoutBox::leaveEvent(QEvent*)
{
    if (OnMouseLeave)
        OnMouseLeave();
}

void TLayoutBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The press of the second click still counts as a press.
    mousePressEvent(event);
    if (OnDblClick)
        OnDblClick();
}

} // namespace TD::Lithoscan
