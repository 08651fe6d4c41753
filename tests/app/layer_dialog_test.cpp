#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/layer_dialog.h"
#include "platform/gui/bitmap.h"

using namespace TD::platform;

namespace {

TColor pixel(TLayerDialog& dialog, int x, int y)
{
    return from_pixel(dialog.PaintBox1->Backing().Image().pixel(x, y));
}

void press(QWidget& widget, int x, int y)
{
    const QPointF at(x, y);
    QMouseEvent event(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

} // namespace

TEST(LayerDialog, FormLayout)
{
    TLayerDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Styles");
    EXPECT_EQ(dialog.size(), QSize(444, 666));
    EXPECT_EQ(dialog.PaintBox1->geometry(), QRect(24, 16, 393, 597));
    EXPECT_EQ(dialog.PaintBox1->toolTip(), "click to pick up style");
    EXPECT_EQ(dialog.BitBtn1->geometry(), QRect(116, 628, 75, 25));
    EXPECT_EQ(dialog.BitBtn2->geometry(), QRect(252, 628, 75, 25));
    EXPECT_EQ(dialog.selected_style, 0);
}

TEST(LayerDialog, StyleBoxesRunLeftToRightThenDown)
{
    TLayerDialog dialog;
    EXPECT_EQ(dialog.StyleRect(0), (TRect{15, 4, 79, 20}));
    EXPECT_EQ(dialog.StyleRect(3), (TRect{297, 4, 361, 20}));
    EXPECT_EQ(dialog.StyleRect(5), (TRect{109, 28, 173, 44}));
    EXPECT_EQ(dialog.StyleRect(95), (TRect{297, 556, 361, 572}));
    for (int i = 0; i < 96; ++i) {
        EXPECT_EQ(dialog.StyleRect(i).Width(), 64);
        EXPECT_EQ(dialog.StyleRect(i).Height(), 16);
    }
}

TEST(LayerDialog, ClickStrictlyInsideABoxSelectsIt)
{
    TLayerDialog dialog;
    struct Click {
        int x, y, selected;
    };
    // Inside style 5; on its left border; between boxes; in the margin; a
    // corner just inside style 95.
    const Click clicks[] = {{120, 30, 5}, {109, 35, 5}, {90, 10, 5}, {5, 5, 5}, {300, 21, 5}, {16, 5, 0},
                            {360, 571, 95}, {361, 571, 95}, {110, 29, 5}};
    for (const Click& click : clicks) {
        dialog.PaintBox1MouseDown(mbLeft, 0, click.x, click.y);
        EXPECT_EQ(dialog.selected_style, click.selected) << click.x << "," << click.y;
    }
    // Through the widget: any button selects.
    press(*dialog.PaintBox1, 120 + 94, 30);
    EXPECT_EQ(dialog.selected_style, 6);
}

TEST(LayerDialog, PaintFramesTheSelectedStyleInRedAndFillsWithPictures)
{
    TLayerDialog dialog;
    dialog.selected_style = 81;
    dialog.PaintBox1Paint();
    const TRect selected = dialog.StyleRect(81); // (109, 484) - (173, 500)
    // Red pen three pixels wide, centred on the box border.
    for (int dx : {-1, 0, 1})
        EXPECT_EQ(pixel(dialog, selected.Left + dx, selected.Top + 5), clRed) << dx;
    EXPECT_EQ(pixel(dialog, selected.Left - 2, selected.Top + 5), clWhite);
    EXPECT_EQ(pixel(dialog, selected.Left + 2, selected.Top + 5), RGB(255, 124, 128)); // style 81 solid
    // Others: black, one pixel.
    const TRect other = dialog.StyleRect(80);
    EXPECT_EQ(pixel(dialog, other.Left, other.Top + 5), clBlack);
    EXPECT_EQ(pixel(dialog, other.Left + 1, other.Top + 5), RGB(255, 51, 0));
    EXPECT_EQ(pixel(dialog, other.Right - 1, other.Top + 5), clBlack);
    EXPECT_EQ(pixel(dialog, other.Right, other.Top + 5), clWhite); // right edge excluded
    // The number sits near the centre in black, over the fill.
    int text = 0;
    for (int y = other.Top + 1; y < other.Bottom - 1; ++y)
        for (int x = other.Left + 20; x < other.Right - 20; ++x)
            text += pixel(dialog, x, y) == clBlack;
    EXPECT_GT(text, 5);
    // The pattern was only lent to the brush.
    EXPECT_EQ(dialog.PaintBox1->Canvas()->Brush.Bitmap, nullptr);
}

TEST(LayerDialog, ShowingDrawsAndAClickMovesTheRedFrame)
{
    TLayerDialog dialog;
    dialog.show();
    const TRect first = dialog.StyleRect(0);
    EXPECT_EQ(pixel(dialog, first.Left - 1, first.Top + 5), clRed);
    // The screen shows the backing bitmap as drawn.
    const QImage shown = dialog.PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, dialog.PaintBox1->Backing().Image());
    dialog.PaintBox1MouseDown(mbRight, 0, 120, 30);
    EXPECT_EQ(pixel(dialog, first.Left - 1, first.Top + 5), ColorToRGB(clBtnFace));
    EXPECT_EQ(pixel(dialog, first.Left, first.Top + 5), clBlack);
    EXPECT_EQ(pixel(dialog, dialog.StyleRect(5).Left - 1, 35), clRed);
    // A click on a gap draws nothing anew.
    dialog.PaintBox1->Canvas()->SetPixel(0, 0, clBlue);
    dialog.PaintBox1MouseDown(mbLeft, 0, 5, 5);
    EXPECT_EQ(pixel(dialog, 0, 0), clBlue);
}

TEST(LayerDialog, CancelKeepsTheCallersChoiceAndThePickerRemembersTheClick)
{
    TLayerDialog dialog;
    int layer_style = 12; // the caller's style, taken from the picker on OK only
    QTimer::singleShot(0, &dialog, [&] {
        press(*dialog.PaintBox1, 120, 30);
        dialog.BitBtn2->click();
    });
    if (dialog.ShowModal() == mrOk)
        layer_style = dialog.selected_style;
    EXPECT_EQ(layer_style, 12);
    EXPECT_EQ(dialog.selected_style, 5); // the picker opens on it next time

    QTimer::singleShot(0, &dialog, [&] {
        press(*dialog.PaintBox1, 120 + 94, 30);
        dialog.BitBtn1->click();
    });
    if (dialog.ShowModal() == mrOk)
        layer_style = dialog.selected_style;
    EXPECT_EQ(layer_style, 6);
}
