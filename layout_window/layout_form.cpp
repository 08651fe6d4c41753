// The layout window as an object: its frame controls, construction,
// lifetime, accessors and the message list's failure lines.
#include "layout_window/layout_form.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "dspf/dspf.h"
#include "layout_window/tab_widgets.h"
#include "model/gds_file.h"
#include "platform/gui/application.h"
#include "project/project_params.h"
#include "render/draw_settings.h"

using namespace TD;
using namespace TD::Lithoscan;

int acceleration = kDefaultAcceleration;

// One hook shared by every form. It starts as an empty std::function, and calling it while empty
// throws std::bad_function_call.
std::function<void(TLayoutForm&)> TLayoutForm::dock_hook;

namespace {

// A flat speed button of the toolbar and the info pane's strip.
QToolButton* toolbar_button(QWidget* parent, QLayout* row, const char* text, const char* hint)
{
    QToolButton* b = tab_widgets::speed_button(parent, row, text, hint);
    // Auto-raise draws the button flat until the pointer is over it.
    b->setAutoRaise(true); // flat
    b->setFixedHeight(30);
    return b;
}

// Buttons of a group that may all be up: pressing one raises the others.
void group_may_all_be_up(std::initializer_list<QToolButton*> buttons)
{
    // The initializer_list's backing array lasts only for this call, so the lambdas capture this
    // vector copy instead.
    std::vector<QToolButton*> group(buttons);
    for (QToolButton* b : group) {
        b->setCheckable(true);
        // The button is the connection's context, so the connection ends with it. Only a press
        // down acts: it raises every other button. Pressing the down button again raises it, so
        // all the buttons may end up up. Example: with ZoomRect down, pressing Select raises
        // ZoomRect.
        QObject::connect(b, &QToolButton::toggled, b, [group, b](bool down) {
            if (!down)
                return;
            for (QToolButton* other : group)
                if (other != b)
                    other->setChecked(false);
        });
    }
}

} // namespace

