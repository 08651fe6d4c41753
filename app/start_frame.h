#pragma once
// The start page: its three pages (recent projects, scanning for projects,
// a new project) and the action button. The recent page lists the
// recent-projects list; its action takes the chosen entry as the project
// to hand over. Scanning and the new-project page fill in with their own
// work; until then their action hands over nothing.
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <string>

namespace TD::Lithoscan {

class TStartFrame : public QWidget {
public:
    explicit TStartFrame(QWidget* owner);

    QTabWidget* PageControl1; // 0 recent, 1 scan, 2 new project
    QListWidget* RecentList;
    QPushButton* ProjectBtn;

    // Refills the recent list from the recent-projects list.
    void ReloadRecentList();
    // The action of the page shown; true when it chose a project to hand
    // over (SelectedProject).
    bool ProjectBtnClick();
    // A double click in the recent list: true when it chose an entry.
    bool RecentListDblClick();
    // The project the last successful action chose.
    const std::string& SelectedProject() const { return selected_project_; }

private:
    std::string selected_project_;
};

} // namespace TD::Lithoscan
