#pragma once
// A font dialog that keeps its font between uses, as the Preferences tab's
// three font buttons need: the dialog opens on the font it holds and takes
// the user's choice when confirmed. One of them lists the printer's fonts.
#include "platform/canvas_tools.h"

namespace TD::Lithoscan {

class TFontDialog {
public:
    explicit TFontDialog(bool printer_fonts = false) : printer_fonts_(printer_fonts) {}

    // The font shown when the dialog opens and chosen when it closes.
    platform::TFont Font;

    // Shows the dialog (through the platform's dialog interface); true
    // when the user confirmed, Font then holding the choice.
    bool Execute();

    bool printer_fonts() const { return printer_fonts_; }

private:
    bool printer_fonts_;
};

} // namespace TD::Lithoscan
