#pragma once
// The layout window: one cell of a loaded layout file, or two cells to
// compare, drawn through the placement hierarchy to a chosen depth.
//
// The window draws in two stages driven by its 100 ms draw timer: a render
// pass turns the cells into layer bitmaps (render_needed), a composition
// builds the picture on the backing image of LayoutBox from them
// (compose_needed). Handlers only set those two flags; the mouse feedback
// (rubber band, grid cursor) and the 200 ms blink timer draw XOR/not-XOR
// directly. A paint event only shows the backing image.
//
// The window's rules (view transform, history, grid, render plan, spin
// clamping, status texts) are plain functions in this folder; this class
// wires the controls and timers to them under the names the handlers have
// in the window's design, so each handler can be found by name.
//
// The tabs are objects of their own (layers_tab.h, messages_tab.h, ...):
// each owns its controls and handlers, sees the window only through
// WindowFace, adds its part to the RenderRequest and draws its own marks.
// The window keeps the toolbar, the view with its scroll bars, the history,
// the timers, the render pass and printing, and the export rectangle the
// Export and 3D tabs share.
//
// The window does not own its cell views: they belong to their layout file
// and must outlive it. Everything runs on the GUI thread.
#include <QDockWidget>
#include <QFrame>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "layout_window/compare_tab.h"
#include "layout_window/drawing_service.h"
#include "layout_window/export_tab.h"
#include "layout_window/layers_tab.h"
#include "layout_window/layout_box.h"
#include "layout_window/measurements_tab.h"
#include "layout_window/messages_tab.h"
#include "layout_window/mouse_rules.h"
#include "layout_window/navigation_tab.h"
#include "layout_window/preferences_tab.h"
#include "layout_window/rc_tab.h"
#include "layout_window/render_plan.h"
#include "layout_window/render_request.h"
#include "layout_window/spin_frame.h"
#include "layout_window/tags_tab.h"
#include "layout_window/three_d_tab.h"
#include "layout_window/view_history.h"
#include "layout_window/view_rules.h"
#include "layout_window/window_face.h"
#include "model/cellview.h"
#include "platform/gui/timer.h"
#include "platform/message_box.h"
#include "project/cell_params.h"
#include "render/canvas_transform.h"
#include "util/gui/bitmap.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QComboBox;
class QPushButton;
class QMenu;
class QAction;
class QBoxLayout;
class QPrinter;
class QPushButton;

namespace TD::Lithoscan {
class Dspf;
struct DspfNet;
class GdsFile;
class TColorBox;
}

using TPanel = QFrame;

class TLayoutForm : public QDockWidget, public TD::Lithoscan::WindowFace {
public:
    using CellView = TD::Lithoscan::CellView;
    using CanvasTransform = TD::Lithoscan::CanvasTransform;
    using HistoryRec = TD::Lithoscan::HistoryRec;
    using Bitmap = TD::util::Bitmap;
    using Point = TD::util::Point<int>;
    using Rect = TD::util::Rect<int>;

    using MouseState = TD::Lithoscan::MouseState;

    // The export rectangle, shared by the Export and 3D tabs: each
    // recomputes it from its own buttons while it is the page shown.
    struct ExportState {
        Rect export_rect;
    };


    // cell1: the cell to show (null only for a bare window that draws
    // nothing); cell2: null, or the cell to compare with cell1. The caller
    // shows the window.
    TLayoutForm(QWidget* owner, CellView* cell1, CellView* cell2);
    ~TLayoutForm() override;

    // Where a new window goes: the main window sets this so that layout
    // windows dock into it; unset, a window stands alone.
    static std::function<void(TLayoutForm&)> dock_hook;
    // Makes the window one of its own, framed and moved by the window
    // manager like any other window (a floating dock window is frameless on
    // X11, and its own title moves it only over a main window); the frame's
    // title replaces the dock's. Before the window is shown.
    void StandAlone();

    // ---- members ---------------------------------------------------------
    CellView* cell_view1 = nullptr;
    CellView* cell_view2 = nullptr;
    CanvasTransform view{1.0};
    Bitmap cell1_bitmap, cell2_bitmap, blink_bitmap;
    bool compose_needed = false;
    bool render_needed = false;
    MouseState mouse;
    HistoryRec history;
    Bitmap selection_bitmap;
    bool selection_valid = false;
    Rect selection_rect;
    ExportState export_state;

