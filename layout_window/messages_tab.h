#pragma once
// The Messages tab: the window's message list, which every stage of the
// window adds lines to through the window's face, cleared or saved to a
// text file from the tab's buttons or its pop-up menu.
#include <QObject>
#include <string>

#include "layout_window/window_face.h"
#include "platform/message_box.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace TD::Lithoscan {

class MessagesTab : public WindowTab {
public:
    // Builds the tab's controls on `page`.
    explicit MessagesTab(QWidget* page);

    // One line added to MessageMemo.
    void AddMessage(const std::string& line);
    // Inside a catch block only: a line break, the context and the text of
    // the exception being handled, appended to MessageMemo.
    void LogException(const char* context);

    void Clearmessages1Click();
    void BitBtn2Click();
    void Savemessages1Click();
    void BitBtn3Click();

    // ---- the controls ------------------------------------------------------
    QPlainTextEdit* messageMemo() const { return MessageMemo; }

private:
    QPlainTextEdit* MessageMemo;
    QPushButton *BitBtn2, *BitBtn3;
    QMenu* MessagesMenu;
    QAction *Clearmessages1, *Savemessages1;
    platform::FileDialogRequest SaveMemoDialog;
    // The context of the tab's handlers: they end with the tab.
    QObject events_;
};

} // namespace TD::Lithoscan
