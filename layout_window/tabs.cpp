// The info pane of the layout window: ten tabs in their order. The pages
// hold the controls that the view's stages read (layers tile row, tag
// position edits, drawing and grid preferences, units and markers); the
// tabs' own commands are added by their own files, and the tabs that are
// objects of their own build their pages themselves.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/gui/application.h"
#include "layout_window/layout_form.h"
#include "layout_window/tab_widgets.h"

using namespace TD;
using namespace TD::Lithoscan;

using namespace TD::Lithoscan::tab_widgets;

void TLayoutForm::BuildTabs()
{
    TabSheet2 = page(PageControl1, "Layers");
    TabSheet3 = page(PageControl1, "Tags");
    TabSheet1 = page(PageControl1, "Messages");
    TabSheet4 = page(PageControl1, "Preferences");
    TabSheet5 = page(PageControl1, "Navigation");
    TabSheet6 = page(PageControl1, "Measurements");
    TabSheet7 = page(PageControl1, "Compare");
    ExportSheet = page(PageControl1, "Export");
    ThreeDSheet = page(PageControl1, "3D");
    ExtractionSheet = page(PageControl1, "RC Extraction");
    PageControl1->setCurrentWidget(TabSheet2);

    BuildRcTab();
    BuildLayersTab();
    tags_tab_ = std::make_unique<TagsTab>(*this, TabSheet3);
    tabs_.push_back(tags_tab_.get());

    messages_tab_ = std::make_unique<MessagesTab>(TabSheet1);
    tabs_.push_back(messages_tab_.get());
    BuildImageExport();

    BuildPreferencesTab();

    navigation_tab_ = std::make_unique<NavigationTab>(*this, TabSheet5);
    tabs_.push_back(navigation_tab_.get());

    measurements_tab_ = std::make_unique<MeasurementsTab>(*this, TabSheet6);
    tabs_.push_back(measurements_tab_.get());
    BuildLayoutMenu();
    compare_tab_ = std::make_unique<CompareTab>(*this, TabSheet7);
    tabs_.push_back(compare_tab_.get());

    BuildExportTab();
    Build3DTab();

    // Showing the Compare tab refreshes it; hiding the Export or 3D tab
    // recomposes, which clears their flashing frame.
    shown_page_ = TabSheet2;
    QObject::connect(PageControl1, &QTabWidget::currentChanged, this, platform::guarded([this] {
        QWidget* now = PageControl1->currentWidget();
        QWidget* last = shown_page_;
        shown_page_ = now;
        if (last == ExportSheet)
            ExportSheetHide();
        if (last == ThreeDSheet)
            ThreeDSheetHide();
        if (now == ExportSheet)
            ExportSheetShow();
        if (now == ThreeDSheet)
            ThreeDSheetShow();
        if (now == TabSheet7)
            compare_tab_->TabSheet7Show();
        if (now == TabSheet5)
            navigation_tab_->TabSheet5Show();
        if (now == TabSheet4)
            TabSheet4Show();
    }));
}

void TLayoutForm::BuildPreferencesTab()
{
    auto* row = new QHBoxLayout(TabSheet4);

    BuildCellPreferenceGroups(TabSheet4, row);

    auto* drawing_group = new QGroupBox("Drawing", TabSheet4);
    auto* drawing_column = new QVBoxLayout(drawing_group);
    DrawAutoRB = radio(drawing_group, drawing_column, "auto mode", nullptr, true);
    DrawSpeedRB = radio(drawing_group, drawing_column, "prefer speed");
    DrawDetailRB = radio(drawing_group, drawing_column, "prefer detail");
    auto* acc_row = new QHBoxLayout;
    acc_row->addWidget(new QLabel("Acceleration:", drawing_group));
    AccelerationLabel = new QLabel("10", drawing_group);
    acc_row->addWidget(AccelerationLabel);
    AccHelpLabel = new QLabel("?", drawing_group);
    AccHelpLabel->setStyleSheet("color: red; font-weight: bold;");
    AccHelpLabel->setCursor(Qt::WhatsThisCursor);
    acc_row->addWidget(AccHelpLabel);
    acc_row->addStretch(1);
    drawing_column->addLayout(acc_row);
    AccelerationBar = new QSlider(Qt::Horizontal, drawing_group);
    AccelerationBar->setRange(kMinAcceleration, kMaxAcceleration);
    AccelerationBar->setValue(acceleration);
    AccelerationLabel->setText(QString::number(acceleration));
    AccelerationBar->setPageStep(1);
    AccelerationBar->setTickInterval(2);
    AccelerationBar->setTickPosition(QSlider::TicksBelow);
    drawing_column->addWidget(AccelerationBar);
    row->addWidget(drawing_group);

    auto* grid = new QGroupBox("Grid", TabSheet4);
    auto* grid_column = new QVBoxLayout(grid);
    ShowGridCB = check_box(grid, grid_column, "Show Grid", nullptr, false);
    auto* step_group = new QGroupBox("Step Selection", grid);
    auto* step_column = new QVBoxLayout(step_group);
    AutoGridCB = check_box(step_group, step_column, "Automatic", nullptr, true);
    AutoGridCB->setEnabled(false);
    auto* step_row = new QHBoxLayout;
    step_row->addWidget(new QLabel("Step", step_group));
    GridEdit = new QLineEdit("1000", step_group);
    GridEdit->setEnabled(false);
    step_row->addWidget(GridEdit);
    step_column->addLayout(step_row);
    grid_column->addWidget(step_group);
    auto* colour_row = new QHBoxLayout;
    colour_row->addWidget(new QLabel("Grid Color", grid));
    GridColorBox = new QComboBox(grid);
    const std::pair<const char*, platform::TColor> colours[] = {
        {"clBlack", 0x000000},   {"clMaroon", 0x000080}, {"clGreen", 0x008000},  {"clOlive", 0x008080},
        {"clNavy", 0x800000},    {"clPurple", 0x800080}, {"clTeal", 0x808000},   {"clGray", 0x808080},
        {"clSilver", 0xC0C0C0},  {"clRed", 0x0000FF},    {"clLime", 0x00FF00},   {"clYellow", 0x00FFFF},
        {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
        {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0}};
    for (const auto& [name, colour] : colours)
        GridColorBox->addItem(name, QVariant::fromValue(static_cast<unsigned>(colour)));
    GridColorBox->setCurrentIndex(GridColorBox->findText("clBlue"));
    colour_row->addWidget(GridColorBox);
    grid_column->addLayout(colour_row);
    row->addWidget(grid);
    row->addStretch(1);

    for (QRadioButton* b : {DrawAutoRB, DrawSpeedRB, DrawDetailRB})
        on_click(b, this, [this] { DrawSpeedRBClick(); });
    connect(AccelerationBar, &QSlider::valueChanged, this, platform::guarded([this] { AccelerationBarChange(); }));
    AccHelpLabel->installEventFilter(this);
    connect(ShowGridCB, &QCheckBox::toggled, this, platform::guarded([this] { ShowGridCBClick(); }));
    connect(AutoGridCB, &QCheckBox::toggled, this, platform::guarded([this] { AutoGridCBClick(); }));
    connect(GridEdit, &QLineEdit::textChanged, this, platform::guarded([this] { GridEditChange(); }));
    connect(GridColorBox, &QComboBox::currentIndexChanged, this, platform::guarded([this] { GridColorBoxChange(); }));
}
