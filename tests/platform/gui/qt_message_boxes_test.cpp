// The Qt side of the boxes and dialogs: the file dialog's name filters, and
// what a box answers when the user leaves it without a button.
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/gui/qt_message_boxes.h"
#include "platform/message_box.h"

using namespace TD::platform;

namespace {

TEST(QtFileDialogFilters, NameEachPatternOnce)
{
    struct Case {
        const char* filter;
        std::vector<std::string> shown;
    } cases[] = {
        {"DSPF files (*.dspf;*.spf)|*.dspf;*.spf|All files (*)|*", {"DSPF files (*.dspf *.spf)", "All files (*)"}},
        {"Layouts|*.gds;*.gds2|All|*", {"Layouts (*.gds *.gds2)", "All (*)"}},
        {"Lithoscan Layers(*.lslayers)|*.lslayers", {"Lithoscan Layers (*.lslayers)"}},
        // A description whose brackets list the patterns another way: the
        // dialog's patterns are the ones filtered by.
        {"Text Files (*.txt, *.log)|*.txt;*.log", {"Text Files (*.txt *.log)"}},
        {"Notes (draft) files|*.txt", {"Notes (draft) files (*.txt)"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        std::vector<std::string> filters;
        for (const QString& name : qt_filters(c.filter))
            filters.push_back(name.toStdString());
        EXPECT_EQ(filters, c.shown);
    }
}

// The box is left by `leave` once it shows; a box still open after a
// while is answered Yes, so that a wrong mapping fails instead of waiting.
MessageResult leave_box(MessageButtons buttons, const std::function<void(QWidget*)>& leave)
{
    QTimer::singleShot(0, [leave] {
        if (QWidget* box = QApplication::activeModalWidget())
            leave(box);
    });
    QTimer::singleShot(5000, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(QMessageBox::Yes);
    });
    use_qt_message_boxes();
    const MessageResult answer = message_box("Save changes?", "Confirm", MessageIcon::question, buttons);
    set_default_message_boxes(nullptr);
    return answer;
}

TEST(QtMessageBoxes, EscapeOrClosingTheSaveQuestionMeansCancel)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> leave;
    } cases[] = {
        {"Escape",
         [](QWidget* box) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(box, &escape);
         }},
        {"the box's close button", [](QWidget* box) { box->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(leave_box(MessageButtons::yes_no_cancel, c.leave), MessageResult::cancel);
    }
}

} // namespace
