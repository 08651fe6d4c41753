/*
 * Builds and runs the main window: a tool bar, a tab widget holding the start page, the project
 * manager frame and a list of layout windows, and a main menu whose items mostly switch page and
 * forward to the frames. An application-wide event filter catches F9 and F10 in any widget of this
 * window, so they switch pages even when a child control has focus. While the third page shows,
 * F10Timer keeps the window list and its buttons current. The list's buttons match windows by
 * caption, so windows with the same caption act together. Collapsing stores the page height in
 * SavedPageHeight, and expanding restores it.
 */
#include "app/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <filesystem>
#include <set>

#include "app/about_dialog.h"
#include "app/desktop_open.h"
#include "app/program_title.h"
#include "app/project_frame.h"
#include "app/start_frame.h"
#include "app/window_list_rules.h"
#include "platform/gui/application.h"
#include "platform/gui/modal_result.h"
#include "platform/message_box.h"
#include "platform/program_path.h"
#include "project/project_params.h"
#include "util/file_helpers.h"

namespace TD::Lithoscan {

// Static, so only the first TMainForm to be shown opens StartArgument.
bool TMainForm::FirstShow = true;
std::string TMainForm::HelpFolder;
// Counts F10Timer ticks across calls. next_window_list_tick advances it, and window_list_recheck
// decides on which ticks the list is compared with the frame's windows.
int TMainForm::WindowListTicks = 0;

namespace {

QPushButton* window_button(QWidget* parent, const char* caption)
{
    auto* button = new QPushButton(caption, parent);
    // Window-list buttons start disabled; F10TimerTimer enables them from the list's count and
    // selection.
    button->setEnabled(false);
    button->setMinimumHeight(30);
    return button;
}

// The pictures of the three pages (MainImageList): a house, a project tree
// and a stack of windows, 24x24.
QIcon page_icon(int page)
{
    // Drawn at run time into a transparent 24x24 image, the tab icon size set in build. Any page
    // other than 0 and 1 gets the stacked windows.
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor ink(40, 70, 130);
    p.setPen(QPen(ink, 1.5));
    if (page == 0) {
        p.setBrush(QColor(245, 200, 90));
        p.drawPolygon(QPolygonF{QPointF(3, 11), QPointF(12, 3), QPointF(21, 11)});
        p.setBrush(QColor(250, 245, 230));
        p.drawRect(QRectF(5.5, 11, 13, 10));
        p.setBrush(QColor(90, 130, 200));
        p.drawRect(QRectF(10, 15, 4, 6));
    } else if (page == 1) {
        p.drawLine(QPointF(6, 7), QPointF(6, 19));
        p.drawLine(QPointF(6, 12), QPointF(12, 12));
        p.drawLine(QPointF(6, 19), QPointF(12, 19));
        p.setBrush(QColor(110, 150, 220));
        p.drawRoundedRect(QRectF(2, 2, 9, 6), 1.5, 1.5);
        p.setBrush(QColor(40, 40, 40));
        p.drawRoundedRect(QRectF(12, 9, 9, 6), 1.5, 1.5);
        p.setBrush(QColor(60, 110, 230));
        p.drawRoundedRect(QRectF(12, 16, 9, 6), 1.5, 1.5);
    } else {
        // Drawn from the back (i = 2, offset 7 px) to the front (i = 0), so each nearer frame
        // covers the one behind it.
        for (int i = 2; i >= 0; --i) {
            const QRectF frame(2 + i * 3.5, 2 + i * 3.5, 13, 11);
            p.setBrush(Qt::white);
            p.drawRect(frame);
            p.setBrush(ink);
            p.drawRect(QRectF(frame.left(), frame.top(), frame.width(), 3));
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

TMainForm::TMainForm(QWidget* owner) : QMainWindow(owner), F10Timer(this)
{
    build();
    build_menu();
    // Read after build so the tab widget exists; each collapse refreshes it.
    SavedPageHeight = PageControl1->height();
    AboutDialog = nullptr;
    AboutDialog = new TAboutDialog(this, false, about_picture_resource, program_title,
                                   platform::executable_path().string());
    // Installed on the whole application, so key presses are seen before the focused child widget
    // handles them. The destructor removes it.
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    // Stops the timer before the members it calls into are destroyed.
    F10Timer.SetEnabled(false);
}

void TMainForm::build()
{
    setWindowTitle(program_title);
    setFont(QFont("Tahoma", 8));
    resize(820, 768);
    setMinimumSize(600, 600);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QWidget(central);
    Panel1->setFixedHeight(23);
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(2, 0, 2, 0);
    bar->setSpacing(2);
    CollapseBtn = new QPushButton("collapse", Panel1);
    ExpandBtn = new QPushButton("expand", Panel1);
    ExpandBtn->setEnabled(false);
    HelpButton = new QPushButton("Help", Panel1);
    for (QPushButton* button : {CollapseBtn, ExpandBtn, HelpButton})
        button->setFixedHeight(21);
    Bevel1 = new QWidget(Panel1);
    Bevel1->setFixedWidth(50);
    bar->addWidget(CollapseBtn);
    bar->addWidget(ExpandBtn);
    bar->addStretch(1);
    bar->addWidget(HelpButton);
    bar->addWidget(Bevel1);
    layout->addWidget(Panel1);

    Panel3 = new QWidget(central);
    Panel3->setFixedHeight(4);
    layout->addWidget(Panel3);

    PageControl1 = new QTabWidget(central);
    PageControl1->setDocumentMode(true);
    PageControl1->setIconSize(QSize(24, 24));
    // Button-like tabs, 50 px high and at least 180 px wide.
    PageControl1->setObjectName("PageControl1");
    PageControl1->setStyleSheet("#PageControl1 > QTabBar::tab { height: 50px; min-width: 180px; padding: 0 14px;"
                                " font: bold 14px \"Tahoma\"; border: 1px solid #b8c2d0; border-radius: 4px;"
                                " margin: 2px; background: #f3f5f8; }"
                                "#PageControl1 > QTabBar::tab:selected { background: #d6e4f7; border-color: #6d8fc4; }"
                                "#PageControl1 > QTabBar::tab:hover { background: #e6eefa; }");
    // The sheets get their parent when addTab puts them in the tab widget.
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    TabSheet3 = new QWidget;
    // Tab indices are used as numbers throughout: 0 is the start page, 1 the project manager, 2
    // the window list.
    PageControl1->addTab(TabSheet1, page_icon(0), "Start Page");
    PageControl1->addTab(TabSheet2, page_icon(1), "Project Manager (F9)");
    PageControl1->addTab(TabSheet3, page_icon(2), "Windows (F10)");
    layout->addWidget(PageControl1, 1);
    setCentralWidget(central);

    auto* start_layout = new QVBoxLayout(TabSheet1);
    start_layout->setContentsMargins(0, 0, 0, 0);
    StartFrame1 = new TStartFrame(TabSheet1);
    start_layout->addWidget(StartFrame1);

    auto* project_layout = new QVBoxLayout(TabSheet2);
    project_layout->setContentsMargins(0, 0, 0, 0);
    ProjectFrame1 = new TProjectFrame(TabSheet2);
    project_layout->addWidget(ProjectFrame1);
    ProjectFrame1->ParsingLogBtn->hide();

    auto* windows_layout = new QHBoxLayout(TabSheet3);
    windows_layout->setContentsMargins(0, 0, 0, 0);
    ListBox1 = new QListWidget(TabSheet3);
    // MultiSelection lets a click toggle one row without clearing the others, which the bulk
    // buttons below work on.
    ListBox1->setSelectionMode(QAbstractItemView::MultiSelection);
    Panel4 = new QWidget(TabSheet3);
    Panel4->setFixedWidth(185);
    auto* buttons = new QVBoxLayout(Panel4);
    BringFrontBtn = window_button(Panel4, "Bring To Front    ");
    CloseSelectedBtn = window_button(Panel4, "Close Selected    ");
    SelectAllBtn = window_button(Panel4, "Select All            ");
    DeselectAllBtn = window_button(Panel4, "Deselect All        ");
    ToggleSelectBtn = window_button(Panel4, "Toggle Selection");
    MinimizeBtn = window_button(Panel4, "Minimize Selected");
    MaximizeBtn = window_button(Panel4, "Maximize Selected");
    for (QPushButton* button : {BringFrontBtn, CloseSelectedBtn, SelectAllBtn, DeselectAllBtn, ToggleSelectBtn,
                                MinimizeBtn, MaximizeBtn})
        buttons->addWidget(button);
    buttons->addStretch(1);
    windows_layout->addWidget(ListBox1, 1);
    windows_layout->addWidget(Panel4);

    F10Timer.SetInterval(200);
    // The timer stays off until the window list page is shown.
    F10Timer.SetEnabled(false);
    F10Timer.SetOnTimer([this] { F10TimerTimer(); });

    connect(CollapseBtn, &QPushButton::clicked, this, platform::guarded([this] { CollapseBtnClick(); }));
    connect(ExpandBtn, &QPushButton::clicked, this, platform::guarded([this] { ExpandBtnClick(); }));
    connect(HelpButton, &QPushButton::clicked, this, platform::guarded([this] { HelpButtonClick(); }));
    connect(SelectAllBtn, &QPushButton::clicked, this, platform::guarded([this] { SelectAllBtnClick(); }));
    connect(DeselectAllBtn, &QPushButton::clicked, this, platform::guarded([this] { DeselectAllBtnClick(); }));
    connect(ToggleSelectBtn, &QPushButton::clicked, this, platform::guarded([this] { ToggleSelectBtnClick(); }));
    connect(BringFrontBtn, &QPushButton::clicked, this, platform::guarded([this] { BringFrontBtnClick(); }));
    connect(CloseSelectedBtn, &QPushButton::clicked, this, platform::guarded([this] { CloseSelectedBtnClick(); }));
    connect(MinimizeBtn, &QPushButton::clicked, this, platform::guarded([this] { MinimizeBtnClick(); }));
    connect(MaximizeBtn, &QPushButton::clicked, this, platform::guarded([this] { MaximizeBtnClick(); }));
    connect(PageControl1, &QTabWidget::currentChanged, this, platform::guarded([this](int page) {
        // shown_page_ holds the previous page, so the show and hide handlers run only on a real
        // change. For example, going from page 2 to page 0 first stops the timer, then reloads the
        // recent list.
        const int previous = shown_page_;
        shown_page_ = page;
        if (previous == 2 && page != 2)
            TabSheet3Hide();
        if (page == 0 && previous != 0)
            TabSheet1Show();
        if (page == 2 && previous != 2)
            TabSheet3Show();
    }));

    // The start page's action and the project manager's open, execute and
    // timer events go through this window's forwarding handlers.
    connect(StartFrame1->ProjectBtn, &QPushButton::clicked, this, platform::guarded([this] { StartFrame1ProjectBtnClick(); }));
    connect(StartFrame1->RecentList, &QListWidget::itemDoubleClicked, this,
            platform::guarded([this] { StartFrame1RecentListDblClick(); }));
    // disconnect() drops every connection from the button, so a click runs only the forwarding
    // handler and not the frame's own handler as well.
    ProjectFrame1->ExecuteBtn->disconnect();
    connect(ProjectFrame1->ExecuteBtn, &QToolButton::clicked, this, platform::guarded([this] { ProjectFrame1ExecuteBtnClick(); }));
    ProjectFrame1->OpenProjectSB->disconnect();
    connect(ProjectFrame1->OpenProjectSB, &QToolButton::clicked, this,
            platform::guarded([this] { ProjectFrame1OpenProjectSBClick(); }));
    // Replaces the frame's timer callback with the forwarding handler.
    ProjectFrame1->Timer1.SetOnTimer([this] { ProjectFrame1Timer1Timer(); });
    ProjectFrame1->OpenDialog2.filter = add_files_filter;
}

void TMainForm::build_menu()
{
    // Binds each item to a member function through a pointer-to-member, so one lambda serves every
    // menu item.
    auto add = [this](QMenu* menu, const char* caption, QKeySequence keys, void (TMainForm::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, platform::guarded([this, handler] { (this->*handler)(); }));
        return action;
    };
    // F9 and F10 never reach the menu (FormShortCut takes them first), so
    // their items only show the key.
    auto add_shown = [this](QMenu* menu, const char* caption, const char* key, void (TMainForm::*handler)()) {
        // The tab in the text shows the key at the right of the item without making it a shortcut.
        QAction* action = menu->addAction(QString(caption) + "\t" + key);
        connect(action, &QAction::triggered, this, platform::guarded([this, handler] { (this->*handler)(); }));
        return action;
    };
    QMenu* file = menuBar()->addMenu("File");
    ShowRecentProjects1 =
        add(file, "Show &Recent Projects", QKeySequence("Ctrl+R"), &TMainForm::ShowRecentProjects1Click);
    ScanDirectoriesforProjects1 = add(file, "Scan &Directories For Existing Projects", QKeySequence("Ctrl+D"),
                                      &TMainForm::ScanDirectoriesforProjects1Click);
    OpenProjectInProjectManager1 = add(file, "&Open Project or Layout file", QKeySequence("Ctrl+O"),
                                       &TMainForm::OpenProjectInProjectManager1Click);
    CreateNewProject1 =
        add(file, "Create &New Project", QKeySequence("Ctrl+N"), &TMainForm::CreateNewProject1Click);
    SaveCurrentProject1 =
        add(file, "&Save Current Project", QKeySequence("Ctrl+S"), &TMainForm::SaveCurrentProject1Click);
    file->addSeparator();
    Exit1 = add(file, "E&xit", QKeySequence("Ctrl+X"), &TMainForm::Exit1Click);

    QMenu* project = menuBar()->addMenu("Project");
    OpenProjectManager1 = add_shown(project, "Open Project Manager", "F9", &TMainForm::OpenProjectManager1Click);
    OpenSelectedFile1 = add(project, "Open Selected File", {}, &TMainForm::OpenSelectedFile1Click);
    AddFiles1 = add(project, "Add Files", {}, &TMainForm::AddFiles1Click);
    DeleteFiles1 = add(project, "Remove Selected Files", {}, &TMainForm::DeleteFiles1Click);

    QMenu* windows = menuBar()->addMenu("Windows");
    ShowLayoutWindows1 = add_shown(windows, "Show Layout Windows", "F10", &TMainForm::ShowLayoutWindows1Click);
    CollapseExpandMainWindow1 = add(windows, "Collapse/Expand Main Window", QKeySequence("F11"),
                                    &TMainForm::CollapseExpandMainWindow1Click);

    QMenu* help = menuBar()->addMenu("Help");
    About1 = add(help, "About", {}, &TMainForm::About1Click);
    Reference1 = add(help, "Reference", QKeySequence("F1"), &TMainForm::Reference1Click);
}

// ---- Showing and closing ---------------------------------------------------

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FormShow();
}

void TMainForm::FormShow()
{
    // Later shows, such as after a restore from minimised, do nothing.
    if (!FirstShow)
        return;
    FirstShow = false;
    // A command-line argument switches to the project manager and opens it there; without one, the
    // start page stays.
    if (!StartArgument.empty()) {
        PageControl1->setCurrentIndex(1);
        ProjectFrame1->OpenProject(StartArgument);
    }
}

bool TMainForm::FormClose()
{
    // Only a project the manager shows can be saved.
    if (!current_project.modified || !ProjectFrame1->ProjectPath())
        return true;
    // Reached only for a modified project that the manager shows.
    switch (platform::message_box("Project file was modified. Do you want to save changes?", "Confirm",
                                  platform::MessageIcon::question, platform::MessageButtons::yes_no_cancel)) {
    case platform::MessageResult::yes:
        ProjectFrame1->SaveBtnClick();
        // A save that did not happen (failed or cancelled) keeps the window.
        return !current_project.modified;
    case platform::MessageResult::no:
        return true;
    default:
        // Cancel, Escape or the box closed: the user changed their mind,
        // so the program stays and nothing is lost.
        return false;
    }
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (FormClose()) {
        // OnClosed runs only once the close is accepted, never for an ignored close.
        event->accept();
        if (OnClosed)
            OnClosed();
    } else
        event->ignore();
}

// ---- Keys, collapse and expand --------------------------------------------

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses aimed at widgets inside this window count. Layout windows are top-level
    // windows of their own, so their keys pass through.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        // Returning true consumes the key, so no widget or shortcut sees F9 or F10.
        if (FormShortCut(static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::FormShortCut(int key)
{
    // F10 maps to page 2 and F9 to page 1. Modifiers are not checked, so Shift+F9 also switches.
    int page = -1;
    if (key == Qt::Key_F10)
        page = 2;
    else if (key == Qt::Key_F9)
        page = 1;
    if (page < 0)
        return false;
    activateWindow();
    PageControl1->setCurrentIndex(page);
    // After a collapse, expanding makes the page just chosen visible.
    expand_if_collapsed();
    return true;
}

bool TMainForm::Collapsed() const
{
    // No separate flag is kept: the enabled states of the two buttons are the only record of
    // whether the window is collapsed.
    return ExpandBtn->isEnabled();
}

void TMainForm::expand_if_collapsed()
{
    if (Collapsed())
        ExpandBtnClick();
}

void TMainForm::CollapseBtnClick()
{
    // The minimum of 600 has to go first, or the window could not shrink below it.
    setMinimumHeight(0);
    SavedPageHeight = PageControl1->height();
    PageControl1->setFixedHeight(0);
    // For example, a window 768 high with a 700 px page is pinned at 68, enough for the menu, tool
    // bar and spacer.
    const int height = this->height() - SavedPageHeight;
    resize(width(), height);
    setMinimumHeight(height);
    // Equal minimum and maximum pin the height, so the window cannot be dragged open while
    // collapsed.
    setMaximumHeight(height);
    CollapseBtn->setEnabled(false);
    ExpandBtn->setEnabled(true);
}

void TMainForm::ExpandBtnClick()
{
    // Lifts the pin first so the resize below can grow the window.
    setMaximumHeight(QWIDGETSIZE_MAX);
    // Holding the page at its saved height while the window grows makes the layout give it the
    // added height. In the example, the window returns to 768 and the page to 700.
    PageControl1->setMinimumHeight(SavedPageHeight);
    PageControl1->setMaximumHeight(QWIDGETSIZE_MAX);
    resize(width(), height() + SavedPageHeight);
    PageControl1->resize(PageControl1->width(), SavedPageHeight);
    // Let the page shrink again once the window has its height back.
    PageControl1->setMinimumHeight(0);
    // Puts back the minimum set in build.
    setMinimumHeight(600);
    activateWindow();
    ExpandBtn->setEnabled(false);
    CollapseBtn->setEnabled(true);
}

// ---- Help and About -------------------------------------------------------

void TMainForm::HelpButtonClick()
{
    // An empty HelpFolder falls back to the program's folder. Otherwise a slash is added so that
    // "Help/help.html" joins onto it.
    const std::string folder = HelpFolder.empty() ? util::program_directory(true) : HelpFolder + "/";
    const std::string path = folder + "Help/help.html";
    std::error_code error;
    // The error_code overload does not throw. Any error, such as an unreadable path, counts as
    // missing.
    if (!std::filesystem::exists(path, error)) {
        platform::ShowMessage("Help files cannot be found.");
        return;
    }
    open_on_desktop(this, path);
}

void TMainForm::Reference1Click()
{
    HelpButtonClick();
}

void TMainForm::About1Click()
{
    if (AboutDialog)
        platform::show_modal(*AboutDialog);
}

void TMainForm::Exit1Click()
{
    close();
}

// ---- The window list ------------------------------------------------------

void TMainForm::TabSheet1Show()
{
    StartFrame1->ReloadRecentList();
}

void TMainForm::fill_window_list()
{
    // Rebuilds the rows in the frame's making order, which also drops the current selection.
    ListBox1->clear();
    for (QWidget* window : ProjectFrame1->LayoutWindows())
        ListBox1->addItem(window->windowTitle());
}

void TMainForm::TabSheet3Show()
{
    // Fills the list at once; the timer then keeps the buttons in step every 200 ms.
    F10Timer.SetEnabled(true);
    fill_window_list();
}

void TMainForm::TabSheet3Hide()
{
    F10Timer.SetEnabled(false);
}

void TMainForm::F10TimerTimer()
{
    WindowListTicks = next_window_list_tick(WindowListTicks);
    // The list is compared with the frame's windows only on recheck ticks, and only by count. A
    // window whose caption changes while the count stays the same keeps its old row until the page
    // is shown again.
    if (window_list_recheck(WindowListTicks) &&
        static_cast<int>(ProjectFrame1->LayoutWindows().size()) != ListBox1->count())
        fill_window_list();
    const WindowListButtons enabled =
        window_list_buttons(ListBox1->count(), static_cast<int>(ListBox1->selectedItems().size()));
    SelectAllBtn->setEnabled(enabled.select_all);
    ToggleSelectBtn->setEnabled(enabled.toggle);
    for (QPushButton* button : {DeselectAllBtn, BringFrontBtn, MinimizeBtn, MaximizeBtn, CloseSelectedBtn})
        button->setEnabled(enabled.with_selection);
}

void TMainForm::SelectAllBtnClick()
{
    ListBox1->selectAll();
}

void TMainForm::DeselectAllBtnClick()
{
    ListBox1->clearSelection();
}

void TMainForm::ToggleSelectBtnClick()
{
    // Each row is flipped on its own, so with rows A selected and B not, the result is A cleared
    // and B selected.
    for (int i = 0; i < ListBox1->count(); ++i)
        ListBox1->item(i)->setSelected(!ListBox1->item(i)->isSelected());
}

std::vector<std::string> TMainForm::selected_captions() const
{
    // Captions are the only link from rows to windows; bring-to-front, the state buttons and close
    // all match windows through this list.
    std::vector<std::string> captions;
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->isSelected())
            captions.push_back(ListBox1->item(i)->text().toStdString());
    return captions;
}

namespace {

bool listed(const std::vector<std::string>& captions, const QWidget* window)
{
    // Compares the whole caption exactly; a window matches when any selected row carries the same
    // text.
    const std::string caption = window->windowTitle().toStdString();
    return std::find(captions.begin(), captions.end(), caption) != captions.end();
}

} // namespace

void TMainForm::BringFrontBtnClick()
{
    const std::vector<std::string> captions = selected_captions();
    for (QWidget* window : ProjectFrame1->LayoutWindows()) {
        if (!listed(captions, window))
            continue;
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void TMainForm::set_selected_windows_state(Qt::WindowState state)
{
    const std::vector<std::string> captions = selected_captions();
    // A snapshot of the frame's windows, walked from last made to first.
    const std::vector<QWidget*> windows = ProjectFrame1->LayoutWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (listed(captions, *it))
            (*it)->setWindowState(((*it)->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) | state);
}

void TMainForm::MinimizeBtnClick()
{
    set_selected_windows_state(Qt::WindowMinimized);
}

void TMainForm::MaximizeBtnClick()
{
    set_selected_windows_state(Qt::WindowMaximized);
}

void TMainForm::CloseSelectedBtnClick()
{
    const std::vector<std::string> captions = selected_captions();
    // The list is rebuilt here from the windows left open instead of waiting for the timer. The
    // kept rows come out last made first until fill_window_list runs again.
    ListBox1->clear();
    // Taken before any window is closed, so closing does not change what the loop walks.
    const std::vector<QWidget*> windows = ProjectFrame1->LayoutWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (listed(captions, *it))
            (*it)->close();
        else
            ListBox1->addItem((*it)->windowTitle());
    }
}

// ---- The start page and the project manager --------------------------------

void TMainForm::hand_over_start_page()
{
    // Switches to the project manager first so the project opens on the page that shows it.
    PageControl1->setCurrentIndex(1);
    if (StartFrame1->RecentList->count() > 0) {
        // Blocks the recent list's signals while its current row moves to the top, so no selection
        // handler fires.
        const QSignalBlocker quiet(StartFrame1->RecentList);
        StartFrame1->RecentList->setCurrentRow(0);
    }
    ProjectFrame1->OpenProject(StartFrame1->SelectedProject);
}

void TMainForm::StartFrame1ProjectBtnClick()
{
    // Only a project the start page really chose is handed over.
    if (StartFrame1->ProjectBtnClick())
        hand_over_start_page();
}

void TMainForm::StartFrame1RecentListDblClick()
{
    // The same handover as the project button, done only when the double-click chose a project.
    if (StartFrame1->RecentListDblClick())
        hand_over_start_page();
}

void TMainForm::ProjectFrame1Timer1Timer()
{
    ProjectFrame1->Timer1Timer();
}

void TMainForm::ProjectFrame1ExecuteBtnClick()
{
    ProjectFrame1->ExecuteBtnClick();
}

void TMainForm::ProjectFrame1OpenProjectSBClick()
{
    ProjectFrame1->OpenProjectSBClick();
}

// ---- Menu -----------------------------------------------------------------

void TMainForm::ShowRecentProjects1Click()
{
    expand_if_collapsed();
    PageControl1->setCurrentIndex(0);
    StartFrame1->ProjectPages->setCurrentIndex(0);
}

void TMainForm::ScanDirectoriesforProjects1Click()
{
    expand_if_collapsed();
    PageControl1->setCurrentIndex(0);
    StartFrame1->ProjectPages->setCurrentIndex(1);
}

void TMainForm::OpenProjectInProjectManager1Click()
{
    expand_if_collapsed();
    PageControl1->setCurrentIndex(1);
    ProjectFrame1->OpenProjectSBClick();
}

void TMainForm::CreateNewProject1Click()
{
    expand_if_collapsed();
    PageControl1->setCurrentIndex(0);
    StartFrame1->ProjectPages->setCurrentIndex(2);
}

void TMainForm::SaveCurrentProject1Click()
{
    // Runs only while the frame's save button is enabled; otherwise the item does nothing and the
    // page stays. Unlike most items, it does not expand a collapsed window.
    if (!ProjectFrame1->SaveBtn->isEnabled())
        return;
    PageControl1->setCurrentIndex(1);
    ProjectFrame1->SaveBtnClick();
}

void TMainForm::OpenProjectManager1Click()
{
    expand_if_collapsed();
    PageControl1->setCurrentIndex(1);
}

void TMainForm::OpenSelectedFile1Click()
{
    expand_if_collapsed();
    PageControl1->setCurrentIndex(1);
    // Follows the frame's button visibility, so the menu offers only what the frame's own tool bar
    // offers.
    if (!ProjectFrame1->ExecuteBtn->isHidden())
        ProjectFrame1->ExecuteBtnClick();
}

void TMainForm::AddFiles1Click()
{
    expand_if_collapsed();
    PageControl1->setCurrentIndex(1);
    if (!ProjectFrame1->AddFilesBtn->isHidden())
        ProjectFrame1->AddFilesBtnClick();
}

void TMainForm::DeleteFiles1Click()
{
    expand_if_collapsed();
    PageControl1->setCurrentIndex(1);
    if (!ProjectFrame1->RemoveFilesBtn->isHidden())
        ProjectFrame1->RemoveFilesBtnClick();
}

void TMainForm::ShowLayoutWindows1Click()
{
    expand_if_collapsed();
    PageControl1->setCurrentIndex(2);
}

void TMainForm::CollapseExpandMainWindow1Click()
{
    // An enabled collapse button means the window is expanded.
    if (CollapseBtn->isEnabled())
        CollapseBtnClick();
    else
        ExpandBtnClick();
}

} // namespace TD::Lithoscan