// Builds the form in numbered steps, and their order matters: the controls and tabs come first,
// because step 3 reads layers_tab_ and step 4 fits the view to the paint box. The timers are
// switched on only at the very end, so their first ticks find the cells, tiles and tag grid
// already in place.
TLayoutForm::TLayoutForm(QWidget* owner, CellView* cell1, CellView* cell2)
    : QDockWidget(owner), DrawTimer(this), BlinkTimer(this)
{
    // The renderer reads the program's project through this lookup.
    bind_draw_settings(project_draw_settings(current_project));
    // 1. The form and its controls.
    setWindowTitle("Layout");
    setObjectName("LayoutForm");
    setMinimumSize(500, 500);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setAttribute(Qt::WA_DeleteOnClose, false); // FormClose decides
    // Owned by the frame that opens it, but a window of its own until the
    // dock hook puts it into the main window.
    if (owner && !qobject_cast<QMainWindow*>(owner))
        setWindowFlag(Qt::Window, true);
    QFont font("Tahoma");
    font.setPixelSize(11);
    setFont(font);

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setWidget(client);

    // The toolbar panel must exist before BuildToolbar, which lays its row onto Panel2.
    Panel2 = new QFrame(client);
    Panel2->setFixedHeight(41);
    column->addWidget(Panel2);
    BuildToolbar();

    Panel4 = new QFrame(client);
    // Stretch 1 gives the view panel all the spare height; the other rows have fixed heights.
    column->addWidget(Panel4, 1);
    BuildView(Panel4);

    Panel8 = new QFrame(client);
    Panel8->setFixedHeight(20);
    auto* strip = new QHBoxLayout(Panel8);
    strip->setContentsMargins(2, 0, 2, 0);
    CollapseBtn = toolbar_button(Panel8, strip, "\u25BC", "Hide InfoPane");
    ExpandBtn = toolbar_button(Panel8, strip, "\u25B2", "Show InfoPane");
    CollapseBtn->setFixedHeight(18);
    ExpandBtn->setFixedHeight(18);
    // The info pane starts shown, so only Collapse is usable at first.
    ExpandBtn->setEnabled(false);
    strip->addStretch(1);
    column->addWidget(Panel8);
    connect(CollapseBtn, &QToolButton::clicked, this, platform::guarded([this] { CollapseBtnClick(); }));
    connect(ExpandBtn, &QToolButton::clicked, this, platform::guarded([this] { ExpandBtnClick(); }));

    PageControl1 = new QTabWidget(client);
    PageControl1->setTabPosition(QTabWidget::South);
    PageControl1->setMinimumSize(800, 210);
    // The 240 matches the height that ExpandBtnClick restores.
    PageControl1->setFixedHeight(240);
    QFont bold = font;
    bold.setBold(true);
    PageControl1->tabBar()->setFont(bold);
    column->addWidget(PageControl1);
    // BuildTabs must run before steps 3 to 5, which reach the tabs through layers_tab_,
    // preferences_tab_ and tags_tab_.
    BuildTabs();

    StatusBar1 = new QStatusBar(client);
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(false);
    // In StatusPanel order.
    const int widths[kStatusPanels] = {30, 220, 300, 160, 150, 50};
    const char* texts[kStatusPanels] = {
        "dbu", "X: 0 Y: 100", "1000000, -10000000 : 10000000, -99000000", "mouse operation", "zoom", "grid"};
    // status_panels_ is filled in StatusPanel order, so a panel's index equals its enum value, as
    // StatusText and SetStatusText rely on. Only the last panel gets stretch 1 and takes the bar's
    // leftover width.
    for (int i = 0; i < kStatusPanels; ++i) {
        auto* panel = new QLabel(QString::fromUtf8(texts[i]), StatusBar1);
        panel->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(panel, i == kStatusPanels - 1 ? 1 : 0);
        status_panels_.push_back(panel);
    }
    column->addWidget(StatusBar1);

    // The size is set and the layouts are applied before step 4, so BoxSize already reflects the
    // laid-out paint box when the first view is fitted.
    resize(901, 811);
    LayOutHidden();

    // Draws are checked every 100 ms and blinking every 200 ms; both handlers are bound here and
    // started only at the end of the constructor.
    DrawTimer.SetInterval(100);
    DrawTimer.SetOnTimer([this] { DrawTimerTimer(); });
    BlinkTimer.SetInterval(200);
    BlinkTimer.SetOnTimer([this] { BlinkTimerTimer(); });

    // 2. The cells; the other members start as declared.
    cell_view1 = cell1;
    cell_view2 = cell2;

    // 3.
    layers_tab_->cell2visibleCB()->setEnabled(cell_view2 != nullptr);

    // 4.
    if (cell_view1) {
        std::string caption = cell_view1->cell.name + "@" + cell_view1->file_name();
        if (cell_view2)
            caption += " - " + cell_view2->cell.name + "@" + cell_view2->file_name();
        setWindowTitle(QString::fromStdString(caption));

        // Fitted to the paint box as laid out now; the box gets its real
        // size when the window is shown or resized, and FitFirstView fits
        // it again then.
        view = first_view(BoxSize(), CellBox());
        first_view_ = view;

        // The depth spinner's range comes from cell 1's depth, and "flatten all" is enabled
        // exactly when the spinner is.
        DepthEdit->state = depth_spin_range(cell_view1->cell.depth());
        DepthEdit->setEnabled(depth_spin_enabled(DepthEdit->state));
        FlatAllBtn->setEnabled(DepthEdit->isEnabled());
        MaxHierDepth->setText(QString::fromStdString(depth_range_text(DepthEdit->state)));

        // The scroll bars follow the fitted view, and the tiles need the cells set in step 2.
        UpdateScrollBars();
        layers_tab_->RebuildLayerTiles();
        preferences_tab_->LoadCellPreferences();

        // A count of all ones marks a cell whose flat shapes were not counted.
        const std::uint64_t uncounted = ~std::uint64_t{0};
        const std::uint64_t r = cell_view1->cell.flat_rect_count();
        const std::uint64_t p = cell_view1->cell.flat_polygon_count();
        // Counting and detail drawing are ticked only when both counts are known and their sum is
        // under two million. The sum is taken from the low 32 bits of each count and added in 32
        // bits. Example: 1,500,000 rectangles plus 400,000 polygons gives 1,900,000, which ticks
        // both boxes; 600,000 polygons gives 2,100,000, which does not.
        if (r != uncounted && p != uncounted &&
            static_cast<std::uint32_t>(static_cast<std::uint32_t>(r) + static_cast<std::uint32_t>(p)) < 2000000u) {
            layers_tab_->countShapesCB()->setChecked(true);
            preferences_tab_->drawDetailRB()->setChecked(true);
        }
    }

    // 5. Tag grid.
    tags_tab_->FillTagGrid();

    // The timers run for the window's life.
    DrawTimer.SetEnabled(true);
    // Both timers run from here until FormClose or the destructor stops them.
    BlinkTimer.SetEnabled(true);
}

