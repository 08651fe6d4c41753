#include "app/start_frame.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/recent_projects.h"

namespace TD::Lithoscan {

TStartFrame::TStartFrame(QWidget* owner) : QWidget(owner)
{
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    auto* recent_page = new QWidget;
    auto* recent_layout = new QVBoxLayout(recent_page);
    recent_layout->addWidget(new QLabel("Recent projects (double-click to open):", recent_page));
    RecentList = new QListWidget(recent_page);
    QFont bold = RecentList->font();
    bold.setBold(true);
    RecentList->setFont(bold);
    recent_layout->addWidget(RecentList, 1);
    PageControl1->addTab(recent_page, "Recent Projects");
    PageControl1->addTab(new QWidget, "Scan Directories");
    PageControl1->addTab(new QWidget, "New Project");
    layout->addWidget(PageControl1, 1);
    ProjectBtn = new QPushButton("Open Project", this);
    ProjectBtn->setFixedWidth(180);
    layout->addWidget(ProjectBtn, 0, Qt::AlignRight);
    ReloadRecentList();
}

void TStartFrame::ReloadRecentList()
{
    RecentList->clear();
    for (const std::string& entry : recent_projects())
        RecentList->addItem(QString::fromStdString(entry));
}

bool TStartFrame::ProjectBtnClick()
{
    if (PageControl1->currentIndex() != 0)
        return false;
    return RecentListDblClick();
}

bool TStartFrame::RecentListDblClick()
{
    const QListWidgetItem* entry = RecentList->currentItem();
    if (!entry || entry->text().isEmpty())
        return false;
    selected_project_ = entry->text().toStdString();
    return true;
}

} // namespace TD::Lithoscan
