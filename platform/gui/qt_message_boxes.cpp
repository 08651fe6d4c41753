/*
 * Puts Qt widgets behind MessageBoxes: the message box and the file, colour, font, folder and
 * print dialogs. Each dialog runs through on_gui_thread on the GUI thread while the calling thread
 * waits, and it writes its answer into a local of the caller that the lambda captures by
 * reference. Helpers map the portable button, icon and font types to Qt and back. qt_filters turns
 * a pipe-separated filter string into the dialog's name filters. Without a QApplication nothing is
 * shown: each call returns what it started with, and ask also prints the message on stderr.
 */
#include "platform/gui/qt_message_boxes.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>
#include <QThread>
#include <cstdio>

#include "platform/gui/device_canvas.h"
#include "platform/message_box.h"

namespace TD::platform {

namespace {

QMessageBox::StandardButtons qt_buttons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::ok: return QMessageBox::Ok;
    case MessageButtons::ok_cancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::yes_no: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::yes_no_cancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::retry_cancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageButtons::abort_retry_ignore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // Reached only for a value outside the enum, which gets a lone OK button.
    return QMessageBox::Ok;
}

QMessageBox::Icon qt_icon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::none: return QMessageBox::NoIcon;
    case MessageIcon::error: return QMessageBox::Critical;
    case MessageIcon::warning: return QMessageBox::Warning;
    case MessageIcon::information: return QMessageBox::Information;
    case MessageIcon::question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Maps the button that exec returned. For example, a yes/no box closed from its title bar answers
// no, and an OK/Cancel box closed the same way answers cancel.
MessageResult from_qt(int button, MessageButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return MessageResult::ok;
    case QMessageBox::Cancel: return MessageResult::cancel;
    case QMessageBox::Yes: return MessageResult::yes;
    case QMessageBox::No: return MessageResult::no;
    case QMessageBox::Retry: return MessageResult::retry;
    case QMessageBox::Abort: return MessageResult::abort;
    case QMessageBox::Ignore: return MessageResult::ignore;
    default: break;
    }
    // Closed without a button: the answer of the escape key.
    switch (buttons) {
    case MessageButtons::ok: return MessageResult::ok;
    case MessageButtons::yes_no: return MessageResult::no;
    case MessageButtons::abort_retry_ignore: return MessageResult::abort;
    default: return MessageResult::cancel;
    }
}

// Runs `show` on the GUI thread (the caller waits); false without a
// widget application, when nothing can be shown.
template <class Show>
bool on_gui_thread(Show&& show)
{
    auto* app = QCoreApplication::instance();
    // A null instance or a plain QCoreApplication fails the cast, since widgets need a
    // QApplication.
    if (!qobject_cast<QApplication*>(app))
        return false;
    // A blocking queued call made from the GUI thread itself would deadlock, so on that thread
    // `show` runs directly.
    if (QThread::currentThread() == app->thread())
        show();
    else
        QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
    return true;
}

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

QFont qt_font(const TFont& font)
{
    QFont result(qs(font.Name));
    // A negative Height is a pixel size with its sign flipped, a positive one is used as it is,
    // and 0 falls back to 11 pixels.
    result.setPixelSize(font.Height < 0 ? -font.Height : (font.Height > 0 ? font.Height : 11));
    result.setBold(font.Style & fsBold);
    result.setItalic(font.Style & fsItalic);
    result.setUnderline(font.Style & fsUnderline);
    result.setStrikeOut(font.Style & fsStrikeOut);
    return result;
}

class QtMessageBoxes : public MessageBoxes {
public:
    MessageResult ask(const MessageRequest& request) override
    {
        // This default answer stands when nothing can be shown.
        MessageResult result = default_answer(request.buttons);
        const bool shown = on_gui_thread([&] {
            QMessageBox box(qt_icon(request.icon), qs(request.caption), qs(request.text),
                            qt_buttons(request.buttons));
            result = from_qt(box.exec(), request.buttons);
        });
        if (!shown) // no widgets to show a box with: say it on the terminal
            std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        return result;
    }