    // The drawing calls of the render pass (tests give a fake).
    TD::Lithoscan::DrawingService* drawing = &TD::Lithoscan::cell_drawing();

    // ---- the face its tabs see ---------------------------------------------
    CellView* Cell1() const override { return cell_view1; }
    CellView* Cell2() const override { return cell_view2; }
    const CanvasTransform& View() const override { return view; }
    void RequestRender() override { render_needed = true; }
    void RequestCompose() override { compose_needed = true; }
    // Cell 1's settings in the current project.
    TD::Lithoscan::CellParams& CellSettings() override;

    // ---- the tabs ----------------------------------------------------------
    TD::Lithoscan::LayersTab& Layers() { return *layers_tab_; }
    const TD::Lithoscan::LayersTab& Layers() const { return *layers_tab_; }
    TD::Lithoscan::MessagesTab& Messages() { return *messages_tab_; }
    const TD::Lithoscan::MessagesTab& Messages() const { return *messages_tab_; }
    TD::Lithoscan::CompareTab& Compare() { return *compare_tab_; }
    const TD::Lithoscan::CompareTab& Compare() const { return *compare_tab_; }
    TD::Lithoscan::TagsTab& Tags() { return *tags_tab_; }
    const TD::Lithoscan::TagsTab& Tags() const { return *tags_tab_; }
    TD::Lithoscan::MeasurementsTab& Measurements() { return *measurements_tab_; }
    const TD::Lithoscan::MeasurementsTab& Measurements() const { return *measurements_tab_; }
    TD::Lithoscan::NavigationTab& Navigation() { return *navigation_tab_; }
    const TD::Lithoscan::NavigationTab& Navigation() const { return *navigation_tab_; }
    TD::Lithoscan::PreferencesTab& Preferences() { return *preferences_tab_; }
    const TD::Lithoscan::PreferencesTab& Preferences() const { return *preferences_tab_; }
    TD::Lithoscan::RcTab& Rc() { return *rc_tab_; }
    const TD::Lithoscan::RcTab& Rc() const { return *rc_tab_; }
    TD::Lithoscan::ExportTab& Export() { return *export_tab_; }
    const TD::Lithoscan::ExportTab& Export() const { return *export_tab_; }
    TD::Lithoscan::ThreeDTab& ThreeD() { return *three_d_tab_; }
    const TD::Lithoscan::ThreeDTab& ThreeD() const { return *three_d_tab_; }

    // ---- the window's own controls that programs driving it use -------------
    TD::Lithoscan::TLayoutBox* layoutBox() const { return LayoutBox; }
    QTabWidget* pageControl1() const { return PageControl1; }
    QToolButton* solidBtn() const { return SolidBtn; }
    QToolButton* panBtn() const { return PanBtn; }

    // ---- accessors -------------------------------------------------------
    const std::string& Cell1Name() const;
    const std::string& Cell1FileName() const;
    const std::string& Cell2FileName() const;
    // Inside a catch block only: a line break, the context and the text of
    // the exception being handled, added to the Messages tab.
    void LogException(const char* context) override;

    // ---- lifetime and frame (state and construction) ---------------------
    void FormClose();
    void CollapseBtnClick();
    void ExpandBtnClick();

    // ---- view transform and history --------------------------------------
    Point BoxSize() const override;
    const Rect& CellBox() const override;
    Rect VisibleRect() const override;
    void ZoomTo(double s);
    void UpdateScrollBars();
    // Fits the first view again to the paint box as it now is, as long as
    // no picture was drawn on the shown window and the view is still the
    // one the last fit gave (the user has not moved it).
    void FitFirstView();
    void ZoomInBtnClick();
    void ZoomOutBtnClick();
    void ZoomFitBtnClick();
    void BackwardBtnClick();
    void ForwardBtnClick();
    void VertBarScroll(TD::Lithoscan::ScrollCode code, int position);
    void HorzBarScroll(TD::Lithoscan::ScrollCode code, int position);

