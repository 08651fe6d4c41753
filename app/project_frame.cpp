/*
 * Builds and drives the project pane: a tool bar, a tree whose root shows the project path, whose
 * children are the project's files and whose grandchildren are a layout file's cells, and an info
 * panel beside it. Signals from the buttons, the tree and the pop-up menu go through
 * platform::guarded to handlers that open, close, save and edit current_project. selection_order_
 * keeps the selected nodes in the order they were picked. Its front is the node that the info
 * panel, the buttons and the pop-up menu act on. A 200 ms timer refreshes the buttons and the file
 * icons, and it lists a layout's cells once its load has finished.
 */
#include "app/project_frame.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/layout_windows.h"
#include "app/project_damage.h"
#include "app/project_frame_guard.h"
#include "app/project_tree_rules.h"
#include "app/recent_projects.h"
#include "platform/gui/application.h"
#include "project/project_document.h"
#include "project/save_file.h"
#include "util/error_dialog.h"
#include "util/file_helpers.h"
#include "util/gui/cursor_swapper.h"

namespace TD::Lithoscan {

using platform::ShowMessage;

namespace {

// An error box for a path that is not opened; the normal cursor while it waits.
void report_not_opened(const std::string& text)
{
    // Declared before the box, so it is destroyed after it: the normal cursor stays until the box
    // is gone.
    util::CursorSwapper normal(platform::crDefault);
    util::ErrorDialog box;
    box.message = text;
}

// Reports why and returns false for a folder or for anything named or shaped like a project that
// project_damage finds wrong; any other file passes and is opened as data.
bool openable_as_project(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        report_not_opened(path + " is a folder, not a project or layout file.");
        return false;
    }
    // A project document that does not read is reported, never opened as
    // a one-file project holding itself: saving that would overwrite it.
    if (has_project_extension(path) || util::is_xml_document(path, "LithoscanProject"))
        if (const std::string damage = project_damage(path); !damage.empty()) {
            report_not_opened("The project " + path + " was not opened: " + damage + ".");
            return false;
        }
    return true;
}

// Per-node values are kept in the item's own data under these roles: show_all_role is read as
// nonzero for the Show All Cells choice, and image_role holds the icon's index into ImageList1.
constexpr int show_all_role = Qt::UserRole;
constexpr int image_role = Qt::UserRole + 1;
// Set once a loaded file's cell nodes have been listed by the timer.
constexpr int cells_listed_role = Qt::UserRole + 2;

std::string node_text(const QTreeWidgetItem* node)
{
    return node->text(0).toStdString();
}

// A flat 23 by 22 button at x on the tool bar's fixed row; the callers space them 29 pixels apart,
// from 19 to 251.
QToolButton* tool_button(QWidget* parent, int x, const char* hint, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setGeometry(x, 9, 23, 22);
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(16, 16));
    return button;
}

} // namespace

TProjectFrame::TProjectFrame(QWidget* owner) : QWidget(owner), Timer1(this)
{
    // build comes before the timer starts, because each tick reads the widgets that build makes.
    build();
    Timer1.SetInterval(200);
    Timer1.SetOnTimer([this] { Timer1Timer(); });
    Timer1.SetEnabled(true);
}

TProjectFrame::~TProjectFrame()
{
    // Stopped first so that no tick runs while the frame is being torn down.
    Timer1.SetEnabled(false);
    // The windows read cells of the project's layouts: they go first.
    close_layout_windows();
}

