// The info pane of the layout window: ten pages in their order, each the
// page of a tab object that builds its controls on it (layers_tab.h,
// tags_tab.h, ...), and the showing and hiding of pages that some tabs
// follow.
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

#include "layout_window/layout_form.h"
#include "layout_window/tab_widgets.h"
#include "platform/gui/application.h"

using namespace TD;
using namespace TD::Lithoscan;

using namespace TD::Lithoscan::tab_widgets;

// Adds the ten pages first, in the order the user sees them, then builds one tab object per page
// and collects each in tabs_. The objects are built in a different order: the RC tab comes first
// although its page is last.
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
    // shown_page_ is set to this same page below, so the first page change compares against the
    // page really shown.
    PageControl1->setCurrentWidget(TabSheet2);

    // Each tab object is owned by its unique_ptr member; tabs_ holds plain pointers to the same
    // objects.
    rc_tab_ = std::make_unique<RcTab>(*this, ExtractionSheet);
    tabs_.push_back(rc_tab_.get());
    layers_tab_ = std::make_unique<LayersTab>(*this, TabSheet2);
    tabs_.push_back(layers_tab_.get());
    tags_tab_ = std::make_unique<TagsTab>(*this, TabSheet3);
    tabs_.push_back(tags_tab_.get());

    messages_tab_ = std::make_unique<MessagesTab>(TabSheet1);
    tabs_.push_back(messages_tab_.get());
    BuildImageExport();

    preferences_tab_ = std::make_unique<PreferencesTab>(*this, TabSheet4);
    tabs_.push_back(preferences_tab_.get());

    // The navigation and 3D tabs take the layers tab, so layers_tab_ must already exist when they
    // are built.
    navigation_tab_ = std::make_unique<NavigationTab>(*this, *layers_tab_, TabSheet5);
    tabs_.push_back(navigation_tab_.get());

    measurements_tab_ = std::make_unique<MeasurementsTab>(*this, TabSheet6);
    tabs_.push_back(measurements_tab_.get());
    BuildLayoutMenu();
    compare_tab_ = std::make_unique<CompareTab>(*this, TabSheet7);
    tabs_.push_back(compare_tab_.get());

    export_tab_ = std::make_unique<ExportTab>(*this, ExportSheet);
    tabs_.push_back(export_tab_.get());
    three_d_tab_ = std::make_unique<ThreeDTab>(*this, *layers_tab_, ThreeDSheet);
    tabs_.push_back(three_d_tab_.get());

    // Showing the Compare tab refreshes it; hiding the Export or 3D tab
    // recomposes, which clears their flashing frame.
    shown_page_ = TabSheet2;
    QObject::connect(PageControl1, &QTabWidget::currentChanged, this, platform::guarded([this] {
        QWidget* now = PageControl1->currentWidget();
        QWidget* last = shown_page_;
        // The new page is recorded before any hook runs, so a page change raised inside a hook
        // compares against it.
        shown_page_ = now;
        // Hide hooks run before show hooks: going from Export to 3D calls ExportSheetHide and then
        // ThreeDSheetShow, while leaving the Layers page calls nothing.
        if (last == ExportSheet)
            export_tab_->ExportSheetHide();
        if (last == ThreeDSheet)
            three_d_tab_->ThreeDSheetHide();
        if (now == ExportSheet)
            export_tab_->ExportSheetShow();
        if (now == ThreeDSheet)
            three_d_tab_->ThreeDSheetShow();
        // Compare, Navigation and Preferences have only show hooks.
        if (now == TabSheet7)
            compare_tab_->TabSheet7Show();
        if (now == TabSheet5)
            navigation_tab_->TabSheet5Show();
        if (now == TabSheet4)
            preferences_tab_->TabSheet4Show();
    }));
}
