/*
 * Builds the two LayoutWindowKind tables that tell the project manager how to make a window on one
 * or two cells and how to query it later, and defines CellWindow, a minimal window that shows its
 * cells' file, name and box. Each query lambda downcasts the window with dynamic_cast and returns
 * an empty result, or does nothing, when the window is of another class, so a kind only answers
 * for windows of its own class. layout_window_kind holds the kind in use, which starts as the
 * layout form kind.
 */
#include "app/layout_windows.h"

#include <QVBoxLayout>

#include "layout_window/layout_form.h"
#include "model/cellview.h"
#include "platform/gui/application.h"

namespace TD::Lithoscan {

namespace {

// Gives two lines: the cell's file name, then its name and box corners. For a box from (0,0) to
// (10,5), the second line ends in "(0, 0) - (10, 5)". A null cell gives an empty string.
std::string describe(const CellView* cell)
{
    if (!cell)
        return {};
    const Rect& box = cell->cell.box();
    return cell->file_name() + "\n" + cell->cell.name + "  (" + std::to_string(box.x0) + ", " + std::to_string(box.y0) +
           ") - (" + std::to_string(box.x1) + ", " + std::to_string(box.y1) + ")";
}

} // namespace

LayoutWindowKind cell_window_kind()
{
    LayoutWindowKind kind;
    kind.make = [](QWidget* owner, CellView* cell1, CellView* cell2) -> QWidget* {
        return new CellWindow(owner, cell1, cell2);
    };
    kind.cell_file_name = [](const QWidget* window, int which) -> std::string {
        const auto* cell_window = dynamic_cast<const CellWindow*>(window);
        if (!cell_window)
            return {};
        // Any value of which other than 1 selects the second cell.
        return which == 1 ? cell_window->Cell1FileName() : cell_window->Cell2FileName();
    };
    return kind;
}

LayoutWindowKind layout_form_kind()
{
    LayoutWindowKind kind;
    kind.make = [](QWidget* owner, CellView* cell1, CellView* cell2) -> QWidget* {
        auto* form = new TLayoutForm(owner, cell1, cell2);
        // A window of its own unless the main window docks it.
        if (TLayoutForm::dock_hook)
            TLayoutForm::dock_hook(*form);
        else
            form->StandAlone();
        return form;
    };
    kind.cell_file_name = [](const QWidget* window, int which) -> std::string {
        const auto* form = dynamic_cast<const TLayoutForm*>(window);
        if (!form)
            return {};
        return which == 1 ? form->Cell1FileName() : form->Cell2FileName();
    };
    kind.layer_look_changed = [](QWidget* window, const std::string& file, unsigned key) {
        // Only layout forms redraw; any other window is passed over silently.
        if (auto* form = dynamic_cast<TLayoutForm*>(window))
            form->Layers().LayerLookChanged(file, key);
    };
    return kind;
}

LayoutWindowKind& layout_window_kind()
{
    // Made on the first call only, so a kind assigned through the returned reference stays in use
    // for the rest of the program.
    static LayoutWindowKind kind = layout_form_kind();
    return kind;
}

CellWindow::CellWindow(QWidget* owner, CellView* cell1, CellView* cell2)
    : QWidget(owner, Qt::Window), cell1_(cell1), cell2_(cell2)
{
    std::string caption = cell1 ? cell1->cell.name : std::string();
    if (cell2)
        caption += " <-> " + cell2->cell.name;
    // Closing the window also deletes it, so pointers kept to it are not valid after close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(caption));
    resize(640, 480);
    Label = new QLabel(this);
    Label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label);
    Timer = new QTimer(this);
    Timer->setInterval(200);
    connect(Timer, &QTimer::timeout, this, platform::guarded([this] { refresh(); }));
    Timer->start();
    // Fills the label at once rather than leaving it blank until the first 200 ms tick.
    refresh();
}

std::string CellWindow::Cell1FileName() const
{
    return cell1_ ? cell1_->file_name() : std::string();
}

std::string CellWindow::Cell2FileName() const
{
    return cell2_ ? cell2_->file_name() : std::string();
}

void CellWindow::refresh()
{
    std::string text = describe(cell1_);
    // A compare window shows the second cell after a blank line.
    if (cell2_)
        text += "\n\n" + describe(cell2_);
    Label->setText(QString::fromStdString(text));
}

} // namespace TD::Lithoscan