    // ---- render pass and composition -------------------------------------
    // What the controls that drive drawing say now (the one place that
    // reads them for the render pass, composition, selection, printing and
    // the exports).
    TD::Lithoscan::RenderRequest ReadRenderRequest() const override;
    void DrawTimerTimer();
    // Draws the pictures the view needs, when it needs them; the first view
    // follows a resize that came while its picture was being drawn.
    void RenderLayers(const TD::Lithoscan::RenderRequest& request);
    void Compose(const TD::Lithoscan::RenderRequest& request);
    void BlinkTimerTimer();
    void ShowVisibleRect() override;
    TD::Lithoscan::FillMode FillMode() const;
    void Panel6Resize();
    void HatchedBtnClick();
    void LayoutBoxPaint();
    void RedrawBtnClick();
    void InvertSBClick();
    // Brings the Compare tab to the front (its show handler fills it in).
    void ShowComparePage();

    // ---- mouse ----------------------------------------------------------
    void ZoomRectBtnClick();
    void SelectBtnClick();
    void PanBtnClick();
    void LayoutBoxMouseDown(TD::platform::TMouseButton button, TD::platform::TShiftState shift, int x, int y);
    void LayoutBoxMouseMove(TD::platform::TShiftState shift, int x, int y);
    void LayoutBoxMouseUp(TD::platform::TMouseButton button, TD::platform::TShiftState shift, int x, int y);
    void LayoutBoxMouseLeave();
    void LayoutBoxDblClick();

    // ---- hierarchy depth -------------------------------------------------
    void SpinFrame1SUpDownChangingEx(QObject* sender, bool& allow, short new_value, TUpDownDirection direction);
    void FlatAllBtnClick();
    unsigned Depth() const override;

    // Centres the view on a layout point; false (nothing changed) for a
    // point too far outside the cell.
    bool CentreView(const Point& point) override;
    // The layout point under the last press on the view, in the view now.
    Point PressedPoint() const override;
    int GridStep() const override { return preferences_tab_->gridState().grid_step; }
    TD::platform::TCanvas* BoxCanvas() override;
    bool PageShown(const QWidget* page) const override;
    const Rect& ExportRect() const override { return export_state.export_rect; }
    bool SelectionValid() const override { return selection_valid; }
    void ComputeExportRect(QWidget* sheet, QRadioButton* clip, QRadioButton* no_clip,
                           QRadioButton* window_source) override;
    void FollowViewInExportRect() override;
    // Shows what was drawn on the backing image.
    void ShowBox() override;
    void SetView(const CanvasTransform& next) override;
    void TellThumbnailsDrawn() override;

    // ---- image export, clipboard, messages ----------------------------------
    void ExportBtnClick();
    void CopyClbrdBtnClick();
    // One line added to the Messages tab.
    void AddMessage(const std::string& line) override;

    // ---- printing ----------------------------------------------------------
    // The printer every layout window prints on (a real printer or a PDF
    // file, as the print dialog sets it).
    static QPrinter& Printer();
    void PrintBtnClick();
    void PrintDesign();
    Bitmap RenderPrintBand(const Rect& area, int width, int height, const TD::Lithoscan::RenderRequest& request);

    // ---- shape selection (selection.cpp) -----------------------------------
    void SelectShapes(const Rect& pixels);

    // The text of a status panel.
    std::string StatusText(TD::Lithoscan::StatusPanel panel) const override;
    void SetStatusText(TD::Lithoscan::StatusPanel panel, const std::string& text) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend struct LayoutFormProbe;

