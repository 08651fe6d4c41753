/*
 * Checks the paint box widget: its canvas holds an off-screen picture that paint events copy to
 * the screen without running OnPaint, while show, resize and Invalidate run OnPaint. Growing keeps
 * the drawn pixels, EraseBackground fills with Color before the handler, and mouse presses reach
 * OnMouseDown as button, shift state and position.
 */
#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "platform/gui/paint_box.h"

using namespace TD::platform;

namespace {

// Runs a paint event and returns what it put on the screen.
QImage shown(TPaintBox& box)
{
    // grab renders the widget; converting to RGB32 makes pixels compare as opaque 0xFFRRGGBB
    // words.
    return box.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(PaintBox, PaintEventOnlyBlitsWhatCodeDrew)
{
    TPaintBox box;
    box.resize(20, 10);
    int handler_runs = 0;
    box.OnPaint = [&] { ++handler_runs; };
    box.Canvas()->Brush.Color = clRed;
    box.Canvas()->FillRect({0, 0, 5, 5});
    // The paint event shows the red drawn straight on the canvas, while the handler count stays at
    // 0.
    const QImage first = shown(box);
    EXPECT_EQ(first.pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(first.pixel(10, 2), 0xFFFFFFFFu);
    EXPECT_EQ(shown(box), first);
    EXPECT_EQ(handler_runs, 0); // repaints never run the drawing handler
}

TEST(PaintBox, ShowResizeAndInvalidateRunTheHandler)
{
    TPaintBox box;
    box.resize(4, 4);
    int handler_runs = 0;
    box.OnPaint = [&] { ++handler_runs; };
    box.show();
    EXPECT_EQ(handler_runs, 1);
    // Each of show, resize and Invalidate runs the handler at once, raising the count by one per
    // call.
    box.resize(8, 6);
    EXPECT_EQ(handler_runs, 2);
    box.Invalidate();
    EXPECT_EQ(handler_runs, 3);
}

TEST(PaintBox, GrowingKeepsThePictureAndEraseFillsBeforeTheHandler)
{
    TPaintBox box;
    box.resize(4, 4);
    box.Canvas()->SetPixel(1, 1, clBlue);
    box.resize(8, 8);
    EXPECT_EQ(box.Canvas()->Pixel(1, 1), clBlue);
    EXPECT_EQ(box.Canvas()->Pixel(6, 6), clWhite);
    box.EraseBackground = true;
    box.Color = clLime;
    box.OnPaint = [&] { box.Canvas()->SetPixel(0, 0, clRed); };
    // Erasing fills with lime before the handler runs, so the blue at (1,1) is lost and only the
    // handler's red at (0,0) is added.
    box.Invalidate();
    const QImage picture = shown(box);
    EXPECT_EQ(picture.pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(picture.pixel(0, 0), 0xFFFF0000u);
}

TEST(PaintBox, MouseHandlersGetButtonShiftAndPosition)
{
    TPaintBox box;
    box.resize(30, 30);
    TMouseButton pressed = mbLeft;
    TShiftState shift = 0;
    int x = -1, y = -1;
    box.OnMouseDown = [&](TMouseButton button, TShiftState state, int at_x, int at_y) {
        pressed = button;
        shift = state;
        x = at_x;
        y = at_y;
    };
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(7, 9), QPointF(7, 9), Qt::RightButton, Qt::RightButton,
                      Qt::ShiftModifier);
    QCoreApplication::sendEvent(&box, &event);
    EXPECT_EQ(pressed, mbRight);
    // The shift state carries both the Shift key and the pressed right button.
    EXPECT_EQ(shift, ssShift | ssRight);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
}
