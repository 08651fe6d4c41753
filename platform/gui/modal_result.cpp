/*
 * Turns a dialog's exec outcome into the component library's modal results.
 */
#include "platform/gui/modal_result.h"

#include <QDialog>

namespace TD::platform {

TModalResult show_modal(QDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

} // namespace TD::platform