void TProjectFrame::build()
{
    setFont(QFont("Tahoma", 8));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel1 = new QWidget(this);
    // The tool bar has no layout: its buttons sit at fixed positions inside this 41-pixel strip.
    Panel1->setFixedHeight(41);
    NewProjectBtn = tool_button(Panel1, 19, "create new project", QStyle::SP_FileIcon);
    OpenProjectSB = tool_button(Panel1, 48, "open project", QStyle::SP_DialogOpenButton);
    SaveBtn = tool_button(Panel1, 77, "save project", QStyle::SP_DialogSaveButton);
    SaveAsBtn = tool_button(Panel1, 106, "save project as ...", QStyle::SP_DriveFDIcon);
    ExecuteBtn = tool_button(Panel1, 135, "open selected", QStyle::SP_MediaPlay);
    AddFilesBtn = tool_button(Panel1, 164, "add files", QStyle::SP_FileDialogNewFolder);
    RemoveFilesBtn = tool_button(Panel1, 193, "remove selected", QStyle::SP_TrashIcon);
    ExportLayersBtn = tool_button(Panel1, 222, "export layer assignments", QStyle::SP_ArrowUp);
    ImportLayersBtn = tool_button(Panel1, 251, "import layer assignments", QStyle::SP_ArrowDown);
    ParsingLogBtn = new QToolButton(Panel1);
    ParsingLogBtn->setAutoRaise(true);
    // Wider than the others because it shows its text beside the icon.
    ParsingLogBtn->setGeometry(360, 9, 110, 22);
    ParsingLogBtn->setText("parsing log");
    ParsingLogBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    ParsingLogBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    outer->addWidget(Panel1);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    TreeView1 = new QTreeWidget(Splitter1);
    TreeView1->setHeaderHidden(true);
    TreeView1->setIndentation(35);
    TreeView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    TreeView1->setToolTip("right-click for pop-up menu");
    TreeView1->setIconSize(QSize(16, 16));
    Panel2 = new QWidget(Splitter1);
    Splitter1->addWidget(TreeView1);
    Splitter1->addWidget(Panel2);
    // Starting widths for the tree and the info side; only the info side grows when the frame is
    // resized.
    Splitter1->setSizes({345, 475});
    Splitter1->setStretchFactor(1, 1);
    outer->addWidget(Splitter1, 1);

    auto* panel2_layout = new QVBoxLayout(Panel2);
    panel2_layout->setContentsMargins(0, 0, 0, 0);
    panel2_layout->setSpacing(0);
    Info = new TProjectInfo(Panel2);
    panel2_layout->addWidget(Info, 1);
    // Widgets of the info panel are aliased here so that this frame's handlers can use them by
    // name.
    ProjectPanel = Info->ProjectPanel;
    Panel4 = Info->Panel4;
    TempDirEdit = Info->TempDirEdit;
    TempDirBtn = Info->TempDirBtn;
    TempDirBtn->setText({});
    TempDirBtn->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Memo1 = Info->Memo1;
    Memo1->setStyleSheet("QPlainTextEdit { background: #fff8dc; color: blue; }");
    Memo1->setFont(QFont("Tahoma", 8));
    // The filter sees focus leaving the notes, which stores them (see eventFilter).
    Memo1->installEventFilter(this);
    Splitter2 = Info->Splitter2;
    PaintBox1 = Info->PaintBox1;
    DrawGrid1 = Info->DrawGrid1;
    Info->ParsingLogBtn = ParsingLogBtn;
    // Starts hidden; the info panel gets a pointer to it.
    ParsingLogBtn->hide();
    // The info panel asks this frame for the node it shows: the first one selected, or null.
    Info->SelectedNode = [this] { return selection_order_.empty() ? nullptr : selection_order_.front(); };
    Info->SetLogText = [this](const std::string& text) {
        if (SetLogText)
            SetLogText(text);
    };
    // The layer grid works on the file of the selected node, as SelectedFilePath picks it.
    DrawGrid1->SelectedFilePath = [this] { return SelectedFilePath(); };
    // A change to how a layer looks is passed on to every open layout window, but only when the
    // window kind gives a handler for it.
    DrawGrid1->LayerLookChanged = [this](const std::string& file, unsigned key) {
        const LayoutWindowKind& kind = layout_window_kind();
        if (kind.layer_look_changed)
            for (QWidget* window : LayoutWindows())
                kind.layer_look_changed(window, file, key);
    };

    // Placeholder texts: PopupMenu1Popup sets each item's text, visibility and state every time
    // the menu opens.
    PopupMenu1 = new QMenu(this);
    MenuItem1 = PopupMenu1->addAction("MenuItem1");
    MenuItem2 = PopupMenu1->addAction("MenuItem2");
    MenuItem3 = PopupMenu1->addAction("MenuItem3");

    OpenDialog1.kind = platform::FileDialogKind::open;
    OpenDialog1.title = "Open File";
    OpenDialog2.kind = platform::FileDialogKind::open;
    OpenDialog2.title = "Add files to project";
    OpenDialog2.multi_select = true;
    OpenDialog2.filter = add_files_filter;
    SaveDialog1.kind = platform::FileDialogKind::save;
    SaveDialog1.title = "Save Project";
    SaveDialog1.overwrite_prompt = true;

    connect(NewProjectBtn, &QToolButton::clicked, this, platform::guarded([this] { NewProjectBtnClick(); }));
    connect(OpenProjectSB, &QToolButton::clicked, this, platform::guarded([this] { OpenProjectSBClick(); }));
    connect(SaveBtn, &QToolButton::clicked, this, platform::guarded([this] { SaveBtnClick(); }));
    connect(SaveAsBtn, &QToolButton::clicked, this, platform::guarded([this] { SaveAsBtnClick(); }));
    connect(ExecuteBtn, &QToolButton::clicked, this, platform::guarded([this] { ExecuteBtnClick(); }));
    connect(AddFilesBtn, &QToolButton::clicked, this, platform::guarded([this] { AddFilesBtnClick(); }));
    connect(RemoveFilesBtn, &QToolButton::clicked, this, platform::guarded([this] { RemoveFilesBtnClick(); }));
    connect(ParsingLogBtn, &QToolButton::clicked, this, platform::guarded([this] { ParsingLogBtnClick(); }));
    connect(TempDirBtn, &QToolButton::clicked, this, platform::guarded([this] { TempDirBtnClick(); }));
    // Typed notes are a change at once, not only when the focus leaves
    // them: closing with the cursor still in the notes must ask to save.
    connect(Memo1, &QPlainTextEdit::textChanged, this, platform::guarded([this] { flush_notes(); }));
    connect(ImportLayersBtn, &QToolButton::clicked, this, platform::guarded([this] { ImportLayersBtnClick(); }));
    connect(ExportLayersBtn, &QToolButton::clicked, this, platform::guarded([this] { ExportLayersBtnClick(); }));
    connect(TreeView1, &QTreeWidget::itemSelectionChanged, this, platform::guarded([this] { selection_changed(); }));
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, platform::guarded([this] { TreeView1DblClick(); }));
    connect(TreeView1, &QWidget::customContextMenuRequested, this, platform::guarded([this](const QPoint& at) {
        // A right click selects the node under the mouse first.
        QTreeWidgetItem* node = TreeView1->itemAt(at);
        if (node && !node->isSelected())
            Select(node);
        PopupMenu1Popup();
        PopupMenu1->popup(TreeView1->viewport()->mapToGlobal(at));
    }));
    connect(MenuItem1, &QAction::triggered, this, platform::guarded([this] { MenuItem1Click(); }));
    connect(MenuItem2, &QAction::triggered, this, platform::guarded([this] { MenuItem2Click(); }));
    connect(MenuItem3, &QAction::triggered, this, platform::guarded([this] { MenuItem3Click(); }));
    // Return and Enter in the tree reach TreeView1KeyDown through eventFilter.
    TreeView1->installEventFilter(this);
    // The buttons get their first state here, before the first tick.
    update_buttons();
}

