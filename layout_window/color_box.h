#pragma once
// A colour box: a drop-down of the sixteen standard colours, each shown by
// its name beside a swatch, with one colour selected. OnChange is Qt's
// currentIndexChanged (also when the selection is set from code).
#include <QComboBox>

#include "platform/color.h"

namespace TD::Lithoscan {

class TColorBox : public QComboBox {
public:
    // `selected` must be one of the standard colours (else the first,
    // black, is selected).
    TColorBox(QWidget* parent, platform::TColor selected);

    platform::TColor Selected() const;
    // Selects `colour` when it is listed; returns whether it was.
    bool SetSelected(platform::TColor colour);
};

} // namespace TD::Lithoscan
