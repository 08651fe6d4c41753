#pragma once
// The style picker ("Styles"): all 96 fill styles in a grid of 4 columns,
// each a framed box filled with its picture and labelled with its number.
// A click strictly inside a box selects that style (red frame, 3 pixels);
// OK and Cancel close the window, and the caller takes `selected_style`
// only on OK. The selection survives closing: the picker opens on the
// style picked last. Made once at start-up and kept for the whole run.
#include <QDialog>
#include <QPushButton>

#include "platform/canvas_tools.h"
#include "platform/gui/modal_result.h"
#include "platform/gui/paint_box.h"

class TLayerDialog : public QDialog {
public:
    explicit TLayerDialog(QWidget* owner = nullptr);
    ~TLayerDialog() override;

    TD::platform::TPaintBox* PaintBox1;
    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // Cancel

    int selected_style = 0;

    // The box of style i (0 to 95) in the paint box: columns (width - 15) / 4
    // wide, rows (height - 4) / 24 high, each box inset by 15 and 4 pixels.
    TD::platform::TRect StyleRect(int i) const;

    void PaintBox1Paint();
    void PaintBox1MouseDown(TD::platform::TMouseButton button, TD::platform::TShiftState shift, int X, int Y);

    TD::platform::TModalResult ShowModal();

protected:
    void showEvent(QShowEvent* event) override;
};
