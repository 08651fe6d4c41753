// Handing the rendered picture of cell 1 to the outside (an image file or
// the clipboard) and the Messages tab: the window's message list, cleared
// or saved to a text file.
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>
#include <fstream>

#include "layout_window/image_files.h"
#include "layout_window/layout_form.h"
#include "layout_window/tab_widgets.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::tab_widgets;

void TLayoutForm::BuildMessagesTab()
{
    auto* row = new QHBoxLayout(TabSheet1);
    MessageMemo = new QPlainTextEdit(TabSheet1);
    MessageMemo->setReadOnly(true);
    MessageMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    row->addWidget(MessageMemo, 1);
    auto* buttons = new QVBoxLayout;
    BitBtn2 = push_button(TabSheet1, buttons, "Clear");
    BitBtn3 = push_button(TabSheet1, buttons, "Save");
    buttons->addStretch(1);
    row->addLayout(buttons);

    MessagesMenu = new QMenu(this);
    Clearmessages1 = MessagesMenu->addAction("Clear messages");
    Savemessages1 = MessagesMenu->addAction("Save messages");
    MessageMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MessageMemo, &QWidget::customContextMenuRequested, this, platform::guarded([this](const QPoint& at) {
        MessagesMenu->popup(MessageMemo->mapToGlobal(at));
    }));
    connect(Clearmessages1, &QAction::triggered, this, platform::guarded([this] { Clearmessages1Click(); }));
    connect(Savemessages1, &QAction::triggered, this, platform::guarded([this] { Savemessages1Click(); }));
    on_click(BitBtn2, this, [this] { BitBtn2Click(); });
    on_click(BitBtn3, this, [this] { BitBtn3Click(); });

    SavePictureDialog1.kind = platform::FileDialogKind::save;
    SavePictureDialog1.title = "Save Picture";
    SavePictureDialog1.filter = "Bitmap Files (*.bmp)|*.bmp|JPEG Files (*.jpg)|*.jpg";
    SavePictureDialog1.overwrite_prompt = true;
    SaveMemoDialog.kind = platform::FileDialogKind::save;
    SaveMemoDialog.overwrite_prompt = true;
}

void TLayoutForm::AddMessage(const std::string& line)
{
    MessageMemo->appendPlainText(QString::fromStdString(line));
}

void TLayoutForm::ExportBtnClick()
{
    const platform::FileDialogResult chosen = platform::save_dialog(SavePictureDialog1);
    if (!chosen.ok())
        return;
    const std::string& name = chosen.file_name();
    // The file type chosen in the dialog decides, not the typed extension.
    const QImage picture = cell1_bitmap.get() ? cell1_bitmap->Image() : QImage();
    std::string failure;
    switch (chosen.filter_index) {
    case 1:
        failure = write_bmp_file(picture, name);
        if (failure.empty())
            AddMessage("Image was saved as bitmap file: " + name);
        break;
    case 2:
        failure = write_jpeg_file(picture, name);
        if (failure.empty())
            AddMessage("Image was saved as jpeg file: " + name);
        break;
    default:
        AddMessage("Error: unknown image file format.");
        return;
    }
    if (!failure.empty())
        AddMessage("Error: image was not saved to " + name + ": " + failure);
}

void TLayoutForm::CopyClbrdBtnClick()
{
    const QImage picture = cell1_bitmap.get() ? cell1_bitmap->Image() : QImage();
    // Nothing drawn yet: the clipboard keeps what it held, and the list says so.
    if (picture.isNull()) {
        AddMessage("Error: there is no image to copy to clipboard.");
        return;
    }
    QGuiApplication::clipboard()->setImage(picture);
    AddMessage("Image was copied to clipboard");
}

void TLayoutForm::Clearmessages1Click()
{
    MessageMemo->clear();
}

void TLayoutForm::BitBtn2Click()
{
    Clearmessages1Click();
}

void TLayoutForm::Savemessages1Click()
{
    const platform::FileDialogResult chosen = platform::save_dialog(SaveMemoDialog);
    if (!chosen.ok())
        return;
    const std::string& name = chosen.file_name();
    std::ofstream out(name, std::ios::out | std::ios::trunc);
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
    if (out.fail())
        AddMessage("Error: messages were not saved to " + name + ": the file could not be written.");
}

void TLayoutForm::BitBtn3Click()
{
    Savemessages1Click();
}
