#include "app/layer_dialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <string>

#include "platform/gui/pattern_pictures.h"
#include "util/gui/pattern_bitmap.h"

using namespace TD::platform;

namespace {

constexpr int style_columns = 4;
// Rows of the grid: as many as the styles fill, the last one possibly short.
const unsigned style_rows = (pattern_count + style_columns - 1) / style_columns;

// Clears the brush pattern when a paint ends, also by an exception, so the
// canvas never keeps a picture its holder has freed.
struct BrushPatternReset {
    TCanvas* canvas;
    ~BrushPatternReset() { canvas->Brush.Bitmap = nullptr; }
};

} // namespace

TLayerDialog::TLayerDialog(QWidget* owner) : QDialog(owner, Qt::Tool)
{
    setWindowTitle("Styles");
    setFixedSize(444, 666);
    QFont tahoma("Tahoma");
    tahoma.setPixelSize(11);
    setFont(tahoma);

    PaintBox1 = new TPaintBox(this);
    PaintBox1->setGeometry(24, 16, 393, 597);
    PaintBox1->setToolTip("click to pick up style");
    // Each paint draws every box anew on the form's ground, so a frame that
    // moved leaves nothing behind.
    PaintBox1->EraseBackground = true;
    PaintBox1->Canvas()->Font.Name = "Tahoma";
    PaintBox1->Canvas()->Font.Height = -11;
    PaintBox1->OnPaint = [this] { PaintBox1Paint(); };
    PaintBox1->OnMouseDown = [this](TMouseButton button, TShiftState shift, int x, int y) {
        PaintBox1MouseDown(button, shift, x, y);
    };

    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setGeometry(116, 628, 75, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    BitBtn2 = new QPushButton("Cancel", this);
    BitBtn2->setGeometry(252, 628, 75, 25);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TLayerDialog::~TLayerDialog()
{
    // A pattern left on the brush belongs to the holder that loaded it (and
    // is freed with it): only the reference goes.
    PaintBox1->Canvas()->Brush.Bitmap = nullptr;
}

TRect TLayerDialog::StyleRect(int i) const
{
    const unsigned w = (static_cast<unsigned>(PaintBox1->Width()) - 15) / style_columns;
    const unsigned h = (static_cast<unsigned>(PaintBox1->Height()) - 4) / style_rows;
    const int c = i % style_columns;
    const int r = i / style_columns;
    const int width = static_cast<int>(w);
    const int height = static_cast<int>(h);
    return {c * width + 15, r * height + 4, c * width + width - 15, r * height + height - 4};
}

void TLayerDialog::PaintBox1Paint()
{
    TCanvas* canvas = PaintBox1->Canvas();
    BrushPatternReset reset{canvas};
    for (int i = 0; i < pattern_count; ++i) {
        const TD::util::Bitmap picture = TD::Lithoscan::load_pattern_bitmap(static_cast<unsigned>(i));
        if (i == selected_style) {
            canvas->Pen.Color = clRed;
            canvas->Pen.Width = 3;
        } else {
            canvas->Pen.Color = clBlack;
            canvas->Pen.Width = 1;
        }
        canvas->Brush.Color = clWhite;
        canvas->Brush.Style = bsSolid;
        canvas->Brush.Bitmap = picture.get();
        const TRect box = StyleRect(i);
        canvas->Rectangle(box);
        canvas->TextOut((box.Left + box.Right) / 2 - 4, (box.Top + box.Bottom) / 2 - 7, std::to_string(i));
        canvas->Brush.Bitmap = nullptr;
    }
}

void TLayerDialog::PaintBox1MouseDown(TMouseButton, TShiftState, int X, int Y)
{
    for (int i = 0; i < pattern_count; ++i) {
        const TRect box = StyleRect(i);
        if (box.Left < X && X < box.Right && box.Top < Y && Y < box.Bottom) {
            selected_style = i;
            PaintBox1->Invalidate();
            return;
        }
    }
}

TModalResult TLayerDialog::ShowModal()
{
    return show_modal(*this);
}

void TLayerDialog::showEvent(QShowEvent* event)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