TLayoutForm::~TLayoutForm()
{
    // The timers stop before anything is torn down, so no tick runs on a half-destroyed window.
    DrawTimer.SetEnabled(false);
    BlinkTimer.SetEnabled(false);
    // The tiles' controls go first, while the window and its other tabs
    // are whole.
    layers_tab_.reset();
}

const std::string& TLayoutForm::Cell1Name() const
{
    // A static empty string keeps the returned reference valid when there is no cell 1.
    // Cell1FileName and Cell2FileName do the same.
    static const std::string none;
    return cell_view1 ? cell_view1->cell.name : none;
}

const std::string& TLayoutForm::Cell1FileName() const
{
    static const std::string none;
    return cell_view1 ? cell_view1->file_name() : none;
}

const std::string& TLayoutForm::Cell2FileName() const
{
    static const std::string none;
    return cell_view2 ? cell_view2->file_name() : none;
}

void TLayoutForm::StandAlone()
{
    // An empty widget replaces the dock's own title bar.
    setTitleBarWidget(new QWidget(this)); // empty: no title of the dock's own
    setWindowFlags(Qt::Window);
}

void TLayoutForm::LogException(const char* context)
{
    messages_tab_->LogException(context);
}

void TLayoutForm::AddMessage(const std::string& line)
{
    messages_tab_->AddMessage(line);
}

void TLayoutForm::TellThumbnailsDrawn()
{
    // Each tab is told in tabs_ order.
    for (WindowTab* tab : tabs_)
        tab->ThumbnailsDrawn();
}

void TLayoutForm::FormClose()
{
    // Closing frees the window; its timers stop first.
    DrawTimer.SetEnabled(false);
    BlinkTimer.SetEnabled(false);
    // With this attribute set, the close that follows frees the window, which the constructor had
    // turned off.
    setAttribute(Qt::WA_DeleteOnClose, true);
}

void TLayoutForm::closeEvent(QCloseEvent* event)
{
    // The timers stop and delete-on-close is set before the base handler closes the dock.
    FormClose();
    QDockWidget::closeEvent(event);
}

bool TLayoutForm::eventFilter(QObject* watched, QEvent* event)
{
    // A resize of the paint box refits the first view, with errors caught by run_guarded. A resize
    // of Panel7 runs Panel6Resize.
    if (watched == LayoutBox && event->type() == QEvent::Resize)
        platform::run_guarded([this] { FitFirstView(); });
    else if (watched == Panel7 && event->type() == QEvent::Resize)
        Panel6Resize();
    // Both branches still pass the event on to the base class, so watching a resize never swallows
    // it.
    return QDockWidget::eventFilter(watched, event);
}

void TLayoutForm::CollapseBtnClick()
{
    // The minimum must drop to 0 first, or the 210 minimum set in the constructor would keep the
    // pane visible.
    PageControl1->setMinimumHeight(0);
    PageControl1->setFixedHeight(0);
    CollapseBtn->setEnabled(false);
    ExpandBtn->setEnabled(true);
}

