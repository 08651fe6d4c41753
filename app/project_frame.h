#pragma once
// The project manager: the current project (project) as a tree whose
// root is the project, its children the project's files and, below each
// layout file that loaded, its cells. The frame opens, closes, creates and
// saves projects, adds and removes files, starts loads, opens cells in
// layout windows (which it owns) and keeps its buttons and file nodes in
// line with the loaders on a 200 ms timer.
//
// Handler names are the form's own. Guarded handlers show every error in an
// error box "Assertion failed. File: project_frame, line: <n>\n<text>" and
// end; dialogs and boxes go through platform/message_box.h.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/layer_grid.h"
#include "app/project_info.h"
#include "app/tree_images.h"
#include "platform/gui/timer.h"
#include "platform/message_box.h"

namespace TD::Lithoscan {

class CellView;

// The file types offered when files are added to a project.
inline constexpr char add_files_filter[] =
    "Layout Files (*.gds;*.gdsii;*.gds2;*.strm;*.agf;*.gdsasc)|*.gds;*.gdsii;*.gds2;*.strm;*.agf;*.gdsasc"
    "|Text Files (*.txt, *.log, *.doc, *.pdf)|*.txt;*.log;*.doc;*.pdf"
    "|Graphics (*.bmp, *.jpg, *.png, *.gif)|*.bmp;*.jpg;*.png;*.gif"
    "|Video (*.mpeg, *.mpg, *.mp4, *.avi,*.asf,*.wmv)|*.mpeg;*.mpg;*.mp4;*.avi;*.asf;*.wmv"
    "|Music (*.mp3;*.wma;*.mid;*.midi)|*.mp3;*.wma;*.mid;*.midi"
    "|All Files (*)|*";

class TProjectFrame : public QWidget {
public:
    explicit TProjectFrame(QWidget* owner);
    ~TProjectFrame() override;

    // Tool bar.
    QWidget* Panel1;
    QToolButton* NewProjectBtn;
    QToolButton* OpenProjectSB;
    QToolButton* SaveBtn;
    QToolButton* SaveAsBtn;
    QToolButton* ExecuteBtn;
    QToolButton* AddFilesBtn;
    QToolButton* RemoveFilesBtn;
    QToolButton* ExportLayersBtn;
    QToolButton* ImportLayersBtn;
    QToolButton* ParsingLogBtn;
    // The tree and the information area beside it.
    QTreeWidget* TreeView1;
    QSplitter* Splitter1;
    QWidget* Panel2;
    // The information area (project view, information panel, layer grid);
    // the members below are its controls.
    TProjectInfo* Info;
    QWidget* ProjectPanel;
    QWidget* Panel4;
    QLineEdit* TempDirEdit;
    QToolButton* TempDirBtn;
    QPlainTextEdit* Memo1;
    platform::TPaintBox* PaintBox1;
    QSplitter* Splitter2;
    TLayerGrid* DrawGrid1;
    QMenu* PopupMenu1;
    QAction* MenuItem1;
    QAction* MenuItem2;
    QAction* MenuItem3;
    TImageList ImageList1;
    platform::FileDialogRequest OpenDialog1;
    platform::FileDialogRequest OpenDialog2;
    platform::FileDialogRequest SaveDialog1;
    platform::TTimer Timer1;

    // Opening, closing and saving (tree, opening, saving, new project).
    void OpenProject(const std::string& path);
    // False, with the project and its windows kept, when the user chose to
    // save and the save did not happen.
    bool CloseProject();
    int NodeKind(QTreeWidgetItem* node) const;
    std::optional<std::string> SelectedFilePath() const;
    std::optional<std::string> ProjectPath() const;

    void NewProjectBtnClick();
    void OpenProjectSBClick();
    void SaveBtnClick();
    void SaveAsBtnClick();
    void ParsingLogBtnClick();
    void TreeView1DblClick();
    void TreeView1KeyDown(int key);
    void Memo1Exit();
    void TempDirBtnClick();
    void PopupMenu1Popup();
    void MenuItem1Click();
    void MenuItem2Click();
    void MenuItem3Click();
    void Timer1Timer();

    // Information about the selected node, and the layer grid.
    void TreeView1Change();
    void ShowNodeInfo(QTreeWidgetItem* node);
    void ImportLayersBtnClick();
    void ExportLayersBtnClick();

    // Files and cells.
    void AddFilesBtnClick();
    void RemoveFilesBtnClick();
    void ExecuteBtnClick();
    void CompareCells();
    bool FillCells(QTreeWidgetItem* node, bool show_all);
    int ShellIconIndex(const std::string& path, int default_index);
    bool HasOpenWindows(const std::string& path) const;

    // The layout windows the frame made and that still exist, in making
    // order (the frame's owned components).
    std::vector<QWidget*> LayoutWindows() const;

    // The selected nodes in the order they were selected (the first is the
    // tree's selected node).
    std::vector<QTreeWidgetItem*> Selections() const;
    // Selects `node` alone (null clears the selection).
    void Select(QTreeWidgetItem* node);
    // The tree's root, or null when the tree is empty.
    QTreeWidgetItem* Root() const;
    // A node's image index.
    static int ImageIndex(const QTreeWidgetItem* node);
    void SetImageIndex(QTreeWidgetItem* node, int index);
    // A file node's show-all flag.
    static bool ShowAll(const QTreeWidgetItem* node);

    // Shows the parsing log; set by the program to its log window.
    std::function<void()> ShowLogWindow;
    // Fills the log window with a loaded file's reader log; set by the
    // program to its log window's memo.
    std::function<void(const std::string&)> SetLogText;

private:
    void build();
    void clear_tree();
    QTreeWidgetItem* add_node(QTreeWidgetItem* parent, const std::string& text, int image);
    int file_image(const std::string& path);
    void selection_changed();
    void flush_notes();
    void close_layout_windows();
    void open_window(CellView* cell1, CellView* cell2);
    void open_file_node(QTreeWidgetItem* node);
    void open_cell_node(QTreeWidgetItem* node);
    bool save_to(const std::string& path);
    void update_buttons();
    void update_file_nodes();
    void delete_node(QTreeWidgetItem* node);
    void forget_nodes(QTreeWidgetItem* node);
    void restore_popup_node();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::vector<QTreeWidgetItem*> selection_order_;
    std::vector<QPointer<QWidget>> windows_;
    int popup_kind_ = 0;
    QTreeWidgetItem* popup_node_ = nullptr;
};

} // namespace TD::Lithoscan