bool TProjectFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Both checks leave the event to pass on, so the memo and the tree still handle it themselves.
    if (watched == Memo1 && event->type() == QEvent::FocusOut)
        Memo1Exit();
    if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            TreeView1KeyDown(13);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- The tree ------------------------------------------------------------

QTreeWidgetItem* TProjectFrame::Root() const
{
    // The tree has at most one top-level item, because every add_node(nullptr, ...) follows a
    // clear_tree.
    return TreeView1->topLevelItemCount() > 0 ? TreeView1->topLevelItem(0) : nullptr;
}

int TProjectFrame::ImageIndex(const QTreeWidgetItem* node)
{
    return node->data(0, image_role).toInt();
}

void TProjectFrame::SetImageIndex(QTreeWidgetItem* node, int index)
{
    node->setData(0, image_role, index);
    // The index is kept beside the icon so that ImageIndex can compare states later, such as
    // loaded against failed.
    node->setIcon(0, ImageList1.icon(index));
}

bool TProjectFrame::ShowAll(const QTreeWidgetItem* node)
{
    return node->data(0, show_all_role).toInt() != 0;
}

QTreeWidgetItem* TProjectFrame::add_node(QTreeWidgetItem* parent, const std::string& text, int image)
{
    // Show All starts off, and the item becomes part of the tree once it is added below.
    auto* node = new QTreeWidgetItem(QStringList{QString::fromStdString(text)});
    node->setData(0, show_all_role, 0);
    SetImageIndex(node, image);
    if (parent)
        parent->addChild(node);
    else
        TreeView1->addTopLevelItem(node);
    return node;
}

