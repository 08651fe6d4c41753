#pragma once
// The print-parameter window ("Print Parameters"): the choice between
// printing at screen resolution and at the printer's high resolution. It
// holds no data of its own: the state is which radio button is checked.
// The layout window's print command sets the two captions to the actual
// resolutions, shows it modally and reads the choice. Made once at start-up.
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/gui/modal_result.h"

class TPrintDialogForm : public QDialog {
public:
    explicit TPrintDialogForm(QWidget* owner = nullptr);

    QGroupBox* GroupBox1;
    QRadioButton* ScreenRB;
    QRadioButton* HiResRB;
    QPushButton* BitBtn1; // OK

    TD::platform::TModalResult ShowModal();

protected:
    void showEvent(QShowEvent* event) override;
};

// The one instance made at start-up (null before).
extern TPrintDialogForm* PrintDialogForm;
