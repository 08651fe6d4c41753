#pragma once
// The main window: a tool bar with "collapse", "expand" and "Help" above
// three pages, the start page, the project manager (F9) and the list of
// layout windows (F10), and the main menu. Collapsing shrinks the window to
// its tool bar. Closing asks to save a modified project.
#include <QAction>
#include <QFrame>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/timer.h"

namespace TD::Lithoscan {

class TAboutDialog;
class TProjectFrame;
class TStartFrame;

class TMainForm : public QMainWindow {
public:
    explicit TMainForm(QWidget* owner = nullptr);
    ~TMainForm() override;

    QWidget* Panel1;
    QPushButton* CollapseBtn;
    QPushButton* ExpandBtn;
    QPushButton* HelpButton;
    QWidget* Bevel1;
    QWidget* Panel3;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    TStartFrame* StartFrame1;
    TProjectFrame* ProjectFrame1;
    QListWidget* ListBox1;
    QWidget* Panel4;
    QPushButton* BringFrontBtn;
    QPushButton* CloseSelectedBtn;
    QPushButton* SelectAllBtn;
    QPushButton* DeselectAllBtn;
    QPushButton* ToggleSelectBtn;
    QPushButton* MinimizeBtn;
    QPushButton* MaximizeBtn;
    platform::TTimer F10Timer;

    // The main menu.
    QAction* ShowRecentProjects1;
    QAction* ScanDirectoriesforProjects1;
    QAction* OpenProjectInProjectManager1;
    QAction* CreateNewProject1;
    QAction* SaveCurrentProject1;
    QAction* Exit1;
    QAction* OpenProjectManager1;
    QAction* OpenSelectedFile1;
    QAction* AddFiles1;
    QAction* DeleteFiles1;
    QAction* ShowLayoutWindows1;
    QAction* CollapseExpandMainWindow1;
    QAction* About1;
    QAction* Reference1;

    int SavedPageHeight = 0;
    TAboutDialog* AboutDialog = nullptr;
    static bool FirstShow;
    static int WindowListTicks;
    // The folder Help looks in for Help/help.html; empty: the program's own
    // folder, where the build puts the guide.
    static std::string HelpFolder;

    // The command line's first argument, opened at the first show.
    std::string StartArgument;
    // Called once the window has agreed to close (the program ends its loop).
    std::function<void()> OnClosed;

    void FormShow();
    // True when the window may close.
    bool FormClose();
    // True when the key was handled (F9, F10, whatever the modifiers).
    bool FormShortCut(int key);
    void CollapseBtnClick();
    void ExpandBtnClick();
    void HelpButtonClick();
    void TabSheet1Show();
    void TabSheet3Show();
    void TabSheet3Hide();
    void F10TimerTimer();
    void SelectAllBtnClick();
    void DeselectAllBtnClick();
    void ToggleSelectBtnClick();
    void BringFrontBtnClick();
    void CloseSelectedBtnClick();
    void MinimizeBtnClick();
    void MaximizeBtnClick();
    void StartFrame1ProjectBtnClick();
    void StartFrame1RecentListDblClick();
    void ProjectFrame1Timer1Timer();
    void ProjectFrame1ExecuteBtnClick();
    void ProjectFrame1OpenProjectSBClick();
    void About1Click();
    void Reference1Click();
    void Exit1Click();
    void ShowRecentProjects1Click();
    void ScanDirectoriesforProjects1Click();
    void OpenProjectInProjectManager1Click();
    void CreateNewProject1Click();
    void SaveCurrentProject1Click();
    void OpenProjectManager1Click();
    void OpenSelectedFile1Click();
    void AddFiles1Click();
    void DeleteFiles1Click();
    void ShowLayoutWindows1Click();
    void CollapseExpandMainWindow1Click();

    // True while the window is collapsed ("expand" enabled).
    bool Collapsed() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void build_menu();
    void expand_if_collapsed();
    void fill_window_list();
    void hand_over_start_page();
    std::vector<std::string> selected_captions() const;
    // Minimises or maximises the windows of the selected captions, last
    // made first.
    void set_selected_windows_state(Qt::WindowState state);
    int shown_page_ = 0;
};

} // namespace TD::Lithoscan
