#pragma once
// The project tree's image list: nine fixed 16x16 pictures drawn by the
// program (see TreeImage), then the desktop's icons of other files, one
// appended for every file shown.
#include <QIcon>
#include <string>
#include <vector>

namespace TD::Lithoscan {

class TImageList {
public:
    // The nine fixed pictures.
    TImageList();

    int Count() const { return static_cast<int>(icons_.size()); }
    // Appends an icon; its index, or -1 when the icon is null.
    int Add(const QIcon& icon);
    // The icon at `index`; a null icon outside the list.
    QIcon icon(int index) const;

private:
    std::vector<QIcon> icons_;
};

// The desktop's small icon for a file, from the icon theme by the file's
// type; a null icon when the theme has none.
QIcon desktop_file_icon(const std::string& path);

} // namespace TD::Lithoscan
