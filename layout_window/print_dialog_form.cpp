/*
 * Builds the fixed-size print-parameter dialog: a group of two radio buttons above an OK button
 * that accepts it. ShowModal runs it through the platform's modal helper, and every show first
 * centres it on the main window, then lets the base dialog finish showing.
 */
#include "layout_window/print_dialog_form.h"

#include <QVBoxLayout>

#include "platform/gui/centre.h"

TPrintDialogForm* PrintDialogForm = nullptr;

TPrintDialogForm::TPrintDialogForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Print Parameters");
    setFixedSize(284, 136);
    GroupBox1 = new QGroupBox("Choose Resolution", this);
    GroupBox1->setGeometry(8, 6, 268, 82);
    ScreenRB = new QRadioButton("screen resolution 1600x1200 pixels", GroupBox1);
    HiResRB = new QRadioButton("high resolution 64069x64060 pixels", GroupBox1);
    auto* layout = new QVBoxLayout(GroupBox1);
    layout->addWidget(ScreenRB);
    layout->addWidget(HiResRB);
    // A dialog closed without any choice being made prints at screen resolution.
    ScreenRB->setChecked(true);
    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setGeometry(102, 98, 80, 28);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

TD::platform::TModalResult TPrintDialogForm::ShowModal()
{
    return TD::platform::show_modal(*this);
}

void TPrintDialogForm::showEvent(QShowEvent* event)
{
    TD::platform::centre_on_main_window(*this);
    QDialog::showEvent(event);
}
