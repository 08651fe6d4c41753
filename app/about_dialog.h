#pragma once
// The About box: the program's picture, its title and its build version.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <string>

namespace TD::Lithoscan {

// The picture of the About box, bitmap resource 1000.
inline constexpr int about_picture_resource = 1000;
// Registers the program's own pictures (the About picture) as bitmap
// resources; the entry calls it once before making the windows.
void register_program_pictures();

class TAboutDialog : public QDialog {
public:
    // `transparent` sets the picture's transparency; `picture_resource` 0 or
    // less shows no picture; `program_path` names the file whose version the
    // box shows.
    TAboutDialog(QWidget* owner, bool transparent, int picture_resource, const std::string& title,
                 const std::string& program_path);

    QLabel* Image1;
    QLabel* NameLabel;
    QLabel* VersionLabel;
    QPushButton* BitBtn1; // OK

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace TD::Lithoscan