void TLayoutForm::ExpandBtnClick()
{
    // Restores the height and the minimum of the expanded pane.
    PageControl1->setFixedHeight(240);
    PageControl1->setMinimumHeight(240);
    ExpandBtn->setEnabled(false);
    CollapseBtn->setEnabled(true);
}

std::string TLayoutForm::StatusText(StatusPanel panel) const
{
    // at() throws std::out_of_range for a panel past the labels built in the constructor.
    return status_panels_.at(static_cast<std::size_t>(panel))->text().toStdString();
}

void TLayoutForm::SetStatusText(StatusPanel panel, const std::string& text)
{
    QLabel* label = status_panels_.at(static_cast<std::size_t>(panel));
    const QString q = QString::fromStdString(text);
    if (label->text() != q)
        label->setText(q);
}

void TLayoutForm::LayOutHidden()
{
    // A hidden window gets no resize events, so its nested layouts would
    // leave LayoutBox at a default size until shown; the view is fitted to
    // the paint box before that, so the layouts are applied here, parents
    // before children.
    QWidget* client = widget();
    // The client gets the form's own starting size, 901 x 811, before each layout is set to its
    // widget's rectangle.
    client->resize(901, 811);
    client->layout()->setGeometry(client->rect());
    for (QWidget* child : client->findChildren<QWidget*>())
        if (child->layout())
            child->layout()->setGeometry(child->rect());
}

CellParams& TLayoutForm::CellSettings()
{
    return find_file_params(Cell1FileName()).cell_params(Cell1Name());
}

TD::platform::TCanvas* TLayoutForm::BoxCanvas()
{
    return LayoutBox->Canvas();
}

bool TLayoutForm::PageShown(const QWidget* page) const
{
    // A page counts as shown only when it is the current tab, not merely when it exists.
    return PageControl1->currentWidget() == page;
}

void TLayoutForm::ShowBox()
{
    // Only the blit: Invalidate would run LayoutBoxPaint and recompose.
    LayoutBox->update();
}

