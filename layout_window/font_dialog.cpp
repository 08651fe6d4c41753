/*
 * Runs the platform font dialog, seeded with the held font and the printer-font flag, and keeps
 * the choice only when confirmed.
 */
#include "layout_window/font_dialog.h"

#include "platform/message_box.h"

namespace TD::Lithoscan {

bool TFontDialog::Execute()
{
    platform::FontDialogRequest request;
    request.font = Font;
    request.printer_fonts = printer_fonts_;
    const std::optional<platform::TFont> chosen = platform::font_dialog(request);
    if (!chosen)
        return false;
    Font = *chosen;
    return true;
}

} // namespace TD::Lithoscan