    FileDialogResult file_dialog(const FileDialogRequest& request) override
    {
        FileDialogResult result;
        on_gui_thread([&] {
            QFileDialog dialog(nullptr, qs(request.title), qs(request.initial_dir));
            const QStringList filters = qt_filters(request.filter);
            dialog.setNameFilters(filters);
            // filter_index counts from 1. An index outside the list leaves the dialog on its own
            // first filter.
            if (request.filter_index >= 1 && request.filter_index <= filters.size())
                dialog.selectNameFilter(filters[request.filter_index - 1]);
            if (!request.file_name.empty())
                dialog.selectFile(qs(request.file_name));
            // The replace question and the default extension are asked and
            // applied by save_dialog, the same for every implementation.
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            if (request.kind == FileDialogKind::save) {
                dialog.setAcceptMode(QFileDialog::AcceptSave);
                // AnyFile accepts a name that does not exist yet.
                dialog.setFileMode(QFileDialog::AnyFile);
            } else {
                dialog.setAcceptMode(QFileDialog::AcceptOpen);
                // A new name is taken here; open_dialog asks before it goes.
                if (request.create_prompt && !request.multi_select)
                    dialog.setFileMode(QFileDialog::AnyFile);
                else
                    dialog.setFileMode(request.multi_select ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
            }
            // A cancelled dialog leaves `result` as it was default-constructed.
            if (dialog.exec() != QDialog::Accepted)
                return;
            for (const QString& file : dialog.selectedFiles())
                result.files.push_back(file.toStdString());
            // indexOf gives -1 for a filter that is not in the list, which makes 0 here, so the
            // request's own index is kept.
            result.filter_index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
            if (result.filter_index < 1)
                result.filter_index = request.filter_index;
        });
        return result;
    }

    std::optional<TColor> color_dialog(TColor initial) override
    {
        std::optional<TColor> result;
        on_gui_thread([&] {
            const QColor chosen = QColorDialog::getColor(QColor::fromRgb(to_pixel(initial)));
            // A cancelled colour dialog returns an invalid colour, which leaves `result` empty.
            if (chosen.isValid())
                result = RGB(chosen.red(), chosen.green(), chosen.blue());
        });
        return result;
    }

    std::optional<TFont> font_dialog(const FontDialogRequest& request) override
    {
        std::optional<TFont> result;
        on_gui_thread([&] {
            bool ok = false;
            // Qt lists the same fonts for screen and printer: the printer
            // renders through the same font database.
            const QFont chosen = QFontDialog::getFont(&ok, qt_font(request.font), nullptr,
                                                      request.printer_fonts ? "Printer Font" : "Font");
            if (!ok)
                return;
            TFont font = request.font;
            font.Name = chosen.family().toStdString();
            // For a point-sized font, 12 points at 96 pixels per inch gives 12 * 96 / 72 + 0.5 =
            // 16.5, which truncates to 16 pixels.
            const int pixels = chosen.pixelSize() > 0 ? chosen.pixelSize()
                                                      : static_cast<int>(chosen.pointSizeF() * font.PixelsPerInch / 72 + 0.5);
            // The height is stored negative, as a pixel size; qt_font reads it back that way.
            font.Height = -pixels;
            // The style is rebuilt from the four flags alone, so any other bits of request.font's
            // style are dropped.
            font.Style = (chosen.bold() ? TFontStyles{fsBold} : 0u) | (chosen.italic() ? TFontStyles{fsItalic} : 0u) |
                         (chosen.underline() ? TFontStyles{fsUnderline} : 0u) |
                         (chosen.strikeOut() ? TFontStyles{fsStrikeOut} : 0u);
            result = font;
        });
        return result;
    }

    std::optional<std::string> folder_dialog(const std::string& title, const std::string& initial_dir) override
    {
        std::optional<std::string> result;
        on_gui_thread([&] {
            const QString folder = QFileDialog::getExistingDirectory(nullptr, qs(title), qs(initial_dir));
            if (!folder.isEmpty())
                result = folder.toStdString();
        });
        return result;
    }

    bool print_dialog(PrintDialogRequest& request) override
    {
        bool accepted = false;
        on_gui_thread([&] {
            // The fallback printer is used only when the request brings none, and it is gone once
            // the lambda returns. The copy count goes back into the request only when the dialog
            // is accepted.
            QPrinter fallback;
            QPrinter* printer = request.printer ? request.printer : &fallback;
            printer->setCopyCount(request.copies);
            QPrintDialog dialog(printer);
            dialog.setMinMax(request.min_page, request.max_page);
            accepted = dialog.exec() == QDialog::Accepted;
            if (accepted)
                request.copies = printer->copyCount();
        });
        return accepted;
    }
};

// The one instance, with static storage, so the pointer handed out by use_qt_message_boxes stays
// valid for the life of the program.
QtMessageBoxes qt_boxes;

} // namespace

QStringList qt_filters(const std::string& filter)
{
    // The parts alternate between description and patterns. A trailing description without
    // patterns is dropped: "Text|*.txt|Odd" yields only "Text (*.txt)".
    const QStringList parts = qs(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Descriptions often name their patterns already ("DSPF files
        // (*.dspf)"); the dialog reads the patterns from the last brackets,
        // so the ones filtered by are shown there, once.
        QString description = parts[i].trimmed();
        const qsizetype open = description.lastIndexOf('(');
        // Only a description ending in ')' loses its last bracket group; "A (b) c" keeps its
        // brackets.
        if (description.endsWith(')') && open >= 0)
            description = description.left(open).trimmed();
        filters << description + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    }
    return filters;
}

void use_qt_message_boxes()
{
    set_default_message_boxes(&qt_boxes);
}

} // namespace TD::platform
