/*
 * Keeps a backing bitmap the size of the widget, runs the OnPaint handler outside paint events,
 * and only blits that bitmap when Qt asks for a paint. Qt mouse events become calls to the box's
 * mouse handlers, with the Qt buttons and modifiers turned into the library's button and
 * shift-state values. Every handler runs through run_guarded.
 */
#include "platform/gui/paint_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/gui/application.h"

namespace TD::platform {

namespace {

// Qt leaves the pressed button among buttons() in a press event and drops the released one in a
// release event, so ssLeft and its kin report what is held after the event.
TShiftState shift_state(const QMouseEvent& event)
{
    TShiftState shift = 0;
    const Qt::KeyboardModifiers keys = event.modifiers();
    if (keys & Qt::ShiftModifier)
        shift |= ssShift;
    if (keys & Qt::AltModifier)
        shift |= ssAlt;
    if (keys & Qt::ControlModifier)
        shift |= ssCtrl;
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    if (event.type() == QEvent::MouseButtonDblClick)
        shift |= ssDouble;
    return shift;
}

// Any button other than right or middle counts as left, including Qt::NoButton and extra buttons.
TMouseButton mouse_button(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
    }
}

} // namespace

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent)
{
    // The blit covers every pixel: Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TCanvas* TPaintBox::Canvas()
{
    return Backing().Canvas();
}

TBitmap& TPaintBox::Backing()
{
    // A box resized while hidden gets its resize event only when shown.
    if (backing_.Width() != width() || backing_.Height() != height())
        backing_.SetSize(width(), height());
    return backing_;
}

void TPaintBox::draw()
{
    // Sizes the bitmap before the fill, so the fill covers the current widget area; a 0 x 0 box
    // has a null image and skips the fill.
    Backing();
    if (EraseBackground && !backing_.Image().isNull())
        backing_.Image().fill(to_pixel(Color));
    if (OnPaint)
        run_guarded(OnPaint);
}

void TPaintBox::Invalidate()
{
    // OnPaint runs now, synchronously; update() only queues the paint event that blits the result.
    draw();
    update();
}

void TPaintBox::paintEvent(QPaintEvent*)
{
    // Backing() rather than backing_, so a size change not yet applied is applied before the blit;
    // the image is drawn unscaled at the widget's origin.
    const QImage& image = Backing().Image();
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void TPaintBox::resizeEvent(QResizeEvent*)
{
    // A hidden box only resizes its bitmap; showEvent runs draw when the box appears, so OnPaint
    // does not run for a box nobody sees.
    if (isVisible())
        draw();
    else
        Backing();
}

void TPaintBox::showEvent(QShowEvent*)
{
    draw();
}

void TPaintBox::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown) {
        // Qt 6 gives a floating-point position, and toPoint rounds it to the nearest pixel.
        const QPoint at = event->position().toPoint();
        run_guarded([&] { OnMouseDown(mouse_button(event->button()), shift_state(*event), at.x(), at.y()); });
    }
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp) {
        const QPoint at = event->position().toPoint();
        run_guarded([&] { OnMouseUp(mouse_button(event->button()), shift_state(*event), at.x(), at.y()); });
    }
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove) {
        const QPoint at = event->position().toPoint();
        run_guarded([&] { OnMouseMove(shift_state(*event), at.x(), at.y()); });
    }
}

} // namespace TD::platform
