#pragma once
// What a modal window reports when it closes (the component library's
// modal results), and showing a Qt dialog modally with that answer.
class QDialog;

namespace TD::platform {

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// Shows `dialog` modally: mrOk when it was accepted, else mrCancel (also
// for the window's close button).
TModalResult show_modal(QDialog& dialog);

} // namespace TD::platform