// Walks the node and all its descendants, removing each from the selection order and from the
// pop-up target, so no stored pointer outlives the item.
void TProjectFrame::forget_nodes(QTreeWidgetItem* node)
{
    selection_order_.erase(std::remove(selection_order_.begin(), selection_order_.end(), node),
                           selection_order_.end());
    if (popup_node_ == node)
        popup_node_ = nullptr;
    for (int i = 0; i < node->childCount(); ++i)
        forget_nodes(node->child(i));
}

void TProjectFrame::delete_node(QTreeWidgetItem* node)
{
    forget_nodes(node);
    // Deleting a QTreeWidgetItem detaches it and deletes its children too, which is why
    // forget_nodes walks the whole subtree first.
    delete node;
}

void TProjectFrame::clear_tree()
{
    // The stored pointers are dropped before the tree deletes the items they point to.
    selection_order_.clear();
    popup_node_ = nullptr;
    TreeView1->clear();
}

std::vector<QTreeWidgetItem*> TProjectFrame::Selections() const
{
    return selection_order_;
}

void TProjectFrame::Select(QTreeWidgetItem* node)
{
    // Makes node the only selection, or clears the selection for null.
    TreeView1->clearSelection();
    if (node) {
        TreeView1->setCurrentItem(node);
        node->setSelected(true);
    }
    // Called directly so the order and the info panel are current on return, even when the
    // selection did not change and no signal came.
    selection_changed();
}

void TProjectFrame::selection_changed()
{
    // Items still selected keep their place; newly selected ones follow.
    // Pointers held here are only compared, never followed, until they are
    // known to be selected (deleted nodes have left the list already).
    const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
    // For example, with order [A, B], if the user adds C and drops A, the tree reports {B, C} and
    // the new order is [B, C], so B becomes the front.
    std::vector<QTreeWidgetItem*> order;
    for (QTreeWidgetItem* node : selection_order_)
        if (selected.contains(node))
            order.push_back(node);
    for (QTreeWidgetItem* node : selected)
        if (std::find(order.begin(), order.end(), node) == order.end())
            order.push_back(node);
    selection_order_ = std::move(order);
    TreeView1Change();
}

void TProjectFrame::TreeView1Change()
{
    ShowNodeInfo(selection_order_.empty() ? nullptr : selection_order_.front());
}

void TProjectFrame::ShowNodeInfo(QTreeWidgetItem* node)
{
    Info->ShowNodeInfo(node);
}

void TProjectFrame::ImportLayersBtnClick()
{
    DrawGrid1->ImportLayersBtnClick();
}

void TProjectFrame::ExportLayersBtnClick()
{
    DrawGrid1->ExportLayersBtnClick();
}

int TProjectFrame::file_image(const std::string& path)
{
    // Layout files start with the loaded-layout icon; other files take a shell icon, with
    // image_document as the fallback.
    if (file_node_kind(path) == LayoutFileNode)
        return image_layout_loaded;
    return ShellIconIndex(path, image_document);
}

