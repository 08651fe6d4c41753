// Handing the rendered picture of cell 1 to the outside: an image file or
// the clipboard.
#include <QClipboard>
#include <QGuiApplication>

#include "layout_window/image_files.h"
#include "layout_window/layout_form.h"

using namespace TD;
using namespace TD::Lithoscan;

void TLayoutForm::BuildImageExport()
{
    SavePictureDialog1.kind = platform::FileDialogKind::save;
    SavePictureDialog1.title = "Save Picture";
    SavePictureDialog1.filter = "Bitmap Files (*.bmp)|*.bmp|JPEG Files (*.jpg)|*.jpg";
    SavePictureDialog1.overwrite_prompt = true;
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