void TLayoutForm::BuildToolbar()
{
    auto* row = new QHBoxLayout(Panel2);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(1);
    PrintBtn = toolbar_button(Panel2, row, "Print", "print window");
    ExportBtn = toolbar_button(Panel2, row, "Export", "export window to BMP, JPG");
    CopyClbrdBtn = toolbar_button(Panel2, row, "Copy", "copy window to clipboard");
    BackwardBtn = toolbar_button(Panel2, row, "\u25C0", "previous view");
    ForwardBtn = toolbar_button(Panel2, row, "\u25B6", "next view");
    ZoomFitBtn = toolbar_button(Panel2, row, "Fit", "fit");
    ZoomInBtn = toolbar_button(Panel2, row, "+", "zoom in");
    ZoomOutBtn = toolbar_button(Panel2, row, "\u2212", "zoom out");
    ZoomRectBtn = toolbar_button(Panel2, row, "Zoom", "zoom rectangle");
    SelectBtn = toolbar_button(Panel2, row, "Select", "select");
    PanBtn = toolbar_button(Panel2, row, "Pan", "pan");
    HatchedBtn = toolbar_button(Panel2, row, "Pattern", "pattern fill");
    SolidBtn = toolbar_button(Panel2, row, "Solid", "solid fill");
    OutlineBtn = toolbar_button(Panel2, row, "Outline", "outlines only");
    InvertSB = toolbar_button(Panel2, row, "Invert", "invert colors");
    RedrawBtn = toolbar_button(Panel2, row, "Redraw", "redraw window");
    // The spinner's busy flag is raised while its first text "0" is set and lowered right after.
    DepthEdit = new TSpinFrame(Panel2);
    DepthEdit->setFixedSize(50, 21);
    DepthEdit->setToolTip("hierarchy depth");
    DepthEdit->SEdit->setFixedWidth(25);
    DepthEdit->SEdit->setToolTip("flattening level");
    DepthEdit->state.busy = true;
    DepthEdit->SEdit->setText("0");
    DepthEdit->state.busy = false;
    row->addWidget(DepthEdit);
    MaxHierDepth = new QLabel("of 0", Panel2);
    row->addWidget(MaxHierDepth);
    FlatAllBtn = toolbar_button(Panel2, row, "all", "flatten all");
    row->addStretch(1);

    // The mouse modes may all be up, and Zoom rectangle starts down. The fill styles below are
    // exclusive through a QButtonGroup, so exactly one of them stays down, starting with Pattern.
    group_may_all_be_up({ZoomRectBtn, SelectBtn, PanBtn});
    ZoomRectBtn->setChecked(true);
    for (QToolButton* b : {HatchedBtn, SolidBtn, OutlineBtn})
        b->setCheckable(true);
    auto* fill_group = new QButtonGroup(this);
    fill_group->setExclusive(true);
    fill_group->addButton(HatchedBtn);
    fill_group->addButton(SolidBtn);
    fill_group->addButton(OutlineBtn);
    HatchedBtn->setChecked(true);
    InvertSB->setCheckable(true);

    connect(PrintBtn, &QToolButton::clicked, this, platform::guarded([this] { PrintBtnClick(); }));
    connect(ExportBtn, &QToolButton::clicked, this, platform::guarded([this] { ExportBtnClick(); }));
    connect(CopyClbrdBtn, &QToolButton::clicked, this, platform::guarded([this] { CopyClbrdBtnClick(); }));
    connect(ZoomInBtn, &QToolButton::clicked, this, platform::guarded([this] { ZoomInBtnClick(); }));
    connect(ZoomOutBtn, &QToolButton::clicked, this, platform::guarded([this] { ZoomOutBtnClick(); }));
    connect(ZoomFitBtn, &QToolButton::clicked, this, platform::guarded([this] { ZoomFitBtnClick(); }));
    connect(BackwardBtn, &QToolButton::clicked, this, platform::guarded([this] { BackwardBtnClick(); }));
    connect(ForwardBtn, &QToolButton::clicked, this, platform::guarded([this] { ForwardBtnClick(); }));
    connect(ZoomRectBtn, &QToolButton::clicked, this, platform::guarded([this] { ZoomRectBtnClick(); }));
    connect(SelectBtn, &QToolButton::clicked, this, platform::guarded([this] { SelectBtnClick(); }));
    connect(PanBtn, &QToolButton::clicked, this, platform::guarded([this] { PanBtnClick(); }));
    // All three fill buttons share the one handler, HatchedBtnClick.
    for (QToolButton* b : {HatchedBtn, SolidBtn, OutlineBtn})
        connect(b, &QToolButton::clicked, this, platform::guarded([this] { HatchedBtnClick(); }));
    connect(InvertSB, &QToolButton::clicked, this, platform::guarded([this] { InvertSBClick(); }));
    connect(RedrawBtn, &QToolButton::clicked, this, platform::guarded([this] { RedrawBtnClick(); }));
    connect(FlatAllBtn, &QToolButton::clicked, this, platform::guarded([this] { FlatAllBtnClick(); }));
    // The spinner's changing callback is a plain std::function, so it is assigned instead of
    // connected and is not wrapped in guarded.
    DepthEdit->SUpDown->OnChangingEx = [this](QObject* sender, bool& allow, short v, TUpDownDirection d) {
        SpinFrame1SUpDownChangingEx(sender, allow, v, d);
    };
}

