// The Messages tab: the window's message list, cleared or saved to a text
// file.
#include "layout_window/messages_tab.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>
#include <fstream>

#include "layout_window/tab_widgets.h"
#include "platform/gui/application.h"
#include "util/exception_message.h"
#include "util/gui/memo_output.h"

namespace TD::Lithoscan {

using namespace tab_widgets;

// The read-only memo takes the stretch of the row, and the Clear and Save buttons stack beside it.
// The buttons and the pop-up menu call the same two actions.
MessagesTab::MessagesTab(QWidget* page)
{
    auto* row = new QHBoxLayout(page);
    MessageMemo = new QPlainTextEdit(page);
    MessageMemo->setReadOnly(true);
    MessageMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    row->addWidget(MessageMemo, 1);
    auto* buttons = new QVBoxLayout;
    BitBtn2 = push_button(page, buttons, "Clear");
    BitBtn3 = push_button(page, buttons, "Save");
    buttons->addStretch(1);
    row->addLayout(buttons);

    MessagesMenu = new QMenu(page);
    Clearmessages1 = MessagesMenu->addAction("Clear messages");
    Savemessages1 = MessagesMenu->addAction("Save messages");
    // With a custom context menu policy, a right click emits customContextMenuRequested instead of
    // showing the editor's own menu.
    MessageMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(MessageMemo, &QWidget::customContextMenuRequested, &events_,
                     platform::guarded([this](const QPoint& at) { MessagesMenu->popup(MessageMemo->mapToGlobal(at)); }));
    QObject::connect(Clearmessages1, &QAction::triggered, &events_, platform::guarded([this] { Clearmessages1Click(); }));
    QObject::connect(Savemessages1, &QAction::triggered, &events_, platform::guarded([this] { Savemessages1Click(); }));
    on_click(BitBtn2, &events_, [this] { BitBtn2Click(); });
    on_click(BitBtn3, &events_, [this] { BitBtn3Click(); });

    // Set once here and reused for every save. Overwriting an existing file is confirmed by the
    // dialog.
    SaveMemoDialog.kind = platform::FileDialogKind::save;
    SaveMemoDialog.overwrite_prompt = true;
}

// appendPlainText adds the line as a new paragraph at the end of the memo.
void MessagesTab::AddMessage(const std::string& line)
{
    MessageMemo->appendPlainText(QString::fromStdString(line));
}

void MessagesTab::LogException(const char* context)
{
    using util::operator<<;
    // A null context becomes an empty prefix, so only the exception text is appended.
    std::string text = context ? context : "";
    util::append_exception_message(text);
    *MessageMemo << "\n" << text.c_str();
}

void MessagesTab::Clearmessages1Click()
{
    MessageMemo->clear();
}

// The button and the menu entry share one path.
void MessagesTab::BitBtn2Click()
{
    Clearmessages1Click();
}

void MessagesTab::Savemessages1Click()
{
    // A cancelled dialog returns silently and writes nothing.
    const platform::FileDialogResult chosen = platform::save_dialog(SaveMemoDialog);
    if (!chosen.ok())
        return;
    const std::string& name = chosen.file_name();
    // trunc replaces the whole content of an existing file.
    std::ofstream out(name, std::ios::out | std::ios::trunc);
    // The failure is reported as a line in the memo itself.
    if (!out) {
        AddMessage("Cannot create file: " + name);
        return;
    }
    // An empty memo has no lines (the editor still keeps one empty block).
    if (!MessageMemo->document()->isEmpty())
        for (QTextBlock line = MessageMemo->document()->begin(); line.isValid(); line = line.next())
            out << line.text().toStdString() << '\n';
    // A full disk shows only when the buffer reaches the file.
    out.close();
    // Write errors are reported after close. The memo text is kept, so the save can be tried
    // again.
    if (out.fail())
        AddMessage("Error: messages were not saved to " + name + ": the file could not be written.");
}

void MessagesTab::BitBtn3Click()
{
    Savemessages1Click();
}

} // namespace TD::Lithoscan