int TProjectFrame::NodeKind(QTreeWidgetItem* node) const
{
    // Kind by depth: the root is the project, a node two levels deeper or more is a cell, and a
    // file node's kind comes from its path.
    if (!node)
        return NoNode;
    if (!node->parent())
        return ProjectNode;
    if (node->parent()->parent())
        return CellNode;
    return file_node_kind(node_text(node));
}

std::optional<std::string> TProjectFrame::SelectedFilePath() const
{
    // A file node gives its own path and a cell directly under a file gives that file's path. For
    // root "p" / "a.gds" / "TOP", both "a.gds" and "TOP" give "a.gds", while the root or a cell
    // nested below TOP gives none.
    if (selection_order_.empty())
        return std::nullopt;
    const QTreeWidgetItem* node = selection_order_.front();
    if (!node->parent())
        return std::nullopt;
    if (!node->parent()->parent())
        return node_text(node);
    if (!node->parent()->parent()->parent())
        return node_text(node->parent());
    return std::nullopt;
}

std::optional<std::string> TProjectFrame::ProjectPath() const
{
    if (QTreeWidgetItem* root = Root())
        return node_text(root);
    return std::nullopt;
}

// ---- Opening, closing, new project --------------------------------------

void TProjectFrame::OpenProject(const std::string& path)
{
    // Asking for the project already shown does nothing, with no prompt.
    if (QTreeWidgetItem* root = Root(); root && node_text(root) == path)
        return;
    if (project_busy()) {
        ShowMessage("Can't open a new project, because current project is busy.");
        return;
    }
    // Checked before the open project closes: a wrong choice leaves it open.
    if (!path.empty() && !openable_as_project(path))
        return;
    // CloseProject may ask to save, and it returns false when the user's save did not happen.
    if (!CloseProject())
        return;
    try {
        util::CursorSwapper hourglass(platform::crHourGlass);
        clear_tree();
        // An empty path only closes the project and leaves the tree empty.
        if (path.empty())
            return;
        QTreeWidgetItem* root = add_node(nullptr, path, image_project);
        // A project document fills the tree from its file list. Any other file becomes an unnamed
        // project holding that one file, which is then opened at once.
        if (util::is_xml_document(path, "LithoscanProject")) {
            std::ifstream in(path, std::ios::binary);
            if (in) {
                read_project(in, current_project);
                for (const FileParams& file : current_project.files)
                    add_node(root, file.path, file_image(file.path));
                add_recent_project(path);
            }
            TempDirEdit->setText(QString::fromStdString(current_project.temporary_dir));
            Memo1->setPlainText(QString::fromStdString(current_project.memo));
            // Marked unmodified so flush_notes does not store the loaded notes back as if they
            // were typed.
            Memo1->document()->setModified(false);
            Memo1->show();
            Select(root);
            root->setExpanded(true);
        } else {
            // The file is registered in the project before its node is made.
            add_file(path);
            root->setText(0, unnamed_project);
            Memo1->show();
            QTreeWidgetItem* file = add_node(root, path, file_image(path));
            root->setExpanded(true);
            Select(file);
            ExecuteBtnClick();
        }
    } catch (...) {
        report_frame_error(__LINE__);
    }
    update_buttons();
}

bool TProjectFrame::CloseProject()
{
    // Typed notes are stored first, so they count toward the modified check below.
    flush_notes();
    // With no project shown there is nothing the user could save.
    if (current_project.modified && Root()) {
        if (platform::message_box("Project file was modified. Do you want to save changes?", "Confirm",
                                  platform::MessageIcon::question,
                                  platform::MessageButtons::yes_no) == platform::MessageResult::yes) {
            SaveBtnClick();
            // Answering No drops the changes; a cancelled or failed save keeps the project open.
            if (current_project.modified)
                return false; // the save did not happen: keep everything
        }
    }
    // The windows close before the project data is released, because they read cells of its
    // layouts.
    close_layout_windows();
    clear_project();
    clear_tree();
    TempDirEdit->clear();
    Memo1->clear();
    Memo1->document()->setModified(false);
    Memo1->hide();
    return true;
}

