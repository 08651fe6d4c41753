#pragma once
// The paint box: a widget with a backing bitmap that code draws on through
// Canvas() at any time (the draw timer, mouse feedback). Its paint event
// only blits the backing bitmap, so a repaint never recomposes.
//
// OnPaint is the box's drawing handler, run outside paint events: when the
// box is first shown, when it is resized and when code calls Invalidate.
// It may draw on the backing bitmap (pickers, previews) or only note that a
// redraw is due (the layout view, whose timer composes). With
// EraseBackground set the backing bitmap is filled with Color first, as the
// window system erases a window that draws itself from scratch. Growing the
// box keeps the backing pixels and whitens the new ones. Exceptions of the
// handlers are shown in the exception box (application.h).
#include <QWidget>
#include <functional>

#include "platform/gui/bitmap.h"

namespace TD::platform {

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Keys and buttons held during a mouse event, combined with |.
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using TShiftState = unsigned;

class TPaintBox : public QWidget {
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    // The backing bitmap's canvas, the bitmap sized to the box first.
    TCanvas* Canvas();
    TBitmap& Backing();
    const TBitmap& Backing() const { return backing_; }
    int Width() const { return width(); }
    int Height() const { return height(); }
    // Runs OnPaint now and blits the result at the next event round.
    void Invalidate();

    bool EraseBackground = false;
    TColor Color = clBtnFace;

    std::function<void()> OnPaint;
    std::function<void(TMouseButton button, TShiftState shift, int x, int y)> OnMouseDown;
    std::function<void(TMouseButton button, TShiftState shift, int x, int y)> OnMouseUp;
    std::function<void(TShiftState shift, int x, int y)> OnMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void draw();

    TBitmap backing_;
};

} // namespace TD::platform
