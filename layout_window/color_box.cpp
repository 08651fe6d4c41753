/*
 * Fills a combo box with the sixteen colours of the table below, each item carrying a framed
 * swatch icon, the colour's name and the colour value stored as an unsigned in the item's data.
 * Selected and SetSelected both go through that stored data with the same cast, so a colour set is
 * the colour read back. The constructor falls back to the first entry when the requested colour is
 * not in the table.
 */
#include "layout_window/color_box.h"

#include <QPainter>
#include <QPixmap>

namespace TD::Lithoscan {

namespace {

// One entry of the drop-down; the table's order is the item order, so index 0 is the fallback
// selection.
struct NamedColour {
    const char* name;
    platform::TColor colour;
};

constexpr NamedColour standard_colours[] = {
    {"Black", platform::clBlack},   {"Maroon", platform::clMaroon}, {"Green", platform::clGreen},
    {"Olive", platform::clOlive},   {"Navy", platform::clNavy},     {"Purple", platform::clPurple},
    {"Teal", platform::clTeal},     {"Gray", platform::clGray},     {"Silver", platform::clSilver},
    {"Red", platform::clRed},       {"Lime", platform::clLime},     {"Yellow", platform::clYellow},
    {"Blue", platform::clBlue},     {"Fuchsia", platform::clFuchsia}, {"Aqua", platform::clAqua},
    {"White", platform::clWhite}};

// Builds an opaque QColor from the red, green and blue parts that GetRValue, GetGValue and
// GetBValue give for the colour.
QColor to_qcolor(platform::TColor c)
{
    return QColor(static_cast<int>(platform::GetRValue(c)), static_cast<int>(platform::GetGValue(c)),
                  static_cast<int>(platform::GetBValue(c)));
}

// A 16 by 12 pixmap filled with the colour; the frame runs to width-1 and height-1 so its
// one-pixel outline stays inside the pixmap.
QIcon swatch(platform::TColor c)
{
    QPixmap picture(16, 12);
    picture.fill(to_qcolor(c));
    QPainter frame(&picture);
    frame.setPen(Qt::black);
    frame.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    return QIcon(picture);
}

} // namespace

TColorBox::TColorBox(QWidget* parent, platform::TColor selected) : QComboBox(parent)
{
    for (const NamedColour& c : standard_colours)
        addItem(swatch(c.colour), QString::fromUtf8(c.name), QVariant::fromValue(static_cast<unsigned>(c.colour)));
    if (!SetSelected(selected))
        setCurrentIndex(0);
}

platform::TColor TColorBox::Selected() const
{
    // With no current item, currentData is an invalid QVariant and toUInt gives 0.
    return static_cast<platform::TColor>(currentData().toUInt());
}

bool TColorBox::SetSelected(platform::TColor colour)
{
    // The search value is cast exactly as the stored data was, so only an identical colour
    // matches; with no match the current item stays as it was.
    const int at = findData(QVariant::fromValue(static_cast<unsigned>(colour)));
    if (at < 0)
        return false;
    setCurrentIndex(at);
    return true;
}

} // namespace TD::Lithoscan