void TProjectFrame::close_layout_windows()
{
    // Last made first. Each window's timers stop before it closes and the
    // window is destroyed at once, so no tick can reach a layout that the
    // project is about to release.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        QWidget* window = it->data();
        if (!window)
            continue;
        for (QTimer* timer : window->findChildren<QTimer*>())
            timer->stop();
        window->close();
        delete it->data();
    }
    windows_.clear();
}

void TProjectFrame::NewProjectBtnClick()
{
    if (project_busy()) {
        ShowMessage("Can't create a new project, because current project is busy.");
        return;
    }
    if (!CloseProject())
        return;
    clear_tree();
    // The root text unnamed_project marks a project with no file yet, so SaveBtnClick sends it
    // through Save As.
    add_node(nullptr, unnamed_project, image_project);
    TempDirEdit->setText(QString::fromStdString(current_project.temporary_dir));
    Memo1->show();
    update_buttons();
}

void TProjectFrame::OpenProjectSBClick()
{
    OpenDialog1.title = "Open Project or Layout File";
    // Label and pattern pairs, each joined by '|'.
    OpenDialog1.filter = "Layout Project Files (*.lsproject)|*.lsproject"
                         "|Gds Files (*.gds;*.gdsii;*.gds2;*.agf;*.strm;*.gdsasc;*.asc)"
                         "|*.gds;*.gdsii;*.gds2;*.strm;*.agf;*.gdsasc;*.asc|All Files (*)|*";
    // Cleared so that no name or extension from an earlier use of the dialog carries over.
    OpenDialog1.default_ext.clear();
    OpenDialog1.file_name.clear();
    const platform::FileDialogResult chosen = platform::open_dialog(OpenDialog1);
    if (chosen.ok())
        OpenProject(chosen.file_name());
}

// ---- Saving --------------------------------------------------------------

bool TProjectFrame::save_to(const std::string& path)
{
    try {
        // save_project throws when the file cannot be replaced, so true means the file on disk now
        // holds the project.
        save_project(path, current_project);
        return true;
    } catch (const SaveFailure& failure) {
        // "Cannot create file <path>" or "Cannot write file <path>"; the
        // old file is untouched and the project stays modified.
        ShowMessage(failure.what());
        return false;
    }
}

void TProjectFrame::SaveBtnClick()
{
    flush_notes();
    // An unmodified project is never rewritten.
    if (!current_project.modified)
        return;
    const std::optional<std::string> path = ProjectPath();
    if (!path)
        return; // no project shown: nothing to save, no file to make
    if (*path == unnamed_project) {
        SaveAsBtnClick();
        return;
    }
    save_to(*path);
}

void TProjectFrame::SaveAsBtnClick()
{
    try {
        flush_notes();
        const std::optional<std::string> path = ProjectPath();
        SaveDialog1.title = "Save Project";
        SaveDialog1.filter = "Lithoscan Project(*.lsproject)|*.lsproject";
        SaveDialog1.default_ext = "lsproject";
        // An unnamed project suggests no name; a named one suggests its own path.
        SaveDialog1.file_name = (!path || *path == unnamed_project) ? std::string() : *path;
        const platform::FileDialogResult chosen = platform::save_dialog(SaveDialog1);
        if (!chosen.ok())
            return;
        const std::string name = chosen.file_name();
        save_to(name);
        QTreeWidgetItem* root = Root();
        // Saving under the same name leaves the root text and the recent list as they are.
        if (root && name != node_text(root)) {
            root->setText(0, QString::fromStdString(name));
            add_recent_project(name);
        }
    } catch (...) {
        report_frame_error(__LINE__);
    }
}

// ---- Notes, temporary folder, log ---------------------------------------

void TProjectFrame::flush_notes()
{
    // Only text the user typed is stored: an untouched memo never replaces
    // the project's notes.
    if (Memo1->document()->isModified())
        Memo1Exit();
}

void TProjectFrame::Memo1Exit()
{
    try {
        set_memo(Memo1->toPlainText().toStdString());
        // Reset so the same text is not stored again on the next focus change or keystroke.
        Memo1->document()->setModified(false);
    } catch (...) {
        report_frame_error(__LINE__);
    }
}