    // ---- the controls still the window's (tests reach them through
    // LayoutFormProbe; the tab objects' controls through the tabs) ---------
    TPanel* Panel2;
    QToolButton *PrintBtn, *ExportBtn, *CopyClbrdBtn, *BackwardBtn, *ForwardBtn, *ZoomFitBtn, *ZoomInBtn, *ZoomOutBtn,
        *ZoomRectBtn, *SelectBtn, *PanBtn, *HatchedBtn, *SolidBtn, *OutlineBtn, *InvertSB, *RedrawBtn;
    TSpinFrame* DepthEdit;
    QLabel* MaxHierDepth;
    QToolButton* FlatAllBtn;
    QStatusBar* StatusBar1;
    TPanel *Panel4, *Panel7, *Panel5, *Panel6;
    TD::Lithoscan::TLayoutBox* LayoutBox;
    // Pop-up menu of the view; its items come with the markers and tags.
    QMenu* LayoutMenu;
    QScrollBar *HorzBar, *VertBar;
    TPanel* Panel8;
    QToolButton *CollapseBtn, *ExpandBtn;
    QTabWidget* PageControl1;
    QWidget *TabSheet2, *TabSheet3, *TabSheet1, *TabSheet4, *TabSheet5, *TabSheet6, *TabSheet7, *ExportSheet,
        *ThreeDSheet, *ExtractionSheet;
    TD::platform::TTimer DrawTimer;
    TD::platform::TTimer BlinkTimer;

    // The layout box's pop-up menu: markers and tags at the pressed point.
    QAction *SetMarker11, *SetMarker21, *SetTag1;
    // Image export and printing dialogs.
    TD::platform::FileDialogRequest SavePictureDialog1;
    TD::platform::PrintDialogRequest PrintDialog1;

    void BuildToolbar();
    void BuildView(QWidget* parent);
    void BuildTabs();
    void BuildLayoutMenu();
    void BuildImageExport();
    // The layer, text and frame pictures of the view, drawn now.
    void DrawPictures(const TD::Lithoscan::RenderRequest& request);
    // Lets the platform deliver what it queued meanwhile (a resize), but no
    // input and no tick of this window.
    void TakeQueuedResizes();
    void LayOutHidden();
    // A scroll event on one bar: its new position (render requested).
    int ScrollBar(QScrollBar* bar, TD::Lithoscan::ScrollBarState& state, TD::Lithoscan::ScrollCode code,
                  int position);
    // The rubber band between start and `to`, XOR: drawn twice it is gone.
    void DrawBand(const Point& to);

    std::vector<QLabel*> status_panels_;
    TD::Lithoscan::ScrollBarState horz_state_, vert_state_;
    bool updating_bars_ = false;
    // The first view while it may still be fitted anew: set by the
    // constructor, dropped after the first render pass on the shown window.
    std::optional<CanvasTransform> first_view_;
    bool taking_queued_resizes_ = false;
    // The info pane's page shown last (leaving Export or 3D recomposes).
    QWidget* shown_page_ = nullptr;

    // The tabs (their controls belong to their pages).
    std::unique_ptr<TD::Lithoscan::LayersTab> layers_tab_;
    std::unique_ptr<TD::Lithoscan::MessagesTab> messages_tab_;
    std::unique_ptr<TD::Lithoscan::CompareTab> compare_tab_;
    std::unique_ptr<TD::Lithoscan::TagsTab> tags_tab_;
    std::unique_ptr<TD::Lithoscan::MeasurementsTab> measurements_tab_;
    std::unique_ptr<TD::Lithoscan::NavigationTab> navigation_tab_;
    std::unique_ptr<TD::Lithoscan::PreferencesTab> preferences_tab_;
    std::unique_ptr<TD::Lithoscan::RcTab> rc_tab_;
    std::unique_ptr<TD::Lithoscan::ExportTab> export_tab_;
    std::unique_ptr<TD::Lithoscan::ThreeDTab> three_d_tab_;
    // Each of them, told of the window's events and asked for its part of
    // the render request.
    std::vector<TD::Lithoscan::WindowTab*> tabs_;
};

// Opens a layout window on cell1 (and cell2 for a comparison): constructs
// it, docks it through TLayoutForm::dock_hook when that is set, and shows
// it. A comparison whose cells have an empty box is refused with the box
// "Cannot perform operation. Some cells are empty" and gives null.
TLayoutForm* open_layout_window(QWidget* owner, TD::Lithoscan::CellView* cell1,
                                TD::Lithoscan::CellView* cell2 = nullptr);
// The same for the cell named `cell` of a loaded file; null (nothing shown)
// when the file has no such cell.
TLayoutForm* open_layout_window(QWidget* owner, TD::Lithoscan::GdsFile& file, const std::string& cell);
