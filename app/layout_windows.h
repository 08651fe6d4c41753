#pragma once
// How the project manager makes layout windows, and what it asks of them.
//
// A layout window is a top-level window owned by the project manager frame
// (its Qt parent, with the Qt::Window flag), made on one cell or, as a
// compare window, on two. The frame keeps the windows it made in making
// order; the main window's window list reads their captions, window states
// and closes them through plain QWidget calls.
//
// The layout window itself lives in layout_window/ (below this library);
// `layout_window_kind` is the one place that binds it: a `TLayoutForm`,
// a window of its own unless its dock hook is set. Tests of the frame and
// the window list use `CellWindow`, a plain window on the cell that shows
// its name, file and box.
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

namespace TD::Lithoscan {

class CellView;

struct LayoutWindowKind {
    // A new window owned by `owner` on `cell1` and, for a compare window,
    // `cell2` (else null). The caller shows it.
    std::function<QWidget*(QWidget* owner, CellView* cell1, CellView* cell2)> make;
    // The path of the file of the window's first (which 1) or second
    // (which 2) cell; "" when the window has no such cell.
    std::function<std::string(const QWidget* window, int which)> cell_file_name;
    // The colour or fill style of layer `key` of `file` changed: a window
    // showing it draws it anew. Unset for windows that draw no layers.
    std::function<void(QWidget* window, const std::string& file, unsigned key)> layer_look_changed;
};

// The kind in use (the layout window); replace it to make other windows.
LayoutWindowKind& layout_window_kind();
// The kind that makes layout windows.
LayoutWindowKind layout_form_kind();
// The kind that makes `CellWindow`s (the tests' windows).
LayoutWindowKind cell_window_kind();

// A window on one or two cells: its caption is the cell names, and a 200 ms
// timer keeps the text of its label (file, cell and box) up to date, as the
// layout window's timers read its cells while it lives.
class CellWindow : public QWidget {
public:
    CellWindow(QWidget* owner, CellView* cell1, CellView* cell2);

    std::string Cell1FileName() const;
    std::string Cell2FileName() const;

    QLabel* Label;
    QTimer* Timer;

private:
    void refresh();

    CellView* cell1_;
    CellView* cell2_;
};

} // namespace TD::Lithoscan