void TProjectFrame::TempDirBtnClick()
{
    try {
        const std::optional<std::string> folder =
            platform::folder_dialog("Select Temporary Directory", TempDirEdit->text().toStdString());
        // A cancelled or empty choice leaves the folder as it was.
        if (folder && !folder->empty()) {
            TempDirEdit->setText(QString::fromStdString(*folder));
            set_temporary_dir(*folder);
        }
    } catch (...) {
        report_frame_error(__LINE__);
    }
}

void TProjectFrame::ParsingLogBtnClick()
{
    if (ShowLogWindow)
        ShowLogWindow();
}

// ---- Pop-up menu and keys ------------------------------------------------

void TProjectFrame::PopupMenu1Popup()
{
    // Taken when the menu opens, so the chosen item acts on this node and kind even if the
    // selection changes before the click.
    popup_node_ = selection_order_.empty() ? nullptr : selection_order_.front();
    popup_kind_ = NodeKind(popup_node_);
    // Every item is reset, since the last popup may have hidden, disabled or made it checkable.
    for (QAction* item : {MenuItem1, MenuItem2, MenuItem3}) {
        item->setVisible(true);
        item->setEnabled(true);
    }
    MenuItem3->setCheckable(false);
    MenuItem3->setChecked(false);
    switch (popup_kind_) {
    case NoNode:
        MenuItem1->setVisible(false);
        MenuItem2->setVisible(false);
        MenuItem3->setVisible(false);
        break;
    case ProjectNode:
        MenuItem1->setText("Open new project");
        MenuItem2->setText("Save project");
        MenuItem2->setEnabled(SaveBtn->isEnabled());
        MenuItem3->setVisible(false);
        break;
    case OtherFileNode:
        MenuItem1->setText("Open file");
        MenuItem2->setText("Remove from project");
        MenuItem3->setVisible(false);
        break;
    case LayoutFileNode: {
        const std::string path = node_text(popup_node_);
        const bool listed = has_file(path);
        // load_done is asked only for a file the project lists. Load design is offered while the
        // file is not yet loaded, and Show All Cells only after the load.
        const bool done = listed && find_file_params(path).load_done();
        MenuItem1->setText("Load design");
        MenuItem1->setEnabled(listed && !done);
        MenuItem2->setText("Remove from project");
        MenuItem3->setText("Show All Cells");
        MenuItem3->setCheckable(true);
        MenuItem3->setChecked(ShowAll(popup_node_));
        MenuItem3->setEnabled(listed && done);
        break;
    }
    default: {
        MenuItem1->setText("Open cell(s)");
        MenuItem2->setText("Compare cell(s)");
        const auto selected = Selections();
        // Compare needs exactly two cells: a file and a cell selected together also count two, but
        // the item stays disabled.
        MenuItem2->setEnabled(selected.size() == 2 && NodeKind(selected[0]) == CellNode &&
                              NodeKind(selected[1]) == CellNode);
        MenuItem3->setVisible(false);
        MenuItem3->setEnabled(false);
        break;
    }
    }
}

void TProjectFrame::restore_popup_node()
{
    if (!popup_node_)
        return;
    // If the selection changed while the menu was open, the node becomes the only selection again.
    if (!popup_node_->isSelected()) {
        Select(popup_node_);
        return;
    }
    // Selected with others: the others stay, the node comes first.
    selection_order_.erase(std::remove(selection_order_.begin(), selection_order_.end(), popup_node_),
                           selection_order_.end());
    selection_order_.insert(selection_order_.begin(), popup_node_);
    // NoUpdate moves the current item without touching the selection, so no signal rebuilds the
    // order just set.
    TreeView1->setCurrentItem(popup_node_, 0, QItemSelectionModel::NoUpdate);
}

void TProjectFrame::MenuItem1Click()
{
    restore_popup_node();
    if (popup_kind_ == ProjectNode)
        OpenProjectSBClick();
    else if (popup_kind_ != NoNode)
        ExecuteBtnClick();
}

