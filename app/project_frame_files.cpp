// The project manager's files and cells: adding and removing files, opening
// the selection (loads, the desktop's open action, layout windows), comparing
// two cells, the cell nodes of a loaded file and the icons of other files.
#include <QApplication>
#include <QScreen>

#include "app/desktop_open.h"
#include "app/layout_windows.h"
#include "app/project_frame.h"
#include "app/project_frame_guard.h"
#include "app/project_tree_rules.h"
#include "app/window_list_rules.h"
#include "model/cellview.h"
#include "model/gds_file.h"
#include "project/project_params.h"

namespace TD::Lithoscan {

using platform::ShowMessage;

namespace {

// The first-column text: a file node holds the file's path and a cell node the cell's name, and
// the lookups below use this text as their key.
std::string node_text(const QTreeWidgetItem* node)
{
    return node->text(0).toStdString();
}

// The node before `node` in tree order: the deepest last descendant of its
// previous sibling, else its parent.
QTreeWidgetItem* previous_node(QTreeWidgetItem* node)
{
    QTreeWidgetItem* parent = node->parent();
    // The index is -1 for the root; the root gets its parent (null) back, and a first child gets
    // its parent.
    const int index = parent ? parent->indexOfChild(node) : -1;
    if (!parent || index == 0)
        return parent;
    // Example: files A and B, with A holding cells x and y; the node before B is y, and the node
    // before x is A.
    QTreeWidgetItem* previous = parent->child(index - 1);
    while (previous->childCount() > 0)
        previous = previous->child(previous->childCount() - 1);
    return previous;
}

} // namespace

// Needs an open project, which means a root node. Paths already in the project are skipped. Each
// new path gets a tree node and a project entry, and starts with the unloaded-layout image. If
// anything throws, the loop ends with an error box, but the files added up to then stay. When the
// dialog returned files, the root is selected and expanded in every case.
void TProjectFrame::AddFilesBtnClick()
{
    QTreeWidgetItem* root = Root();
    if (!root)
        return;
    const platform::FileDialogResult chosen = platform::open_dialog(OpenDialog2);
    if (!chosen.ok())
        return;
    try {
        for (const std::string& path : chosen.files) {
            if (has_file(path))
                continue;
            QTreeWidgetItem* node = add_node(root, path, image_layout_unloaded);
            // add_file's result indexes current_project.files, which gives the file's detected
            // kind.
            const std::size_t index = add_file(path);
            const int kind = current_project.files[index].kind;
            // Files that are not layouts take the desktop's icon for the path, or the document
            // image when there is none.
            if (kind != FileParams::binary_gds && kind != FileParams::ascii_gds)
                SetImageIndex(node, ShellIconIndex(path, image_document));
        }
    } catch (...) {
        report_frame_error(__LINE__);
    }
    Select(root);
    root->setExpanded(true);
}

void TProjectFrame::RemoveFilesBtnClick()
{
    try {
        QTreeWidgetItem* root = Root();
        if (!root || root->childCount() == 0)
            return;
        // Last file first; the cell nodes below the last file are not visited.
        std::vector<QTreeWidgetItem*> collected;
        // The walk starts at the last file node and stops when previous_node reaches the root. The
        // cells of earlier files are visited on the way.
        for (QTreeWidgetItem* node = root->child(root->childCount() - 1); node && node != root;
             node = previous_node(node)) {
            if (!node->isSelected())
                continue;
            const FileParams& file = find_file_params(node_text(node));
            if (file.loader && !file.load_done())
                continue; // a loading file stays, without a word
            collected.push_back(node);
        }
        // Deleting happens in a second pass so that the walk above never meets a removed node. A
        // file that has a window open stays, and however many are refused, the user sees one
        // message.
        bool refused = false;
        for (QTreeWidgetItem* node : collected) {
            const std::string path = node_text(node);
            if (HasOpenWindows(path)) {
                refused = true;
                continue;
            }
            remove_file(path);
            delete_node(node);
        }
        if (refused)
            ShowMessage("Gds files that have open layout windows cannot be removed.\n"
                        "Close layout windows and then remove files from the project.");
    } catch (...) {
        report_frame_error(__LINE__);
    }
}

bool TProjectFrame::HasOpenWindows(const std::string& path) const
{
    const LayoutWindowKind& kind = layout_window_kind();
    const std::vector<QWidget*> windows = LayoutWindows();
    // Both cell slots are checked, so a compare window keeps both of its files in the project.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (kind.cell_file_name(*it, 1) == path || kind.cell_file_name(*it, 2) == path)
            return true;
    return false;
}

std::vector<QWidget*> TProjectFrame::LayoutWindows() const
{
    std::vector<QWidget*> windows;
    // A window the user closed is gone from the list at once, even while
    // its destruction is still pending.
    for (const QPointer<QWidget>& window : windows_)
        if (window && !window->isHidden())
            windows.push_back(window.data());
    return windows;
}

void TProjectFrame::open_window(CellView* cell1, CellView* cell2)
{
    // Windows closed by the user leave null entries behind: drop them.
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](const QPointer<QWidget>& w) { return !w; }),
                   windows_.end());
    // The last open window is the one the new window is cascaded from.
    const std::vector<QWidget*> open = LayoutWindows();
    QWidget* window = layout_window_kind().make(this, cell1, cell2);
    if (!open.empty()) {
        // The window manager may put every new window at the same place.
        // The frames step; a window not shown yet has no frame, so its
        // inner geometry is placed inside a frame like the last one's.
        const QRect frame = open.back()->frameGeometry();
        const QRect inner = open.back()->geometry();
        const QRect area = open.back()->screen()->availableGeometry();
        // The arguments are the last frame's top-left corner, the new window's outer size (its
        // inner size plus the last window's frame margins) and the screen's free area. QRect's
        // right() and bottom() are inclusive, hence the +1 for an exclusive edge. Example: a last
        // frame 1010 wide with an inner width of 1000 makes an 800-wide window count as 810.
        const util::Point<int> at = cascade_position(
            {frame.left(), frame.top()},
            {window->width() + frame.width() - inner.width(), window->height() + frame.height() - inner.height()},
            {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
        // Turns the cascaded frame corner back into an inner position by adding the last window's
        // offset from frame to client.
        window->setGeometry(at.x + inner.left() - frame.left(), at.y + inner.top() - frame.top(), window->width(),
                            window->height());
    }
    // The window is recorded only after it has been placed, so it never cascades from itself.
    windows_.emplace_back(window);
    window->show();
}

void TProjectFrame::open_file_node(QTreeWidgetItem* node)
{
    const std::string path = node_text(node);
    FileParams& file = find_file_params(path);
    // A layout file starts loading only when it has no loader yet. A second Execute, during or
    // after the load, does nothing.
    if (file.kind == FileParams::binary_gds || file.kind == FileParams::ascii_gds) {
        if (!file.loader)
            file.load();
        return;
    }
    // Other files go to the desktop's open action unless refusal_reason names a reason. That
    // reason is shown to the user instead.
    const std::string refusal = refusal_reason(path);
    if (!refusal.empty())
        ShowMessage("Cannot open " + path + ": " + refusal + ".");
    else
        open_on_desktop(this, path);
}

void TProjectFrame::open_cell_node(QTreeWidgetItem* node)
{
    // Each lookup fails without a word: a file no longer in the project, a file with no loaded
    // layout, or a missing cell.
    const std::string file_path = node_text(node->parent());
    if (!has_file(file_path))
        return;
    GdsFile* layout = find_file_params(file_path).gds_file();
    if (!layout)
        return;
    CellView* cell = layout->find_cell(node_text(node));
    if (!cell)
        return;
    if (empty_for_opening(cell->cell))
        ShowMessage("Cell " + cell->cell.name + " is empty.");
    else
        open_window(cell, nullptr);
}

void TProjectFrame::ExecuteBtnClick()
{
    // Depth is read from the parent chain: the root is skipped, depth 1 means a file and depth 2 a
    // cell, and deeper nodes are ignored. Each node has its own try, so one failure does not stop
    // the rest.
    for (std::size_t i = 0; i < Selections().size(); ++i) {
        QTreeWidgetItem* node = Selections()[i];
        QTreeWidgetItem* parent = node->parent();
        if (!parent)
            continue; // the root
        if (!parent->parent()) {
            try {
                open_file_node(node);
            } catch (...) {
                report_frame_error(__LINE__);
            }
        } else if (!parent->parent()->parent()) {
            try {
                open_cell_node(node);
            } catch (...) {
                report_frame_error(__LINE__);
            }
        }
    }
}

void TProjectFrame::CompareCells()
{
    try {
        const std::vector<QTreeWidgetItem*> selected = Selections();
        // Works only with exactly two selected nodes. The first one selected becomes the window's
        // first cell.
        if (selected.size() != 2)
            return;
        CellView* cells[2] = {nullptr, nullptr};
        for (int i = 0; i < 2; ++i) {
            QTreeWidgetItem* parent = selected[i]->parent();
            // A selected root leaves its slot null, which ends in the "empty" message below.
            if (!parent)
                continue;
            if (GdsFile* layout = find_file_params(node_text(parent)).gds_file())
                cells[i] = layout->find_cell(node_text(selected[i]));
        }
        if (cells[0] && !empty_for_opening(cells[0]->cell) && cells[1] && !empty_for_opening(cells[1]->cell))
            open_window(cells[0], cells[1]);
        else
            ShowMessage("Cannot perform operation. Some cells are empty");
    } catch (...) {
        report_frame_error(__LINE__);
    }
}

bool TProjectFrame::FillCells(QTreeWidgetItem* node, bool show_all)
{
    try {
        // The show-all flag is stored before any check, so ShowAll reports the request even when
        // nothing is filled.
        node->setData(0, Qt::UserRole, show_all ? 1 : 0);
        const FileParams& file = find_file_params(node_text(node));
        // Non-layout files and loads that are unfinished or failed keep their current child nodes
        // and return false.
        if ((file.kind != FileParams::binary_gds && file.kind != FileParams::ascii_gds) || !file.load_done() ||
            !file.load_succeeded())
            return false;
        // The old cell nodes are removed last first, through delete_node.
        while (node->childCount() > 0)
            delete_node(node->child(node->childCount() - 1));
        GdsFile* layout = file.gds_file();
        if (!layout)
            return false;
        for (const auto& [name, cell] : layout->cells) {
            const int image = cell_node_image(cell->cell, show_all);
            // A negative image from cell_node_image leaves that cell out of the tree.
            if (image >= 0)
                add_node(node, name, image);
        }
        return true;
    } catch (...) {
        report_frame_error_text("Can't show gds cells. ");
        return false;
    }
}

int TProjectFrame::ShellIconIndex(const std::string& path, int default_index)
{
    const QIcon icon = desktop_file_icon(path);
    if (icon.isNull())
        return default_index;
    // Every call adds the icon to the image list again. A null icon or a failed add gives
    // default_index.
    const int index = ImageList1.Add(icon);
    return index < 0 ? default_index : index;
}

} // namespace TD::Lithoscan
