#pragma once
// The start page: three ways to reach a project (the recent-projects list,
// a scan of a folder tree for project files, a new project made from a
// name, files, notes and a temporary folder), a preview of the selected
// project's files and notes, and one action button. The page writes new
// project files and the recent list; the main window hands the page's
// selection to the project manager after a successful action.
//
// Previews read project documents into the one current project, so each
// puts the current project aside first and restores it on every exit,
// before any box is shown (ProjectSaver): the project open in the project
// manager never changes here.
//
// The action button's click and the recent list's double click belong to
// the main window, which calls ProjectBtnClick / RecentListDblClick and
// opens SelectedProject only when they report success.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>
#include <string>

#include "platform/message_box.h"

namespace TD::Lithoscan {

// The caption of the action button: "No Project Selected" for an empty
// selection, else "Create: " (new-project page) or "Open: " followed by the
// text after the last '/' of `selected`, cut before its last dot.
std::string action_caption(const std::string& selected, bool new_project_page);

// Puts the current project aside for a scope and restores it on every exit;
// `restore` brings it back early (before an error box), once.
class ProjectSaver {
public:
    ProjectSaver();
    ~ProjectSaver();
    ProjectSaver(const ProjectSaver&) = delete;
    ProjectSaver& operator=(const ProjectSaver&) = delete;

    void restore();

private:
    bool restored_ = false;
};

class TStartFrame : public QWidget {
public:
    explicit TStartFrame(QWidget* owner = nullptr);

    enum Page { RecentPage = 0, ScanPage = 1, NewPage = 2 };

    QTabWidget* ProjectPages;
    QWidget* RecentTab;
    QWidget* ScanTab;
    QWidget* NewTab;
    QListWidget* RecentList;
    QListWidget* ScanLB;
    QPushButton* ScanBtn;
    QCheckBox* IncludeCB;
    QLabel* Label1;
    QLineEdit* ProjectNameEdit;
    QPushButton* AddFileBtn;
    QPushButton* RemoveBtn;
    QLabel* Label3;
    QLineEdit* TempDirEdit;
    QToolButton* TempDirBtn;
    QLabel* Label2;
    QTreeWidget* ProjectTree;
    QGroupBox* ProjNotesGB;
    QPlainTextEdit* NotesMemo;
    QPushButton* ProjectBtn;
    platform::FileDialogRequest OpenDialog1;
    platform::FileDialogRequest SaveDialog1;

    // The selected project file on the recent and scan pages (empty: none);
    // the typed name on the new-project page, and after a successful
    // creation the written file's path.
    std::string SelectedProject;

    void ReloadRecentList();
    void FillTempDir();
    void UpdateAction();
    // True when the notes preview reported a file that failed to load.
    bool PreviewNotes();
    // `report` false: a failure is not shown again (the notes preview
    // reported it already).
    void PreviewTree(bool report = true);

    void ProjectPagesChange();
    void RecentListClick();
    void RecentListKeyPress();
    // True when the action ran and succeeded.
    bool RecentListDblClick();
    void RecentTabShow();
    void ScanLBClick();
    void ScanLBKeyPress();
    void ScanBtnClick();
    void ProjectNameEditChange();
    void ProjectNameEditKeyPress();
    void AddFileBtnClick();
    void RemoveBtnClick();
    void TempDirBtnClick();
    // True when a project was chosen (opened from a list, or written); the
    // main window then hands SelectedProject to the project manager.
    bool ProjectBtnClick();

private:
    void build();
    void list_click(QListWidget* list);
    bool open_selected(bool add_to_recent);
    bool create_project();
    bool on_new_page() const { return ProjectPages->currentIndex() == NewPage; }
};

} // namespace TD::Lithoscan
