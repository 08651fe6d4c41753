/*
 * Builds and drives the start page, whose three tabs each fill SelectedProject. Every change of
 * the selection ends in UpdateAction, which sets the action button and reads the selected project
 * file twice, for the notes and for the tree preview, each time inside a ProjectSaver so the open
 * project comes back. ProjectBtnClick picks the action by tab: open_selected only checks that the
 * file reads and adds scanned files to the recent list, while create_project writes a new project
 * file from the new-project tab's tree, notes and temporary folder. The list and tab handlers are
 * connected at the end of build.
 */
#include "app/start_frame.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <fstream>

#include "app/program_title.h"
#include "app/recent_projects.h"
#include "platform/gui/application.h"
#include "platform/gui/screen_cursor.h"
#include "project/project_document.h"
#include "project/project_params.h"
#include "project/save_file.h"
#include "util/error_dialog.h"
#include "util/exception_message.h"
#include "util/file_helpers.h"
#include "util/find_files.h"
#include "util/gui/cursor_swapper.h"
#include "util/hex.h"
#include "util/recent_files.h"
#include "util/registry.h"

namespace TD::Lithoscan {

namespace {

// Shared by the tab captions and the action button.
const char* const maroon_bold = "color: #800000; font-weight: bold;";

// An error box with the text of the exception being handled appended; the
// normal cursor while it waits. Call inside a catch block.
void error_with_reason(const std::string& opening)
{
    // Declared before the box, the swapper outlives it, so the normal cursor stays for the box's
    // whole life.
    util::CursorSwapper normal(platform::crDefault);
    util::ErrorDialog box;
    box.message = opening;
    util::append_exception_message(box.message);
}

void plain_message(const std::string& text)
{
    util::CursorSwapper normal(platform::crDefault);
    platform::ShowMessage(text);
}

bool readable(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Opening alone does not rule out a folder, hence the extra isDir check; either failure makes
    // the path unreadable.
    return static_cast<bool>(in) && !QFileInfo(QString::fromStdString(path)).isDir();
}

} // namespace

std::string action_caption(const std::string& selected, bool new_project_page)
{
    if (selected.empty())
        return "No Project Selected";
    // "/p/my.proj.lsproject" gives "my.proj.lsproject", cut at its last dot to "my.proj", so the
    // caption is "Open: my.proj"; the typed "Unnamed Project" on the new page gives "Create:
    // Unnamed Project".
    const std::size_t slash = selected.rfind('/');
    std::string name = slash == std::string::npos ? selected : selected.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return (new_project_page ? "Create: " : "Open: ") + name;
}

ProjectSaver::ProjectSaver()
{
    // Each push is matched by exactly one pop, from restore or from the destructor.
    push_project();
}

ProjectSaver::~ProjectSaver()
{
    restore();
}

void ProjectSaver::restore()
{
    if (restored_)
        return;
    // Set before the pop, so a second restore or the later destructor does nothing.
    restored_ = true;
    pop_project();
}

TStartFrame::TStartFrame(QWidget* owner) : QWidget(owner)
{
    // The list and the folder are filled before UpdateAction; with SelectedProject still empty it
    // disables the button and shows "No Project Selected".
    build();
    ReloadRecentList();
    FillTempDir();
    UpdateAction();
}

void TStartFrame::build()
{
    auto* layout = new QHBoxLayout(this);

    ProjectPages = new QTabWidget(this);
    ProjectPages->setStyleSheet(QString("QTabBar::tab { %1 }").arg(maroon_bold));

    RecentTab = new QWidget;
    auto* recent_layout = new QVBoxLayout(RecentTab);
    RecentList = new QListWidget(RecentTab);
    recent_layout->addWidget(RecentList);
    ProjectPages->addTab(RecentTab, "Recent Projects");

    ScanTab = new QWidget;
    auto* scan_layout = new QVBoxLayout(ScanTab);
    ScanLB = new QListWidget(ScanTab);
    scan_layout->addWidget(ScanLB, 1);
    auto* scan_row = new QHBoxLayout;
    ScanBtn = new QPushButton("Scan Directories", ScanTab);
    IncludeCB = new QCheckBox("Include Subdirectories", ScanTab);
    // Scans go into subfolders unless the user clears this.
    IncludeCB->setChecked(true);
    scan_row->addWidget(ScanBtn);
    scan_row->addWidget(IncludeCB);
    scan_row->addStretch(1);
    scan_layout->addLayout(scan_row);
    ProjectPages->addTab(ScanTab, "Scan Directories");

    NewTab = new QWidget;
    auto* new_layout = new QGridLayout(NewTab);
    Label1 = new QLabel("Project Name:", NewTab);
    ProjectNameEdit = new QLineEdit("Unnamed Project", NewTab);
    ProjectNameEdit->setToolTip("Choose the name for the new project\\nProject will be saved to the file with the same name");
    AddFileBtn = new QPushButton("Add Files", NewTab);
    RemoveBtn = new QPushButton("Remove Files", NewTab);
    Label3 = new QLabel("Temporary Directory:", NewTab);
    TempDirEdit = new QLineEdit(NewTab);
    TempDirBtn = new QToolButton(NewTab);
    TempDirBtn->setText("...");
    new_layout->addWidget(Label1, 0, 0);
    new_layout->addWidget(ProjectNameEdit, 0, 1, 1, 2);
    new_layout->addWidget(Label3, 1, 0);
    new_layout->addWidget(TempDirEdit, 1, 1);
    new_layout->addWidget(TempDirBtn, 1, 2);
    auto* file_row = new QHBoxLayout;
    file_row->addWidget(AddFileBtn);
    file_row->addWidget(RemoveBtn);
    file_row->addStretch(1);
    new_layout->addLayout(file_row, 2, 0, 1, 3);
    new_layout->setRowStretch(3, 1);
    ProjectPages->addTab(NewTab, "New Project");
    layout->addWidget(ProjectPages, 1);

    auto* preview = new QVBoxLayout;
    Label2 = new QLabel("Project Tree", this);
    ProjectTree = new QTreeWidget(this);
    ProjectTree->setHeaderHidden(true);
    // Several file nodes can be selected and removed at once.
    ProjectTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ProjectTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Children show in name order, not in the order they were added.
    ProjectTree->setSortingEnabled(true);
    ProjectTree->sortByColumn(0, Qt::AscendingOrder);
    ProjectTree->setMouseTracking(true);
    ProjNotesGB = new QGroupBox("Project Notes", this);
    auto* notes_layout = new QVBoxLayout(ProjNotesGB);
    NotesMemo = new QPlainTextEdit(ProjNotesGB);
    NotesMemo->setFrameShape(QFrame::NoFrame);
    NotesMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notes_layout->addWidget(NotesMemo);
    ProjectBtn = new QPushButton("No Action Selected", this);
    ProjectBtn->setStyleSheet(QString("QPushButton { %1 padding: 6px 18px; }").arg(maroon_bold));
    preview->addWidget(Label2);
    preview->addWidget(ProjectTree, 3);
    preview->addWidget(ProjNotesGB, 2);
    preview->addWidget(ProjectBtn, 0, Qt::AlignRight);
    layout->addLayout(preview, 1);

    OpenDialog1.kind = platform::FileDialogKind::open;
    OpenDialog1.title = "Add files to project";
    OpenDialog1.filter = "Layout Files (*.gds, *.gdsasc)|*.gds;*.gdsii;*.gds2|Text Files (*.txt, *.log)|"
                         "*.txt;*.log;*.asc;*.ascii|All Files (*)|*";
    OpenDialog1.multi_select = true;
    SaveDialog1.kind = platform::FileDialogKind::save;
    SaveDialog1.filter = "Lithoscan Projects (*.lsproject)|*.lsproject";
    // Asks before an existing project file is replaced.
    SaveDialog1.overwrite_prompt = true;

    // Connected only after all widgets exist, so adding the tabs above runs no handler; on the
    // recent tab the list is reread from the registry before the selection is recomputed.
    connect(ProjectPages, &QTabWidget::currentChanged, this, platform::guarded([this](int page) {
        if (page == RecentPage)
            RecentTabShow();
        ProjectPagesChange();
    }));
    connect(RecentList, &QListWidget::itemSelectionChanged, this, platform::guarded([this] { RecentListClick(); }));
    connect(ScanLB, &QListWidget::itemSelectionChanged, this, platform::guarded([this] { ScanLBClick(); }));
    connect(ScanBtn, &QPushButton::clicked, this, platform::guarded([this] { ScanBtnClick(); }));
    connect(ProjectNameEdit, &QLineEdit::textChanged, this, platform::guarded([this] { ProjectNameEditChange(); }));
    connect(AddFileBtn, &QPushButton::clicked, this, platform::guarded([this] { AddFileBtnClick(); }));
    connect(RemoveBtn, &QPushButton::clicked, this, platform::guarded([this] { RemoveBtnClick(); }));
    connect(TempDirBtn, &QToolButton::clicked, this, platform::guarded([this] { TempDirBtnClick(); }));
}

void TStartFrame::ReloadRecentList()
{
    std::string value;
    // An unreadable registry value leaves the list's old entries in place.
    if (!util::read_registry_string(util::program_key_path(program_title) + "\\Recent", value))
        return;
    // Refilling the list is no selection by the user.
    const QSignalBlocker quiet(RecentList);
    RecentList->clear();
    for (const std::string& entry : util::split(value, ';'))
        RecentList->addItem(QString::fromStdString(entry));
}

void TStartFrame::FillTempDir()
{
    TempDirEdit->setText(QString::fromStdString(util::temp_path()));
}

void TStartFrame::UpdateAction()
{
    // The hourglass covers both previews, which read the project file.
    util::CursorSwapper hourglass(platform::crHourGlass);
    // An empty selection disables the button.
    ProjectBtn->setEnabled(!SelectedProject.empty());
    ProjectBtn->setText(QString::fromStdString(action_caption(SelectedProject, on_new_page())));
    // One box for a file that does not read, not one per preview.
    const bool reported = PreviewNotes();
    PreviewTree(!reported);
}

bool TStartFrame::PreviewNotes()
{
    NotesMemo->clear();
    // Notes are editable only on the new-project page, where create_project stores them as the new
    // project's memo; elsewhere they are a read-only preview in button colour.
    NotesMemo->setReadOnly(!on_new_page());
    NotesMemo->setBackgroundRole(on_new_page() ? QPalette::Base : QPalette::Button);
    NotesMemo->setStyleSheet(on_new_page() ? "" : "QPlainTextEdit { background: palette(button); }");
    // Returns false without reading: an empty or unreadable selection is not reported here.
    if (SelectedProject.empty() || !readable(SelectedProject))
        return false;
    std::string memo;
    try {
        ProjectSaver saved;
        std::ifstream in(SelectedProject, std::ios::binary);
        read_project(in, current_project);
        // Copied while the read document is current; the saver's pop at the end of the block
        // brings back the open project.
        memo = current_project.memo;
    } catch (...) {
        // The saver has restored the current project before the box.
        error_with_reason("Project file failed to load. ");
        return true;
    }
    // Shown only after the try, once the open project is current again.
    NotesMemo->setPlainText(QString::fromStdString(memo));
    return false;
}

void TStartFrame::PreviewTree(bool report)
{
    if (on_new_page()) {
        // On the new page the tree is the project being built: its file nodes stay, and only the
        // root's text follows the typed name. ProjectPagesChange clears it on every tab switch, so
        // added files survive typing but not leaving the tab.
        if (ProjectTree->topLevelItemCount() == 0)
            ProjectTree->addTopLevelItem(new QTreeWidgetItem(ProjectTree));
        QTreeWidgetItem* root = ProjectTree->topLevelItem(0);
        root->setText(0, QString::fromStdString(SelectedProject));
        root->setExpanded(true);
        return;
    }
    // The list pages rebuild the preview from scratch.
    ProjectTree->clear();
    if (SelectedProject.empty())
        return;
    auto* root = new QTreeWidgetItem(ProjectTree, QStringList(QString::fromStdString(SelectedProject)));
    std::vector<std::string> files;
    try {
        // Paths are copied into a local list because current_project is the open project again
        // once this block ends.
        ProjectSaver saved;
        std::ifstream in(SelectedProject, std::ios::binary);
        read_project(in, current_project);
        for (const FileParams& file : current_project.files)
            files.push_back(file.path);
    } catch (...) {
        // The root stays visible even when the file fails to read.
        root->setExpanded(true);
        if (report)
            error_with_reason("Project file failed to load. ");
        return;
    }
    for (const std::string& file : files)
        new QTreeWidgetItem(root, QStringList(QString::fromStdString(file)));
    root->setExpanded(true);
}

void TStartFrame::ProjectPagesChange()
{
    // A tab switch drops the old preview before the new tab's selection is taken.
    ProjectTree->clear();
    switch (ProjectPages->currentIndex()) {
    case RecentPage:
        RecentListClick();
        break;
    case ScanPage:
        ScanLBClick();
        break;
    case NewPage:
        // On the new page the typed name is the selection.
        SelectedProject = ProjectNameEdit->text().toStdString();
        // Only an emptied folder is refilled; a folder the user chose is kept.
        if (TempDirEdit->text().isEmpty())
            FillTempDir();
        UpdateAction();
        break;
    }
}

void TStartFrame::list_click(QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // The first selected item is taken; no selection gives an empty string and so a disabled
    // button.
    SelectedProject = selected.isEmpty() ? std::string() : selected.front()->text().toStdString();
    UpdateAction();
}

void TStartFrame::RecentListClick()
{
    list_click(RecentList);
}

void TStartFrame::RecentListKeyPress()
{
    // Refreshes from the current SelectedProject without reading the list's selection again.
    UpdateAction();
}

bool TStartFrame::RecentListDblClick()
{
    RecentListClick();
    // `&&` runs the action only when the button is enabled, that is for a nonempty selection.
    return ProjectBtn->isEnabled() && ProjectBtnClick();
}

void TStartFrame::RecentTabShow()
{
    ReloadRecentList();
}

void TStartFrame::ScanLBClick()
{
    list_click(ScanLB);
}

void TStartFrame::ScanLBKeyPress()
{
    ScanLBClick();
}

void TStartFrame::ScanBtnClick()
{
    const std::optional<std::string> folder = platform::folder_dialog("Select Directory to Scan");
    // A cancelled dialog or an empty choice leaves the list as it was.
    if (!folder || folder->empty())
        return;
    util::CursorSwapper hourglass(platform::crHourGlass);
    // The search lets window messages run between folders: no second scan
    // may start inside this one.
    ScanBtn->setEnabled(false);
    // The guard enables the button again on every exit, also when find_files throws.
    struct Enable {
        QPushButton* button;
        ~Enable() { button->setEnabled(true); }
    } enable{ScanBtn};
    const std::vector<std::string> found = util::find_files(*folder, "*.lsproject", IncludeCB->isChecked());
    // Clearing and refilling emit no selection change, so SelectedProject keeps its value until
    // the user picks an entry.
    const QSignalBlocker quiet(ScanLB);
    ScanLB->clear();
    for (const std::string& path : found)
        ScanLB->addItem(QString::fromStdString(path));
}

void TStartFrame::ProjectNameEditChange()
{
    SelectedProject = ProjectNameEdit->text().toStdString();
    UpdateAction();
}

void TStartFrame::ProjectNameEditKeyPress()
{
    ProjectNameEditChange();
}

void TStartFrame::AddFileBtnClick()
{
    const platform::FileDialogResult chosen = platform::open_dialog(OpenDialog1);
    if (!chosen.ok())
        return;
    // Makes the root when no preview built one.
    if (ProjectTree->topLevelItemCount() == 0)
        new QTreeWidgetItem(ProjectTree, QStringList(QString::fromStdString(SelectedProject)));
    QTreeWidgetItem* root = ProjectTree->topLevelItem(0);
    // Paths are stored absolute and not checked for duplicates: adding a file twice gives two
    // nodes.
    for (const std::string& file : chosen.files)
        new QTreeWidgetItem(root, QStringList(QFileInfo(QString::fromStdString(file)).absoluteFilePath()));
    root->setExpanded(true);
}

void TStartFrame::RemoveBtnClick()
{
    QTreeWidgetItem* root = ProjectTree->topLevelItem(0);
    // Deleting a tree item also takes it out of the tree; the root is kept even when selected.
    for (QTreeWidgetItem* node : ProjectTree->selectedItems())
        if (node != root)
            delete node;
}

void TStartFrame::TempDirBtnClick()
{
    // The dialog starts at the folder now shown; a cancel keeps it.
    const std::optional<std::string> folder =
        platform::folder_dialog("Select Temporary Directory", TempDirEdit->text().toStdString());
    if (folder && !folder->empty())
        TempDirEdit->setText(QString::fromStdString(*folder));
}

bool TStartFrame::ProjectBtnClick()
{
    util::CursorSwapper hourglass(platform::crHourGlass);
    // Any index other than the two list pages, that is the new-project page, creates a project.
    switch (ProjectPages->currentIndex()) {
    case RecentPage:
        return open_selected(false);
    case ScanPage:
        return open_selected(true);
    default:
        return create_project();
    }
}

bool TStartFrame::open_selected(bool add_to_recent)
{
    // Only readability is checked here; the content is read by whoever opens the project.
    if (!readable(SelectedProject)) {
        plain_message("Cannot open project " + SelectedProject + "\nCheck if the project file exists and is readable.");
        return false;
    }
    // Only scanned projects are added, since recent ones come from the list already.
    if (add_to_recent) {
        add_recent_project(SelectedProject);
        ReloadRecentList();
    }
    return true;
}

bool TStartFrame::create_project()
{
    if (SelectedProject.empty()) {
        plain_message("Cannot create project with empty name");
        return false;
    }
    platform::FileDialogRequest request = SaveDialog1;
    // The typed name plus the extension is only proposed; the path the user picks becomes
    // SelectedProject.
    request.file_name = ProjectNameEdit->text().toStdString() + ".lsproject";
    const platform::FileDialogResult chosen = platform::save_dialog(request);
    if (!chosen.ok())
        return false;
    SelectedProject = chosen.file_name();
    {
        // Only tells whether the file can be made; the document itself is
        // written beside it and put in its place when complete.
        std::ofstream probe(SelectedProject, std::ios::binary | std::ios::app);
        if (!probe) {
            plain_message("Cannot create file: " + SelectedProject + "\nEnsure the directory is writable");
            return false;
        }
    }
    bool written = false;
    // The inner catch brings back the open project before its error box; the outer one catches a
    // throw from the saver's own push or from the inner box.
    try {
        ProjectSaver saved;
        try {
            // The new document is built in current_project: the file list starts empty and is
            // filled from the tree's file nodes.
            current_project.files.clear();
            if (QTreeWidgetItem* root = ProjectTree->topLevelItem(0))
                for (int i = 0; i < root->childCount(); ++i)
                    add_file(root->child(i)->text(0).toStdString());
            std::string notes;
            const QString text = NotesMemo->toPlainText();
            // Each line gets a trailing newline, so "a\nb" becomes "a\nb\n"; empty notes give an
            // empty memo.
            if (!text.isEmpty())
                for (const QString& line : text.split('\n'))
                    notes += line.toStdString() + "\n";
            set_memo(notes);
            set_temporary_dir(TempDirEdit->text().toStdString());
            save_project(SelectedProject, current_project);
            written = true;
        } catch (...) {
            saved.restore();
            error_with_reason("Saving project file failed. ");
        }
    } catch (...) {
        error_with_reason("Saving project file failed. ");
    }
    // Reached after a failed save too: the path joins the recent list either way, while the return
    // value tells the main window whether to open it.
    add_recent_project(SelectedProject);
    ReloadRecentList();
    return written;
}

} // namespace TD::Lithoscan