void TLayoutForm::BuildView(QWidget* parent)
{
    auto* row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    Panel7 = new QFrame(parent);
    auto* left = new QVBoxLayout(Panel7);
    // The view's sunken frame: 2 pixels round the paint box and its
    // horizontal bar, so a fresh window's paint box is 877 x 470.
    Panel7->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // These 2-pixel margins, with the 17-pixel bar, are what make the 877 x 470 paint box of a
    // fresh window.
    left->setContentsMargins(2, 2, 2, 2);
    left->setSpacing(0);
    LayoutBox = new TLayoutBox(Panel7);
    LayoutBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    left->addWidget(LayoutBox, 1);
    HorzBar = new QScrollBar(Qt::Horizontal, Panel7);
    HorzBar->setFixedHeight(17);
    left->addWidget(HorzBar);
    row->addWidget(Panel7, 1);
    // Panel7's resizes reach eventFilter, which then runs Panel6Resize.
    Panel7->installEventFilter(this);
    // The first view follows the paint box's first real size.
    LayoutBox->installEventFilter(this);

    Panel5 = new QFrame(parent);
    Panel5->setFixedWidth(20);
    auto* right = new QVBoxLayout(Panel5);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    VertBar = new QScrollBar(Qt::Vertical, Panel5);
    right->addWidget(VertBar, 1);
    Panel6 = new QFrame(Panel5);
    // A fixed 20 x 20 square under the vertical bar, level with the horizontal bar.
    Panel6->setFixedSize(20, 20);
    right->addWidget(Panel6);
    row->addWidget(Panel5);

    LayoutBox->OnMouseDown = [this](platform::TMouseButton b, platform::TShiftState s, int x, int y) {
        LayoutBoxMouseDown(b, s, x, y);
    };
    LayoutBox->OnMouseMove = [this](platform::TShiftState s, int x, int y) { LayoutBoxMouseMove(s, x, y); };
    LayoutBox->OnMouseUp = [this](platform::TMouseButton b, platform::TShiftState s, int x, int y) {
        LayoutBoxMouseUp(b, s, x, y);
    };
    LayoutBox->OnMouseLeave = [this] { LayoutBoxMouseLeave(); };
    LayoutMenu = new QMenu(this);
    LayoutBox->setContextMenuPolicy(Qt::CustomContextMenu);
    // The custom menu pops up at the pointer only when LayoutMenu holds items; otherwise a right
    // click shows nothing.
    connect(LayoutBox, &QWidget::customContextMenuRequested, this, platform::guarded([this](const QPoint& at) {
        if (!LayoutMenu->isEmpty())
            LayoutMenu->popup(LayoutBox->mapToGlobal(at));
    }));
    LayoutBox->OnDblClick = [this] { LayoutBoxDblClick(); };
    // The paint event itself only shows the backing image: recomposing
    // there would wipe the blink phase and the rubber band at every repaint
    // the platform makes. LayoutBoxPaint runs when the box is shown,
    // resized or invalidated.
    LayoutBox->OnPaint = [this] { LayoutBoxPaint(); };

    // Maps the bar's actions to ScrollCode; any other action, such as a jump to the start or end,
    // falls back to Position. The position is passed to VertBarScroll or HorzBarScroll depending
    // on the bar.
    auto scroll = [this](QScrollBar* bar, bool vertical) {
        connect(bar, &QScrollBar::actionTriggered, this, platform::guarded([this, bar, vertical](int action) {
            // Actions are ignored while updating_bars_ is set.
            if (updating_bars_)
                return;
            ScrollCode code = ScrollCode::Position;
            switch (action) {
            case QAbstractSlider::SliderPageStepAdd: code = ScrollCode::PageDown; break;
            case QAbstractSlider::SliderPageStepSub: code = ScrollCode::PageUp; break;
            case QAbstractSlider::SliderSingleStepAdd: code = ScrollCode::LineDown; break;
            case QAbstractSlider::SliderSingleStepSub: code = ScrollCode::LineUp; break;
            case QAbstractSlider::SliderMove: code = ScrollCode::Track; break;
            default: break;
            }
            // The slider's own page step has moved sliderPosition already;
            // the rules step from the position before the action.
            const int reported = bar->sliderPosition();
            if (vertical)
                VertBarScroll(code, reported);
            else
                HorzBarScroll(code, reported);
        }));
    };
    scroll(VertBar, true);
    scroll(HorzBar, false);
}