void TProjectFrame::MenuItem2Click()
{
    restore_popup_node();
    if (popup_kind_ == ProjectNode)
        SaveBtnClick();
    else if (popup_kind_ == OtherFileNode || popup_kind_ == LayoutFileNode)
        RemoveFilesBtnClick();
    else if (popup_kind_ == CellNode)
        CompareCells();
}

void TProjectFrame::MenuItem3Click()
{
    restore_popup_node();
    // popup_node_ is null once forget_nodes has removed its node, for example after Remove from
    // project.
    if (popup_kind_ != LayoutFileNode || !popup_node_)
        return;
    QTreeWidgetItem* node = popup_node_;
    // A checkable QAction has already toggled when triggered fires, so isChecked is the new
    // choice.
    FillCells(node, MenuItem3->isChecked());
    node->setExpanded(true);
}

void TProjectFrame::TreeView1KeyDown(int key)
{
    if (key != 13)
        return;
    // Held in a std::function because a lambda cannot call itself by name.
    std::function<void(QTreeWidgetItem*)> expand_all = [&](QTreeWidgetItem* node) {
        node->setExpanded(true);
        for (int i = 0; i < node->childCount(); ++i)
            expand_all(node->child(i));
    };
    for (QTreeWidgetItem* node : Selections())
        expand_all(node);
}

void TProjectFrame::TreeView1DblClick()
{
    ExecuteBtnClick();
}

// ---- The timer -----------------------------------------------------------

void TProjectFrame::update_buttons()
{
    QTreeWidgetItem* root = Root();
    QTreeWidgetItem* selected = selection_order_.empty() ? nullptr : selection_order_.front();
    SaveBtn->setEnabled(current_project.modified);
    AddFilesBtn->setVisible(root != nullptr);
    // Remove is offered only for a file node, the root's direct children.
    RemoveFilesBtn->setVisible(selected && selected->parent() && !selected->parent()->parent());
    // Open is hidden for the root, with nothing selected, or for a layout whose load failed.
    ExecuteBtn->setVisible(root && selected && selected != root && ImageIndex(selected) != image_layout_failed);
    OpenProjectSB->setEnabled(!project_busy());
    const bool layout_selected = selected && NodeKind(selected) == LayoutFileNode;
    ImportLayersBtn->setEnabled(layout_selected);
    ExportLayersBtn->setEnabled(layout_selected);
}

void TProjectFrame::update_file_nodes()
{
    QTreeWidgetItem* root = Root();
    if (!root)
        return;
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* node = root->child(i);
        const std::string path = node_text(node);
        if (!has_file(path))
            continue;
        FileParams& file = find_file_params(path);
        if (file.kind != FileParams::binary_gds && file.kind != FileParams::ascii_gds)
            continue;
        if (file.loader && !file.load_done()) {
            // blink_image takes the current index, so on each 200 ms tick the icon changes from
            // the one it showed before.
            SetImageIndex(node, blink_image(ImageIndex(node)));
            if (!selection_order_.empty() && selection_order_.front() == node)
                Info->ShowProgress(file);
        } else if (file.load_done() && file.load_succeeded()) {
            // Listed once: a file whose cells give no node is not filled
            // again on every tick.
            if (!node->data(0, cells_listed_role).toBool()) {
                node->setData(0, cells_listed_role, true);
                FillCells(node, false);
                node->setExpanded(true);
                SetImageIndex(node, image_layout_loaded);
                file.sync_layers();
                // The info panel is refreshed because the file's state just changed.
                TreeView1Change();
            }
        } else if (file.load_done()) {
            // The check makes the icon and the info panel change once, not on every tick.
            if (ImageIndex(node) != image_layout_failed) {
                SetImageIndex(node, image_layout_failed);
                TreeView1Change();
            }
        } else if (ImageIndex(node) != image_layout_unloaded) {
            SetImageIndex(node, image_layout_unloaded);
        }
    }
}

void TProjectFrame::Timer1Timer()
{
    try {
        update_buttons();
        // Buttons come first, so a failure in the file nodes still leaves them current.
        update_file_nodes();
    } catch (...) {
        report_frame_error(__LINE__);
    }
}

} // namespace TD::Lithoscan
