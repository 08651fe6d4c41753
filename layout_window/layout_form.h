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
// The window does not own its cell views: they belong to their layout file
// and must outlive it. Everything runs on the GUI thread.
#include <QCheckBox>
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

#include "project/cell_params.h"
#include "layout_window/drawing_service.h"
#include "layout_window/find_text_rules.h"
#include "layout_window/font_dialog.h"
#include "layout_window/grid_rules.h"
#include "layout_window/layout_box.h"
#include "layout_window/mouse_rules.h"
#include "layout_window/preference_rules.h"
#include "layout_window/render_plan.h"
#include "layout_window/render_request.h"
#include "layout_window/spin_frame.h"
#include "layout_window/view_history.h"
#include "layout_window/view_rules.h"
#include "model/cellview.h"
#include "platform/gui/timer.h"
#include "platform/message_box.h"
#include "rc_extraction/rc_overlay.h"
#include "render/canvas_transform.h"
#include "util/gui/bitmap.h"
#include "util/shared_ptr.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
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
using TCheckBox = QCheckBox;

class TLayoutForm : public QDockWidget {
public:
    using CellView = TD::Lithoscan::CellView;
    using CanvasTransform = TD::Lithoscan::CanvasTransform;
    using HistoryRec = TD::Lithoscan::HistoryRec;
    using Bitmap = TD::util::Bitmap;
    using Point = TD::util::Point<int>;
    using Rect = TD::util::Rect<int>;

    // Pointer state of a paint box.
    struct MouseState {
        Point start, end, current;
        TD::Lithoscan::MouseMode mode = TD::Lithoscan::MouseMode::zoom_area;
        TD::Lithoscan::DragState drag = TD::Lithoscan::DragState::idle;
    };

    // One layer tile of the Layers tab. Copies share the controls; the last
    // copy destroys them.
    struct StackItem {
        StackItem(TLayoutForm* window, const std::string& caption, int place, unsigned key);
        // The layer's display name on the caption panel ("[17/0] metal1").
        std::string Caption() const;
        // Draws the thumbnail the tile was built for and shows it.
        void DrawThumbnail();

        TLayoutForm* owner = nullptr;
        TD::util::SharedPtr<TPanel> caption_panel;
        TD::util::SharedPtr<TD::platform::TPaintBox> preview;
        TD::util::SharedPtr<TCheckBox> visible_box;
        TD::util::SharedPtr<TCheckBox> blinking_box;
        Bitmap thumbnail;
        unsigned layer_key = 0;
        // The thumbnail is still to be drawn (the window draws it after its
        // first picture); when drawn, cell 2's layer goes over cell 1's.
        bool thumbnail_due = false;
        bool thumbnail_with_cell2 = false;
    };

    // The RC hit lists: a capacitor or resistor of the loaded DSPF file and
    // the screen box it was drawn in (the RC Extraction tab fills them).
    using CapRec = TD::Lithoscan::CapRec;
    using ResRec = TD::Lithoscan::ResRec;

    // The Navigation tab's thumbnail of the visible layers and its drag.
    struct NavigationState {
        Bitmap nav_thumbnail;
        MouseState nav_drag;
    };

    // The export rectangle, shared by the Export and 3D tabs: each
    // recomputes it from its own buttons while it is the page shown.
    struct ExportState {
        Rect export_rect;
    };

    // The 3D tab's viewer program and where its models go.
    struct ThreeDState {
        // The ParaView program the last search found ("" when none); the
        // ParaView choice starts this path, never its caption.
        std::string paraview_path;
        // The search run when the 3D tab is shown (tests replace it).
        std::function<std::string()> paraview_search;
        // Where the viewer's model goes: a private folder below this one
        // (empty: the system's temporary folder).
        std::string viewer_temp_base;
    };

    // The RC Extraction tab's document, its overlay picture and hit lists.
    struct RcState {
        // Owned; released after the hit lists and the nets list items that
        // point into it (declared first, so destroyed last).
        std::unique_ptr<TD::Lithoscan::Dspf> dspf;
        Bitmap overlay_bitmap;
        std::vector<CapRec> groundCaps, couplingCaps;
        std::vector<ResRec> resistors;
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
    std::vector<StackItem> layer_stack;
    Bitmap selection_bitmap;
    bool selection_valid = false;
    Rect selection_rect;
    bool loading_preferences = true;
    NavigationState navigation_state;
    // The occurrence index of Find text and its buttons' states.
    TD::Lithoscan::TextFinder finder{[this](int n) { return FindText(n); }};
    int grid_step = 1000;
    // Where the grid cursor was last drawn, and whether it is on screen.
    TD::Lithoscan::GridCursor grid_cursor;
    ExportState export_state;
    ThreeDState three_d_state;
    RcState rc_state;

    // The drawing calls of the render pass (tests give a fake).
    TD::Lithoscan::DrawingService* drawing = &TD::Lithoscan::cell_drawing();

    // ---- accessors -------------------------------------------------------
    const std::string& Cell1Name() const;
    const std::string& Cell1FileName() const;
    const std::string& Cell2FileName() const;
    // Inside a catch block only: a line break, the context and the text of
    // the exception being handled, appended to MessageMemo.
    void LogException(const char* context);

    // ---- lifetime and frame (state and construction) ---------------------
    void FormClose();
    void CollapseBtnClick();
    void ExpandBtnClick();

    // ---- view transform and history --------------------------------------
    Point BoxSize() const;
    const Rect& CellBox() const;
    Rect VisibleRect() const;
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
    TD::Lithoscan::RenderRequest ReadRenderRequest() const;
    void DrawTimerTimer();
    // Draws the pictures the view needs, when it needs them; the first view
    // follows a resize that came while its picture was being drawn.
    void RenderLayers(const TD::Lithoscan::RenderRequest& request);
    void Compose(const TD::Lithoscan::RenderRequest& request);
    void BlinkTimerTimer();
    void ShowVisibleRect();
    bool AnyBlinking() const;
    TD::Lithoscan::FillMode FillMode() const;
    void Panel6Resize();
    void HatchedBtnClick();
    void DrawSpeedRBClick();
    void AccelerationBarChange();
    void AccHelpLabelClick();
    void LayoutBoxPaint();
    void RedrawBtnClick();
    void InvertSBClick();
    void AndRBClick();
    void TabSheet7Show();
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
    unsigned Depth() const;

    // ---- layers tab (tiles) ----------------------------------------------
    void RebuildLayerTiles();
    // Draws the thumbnails still due, in row order: at least one, and more
    // until `budget_ms` have passed. The draw timer calls it in the ticks
    // that have no picture to draw, so a window shows its first picture
    // before any thumbnail is drawn.
    void DrawTileThumbnails(std::int64_t budget_ms);
    static constexpr std::int64_t thumbnail_tick_ms = 50;
    void StackVisibleClick();
    void StackBlinkingClick(TCheckBox* sender);
    void StackPreviewPaint(TD::platform::TPaintBox* sender);
    void VisibleAllBtnClick();
    void VisibleNoneBtnClick();
    void VisibleToggleBtnClick();
    void CountShapesCBClick();
    void HideEmptyBoxClick();
    void Cell2visibleCBClick();
    // The project manager changed the colour or fill style of layer `key`
    // of `file`: when this window shows that layer, its picture and tile
    // thumbnail are drawn anew.
    void LayerLookChanged(const std::string& file, unsigned key);
    // The tiles as the drawing reads them, in row order.
    std::vector<TD::Lithoscan::TileState> LayerTileStates() const;
    // The keys of the layer tiles whose "visible" box is ticked.
    TD::Lithoscan::LayerSet VisibleLayers() const;

    // ---- navigation tab --------------------------------------------------
    void NavigationBoxPaint();
    void NavigationBoxMouseDown(TD::platform::TMouseButton button, TD::platform::TShiftState shift, int x, int y);
    void NavigationBoxMouseMove(TD::platform::TShiftState shift, int x, int y);
    void NavigationBoxMouseUp(TD::platform::TMouseButton button, TD::platform::TShiftState shift, int x, int y);
    void GotoBtnClick();
    void NavEditChange();

    // ---- grid ------------------------------------------------------------
    // The grid's crosses in `color` (the composition draws it when shown).
    void DrawGrid(TD::platform::TCanvas* canvas, TD::platform::TColor color);
    void UpdateGridCursor(TD::platform::TCanvas* canvas);
    void DrawGridCursorCross(TD::platform::TCanvas* canvas);
    void UpdateAutoGrid();
    void GridEditChange();
    void ShowGridCBClick();
    void GridColorBoxChange();
    void AutoGridCBClick();
    TD::platform::TColor GridColor() const;

    // ---- markers and measurements ----------------------------------------
    std::string UnitName() const;
    std::string FormatLength(int value, const char* pattern) const;
    void DrawMarkers(TD::platform::TCanvas* canvas);
    void SetMarker11Click();
    void SetMarker21Click();
    void Edge1RBClick();
    void Edge2RBClick();
    void Marker1SBClick();
    void Marker2SBClick();
    void UnitsClick();
    void SnapMarker(int n);
    void UpdateMeasurements();
    // Centres the view on a layout point; false (nothing changed) for a
    // point too far outside the cell.
    bool CentreView(const Point& point);
    Point MarkerPosition(int n) const;

    // ---- tags --------------------------------------------------------------
    // Cell 1's tags in the current project (looked up anew every time).
    std::vector<TD::Lithoscan::CellParams::Tag>& CellTags();
    void FillTagGrid();
    void UpdateTagDistance();
    void DrawTags(TD::platform::TCanvas* canvas);
    void AddTagBtnClick();
    void SetTag1Click();
    void TagRBClick();
    bool TagGridSelectCell(int column, int row) const;
    void Gotoselectedtag1Click();
    void Deleteselectedtag1Click();
    void Deletealltags1Click();
    void ComboBox1Change();
    void TagGridSetEditText(int column, int row, const std::string& value);
    void TagGridExit();
    // The label of tag `index` by the display buttons.
    std::string TagLabel(std::size_t index, const TD::Lithoscan::CellParams::Tag& tag) const;

    // ---- find text ---------------------------------------------------------
    bool FindText(int n);
    void FindBtnClick();
    void FindNextBtnClick();
    void FindPrevBtnClick();
    void FindEditChange();

    // ---- preferences -------------------------------------------------------
    void LoadCellPreferences();
    // Stores the one setting `edit` of the controls into cell 1's settings;
    // true when a render is due.
    bool StoreCellPreferences(TD::Lithoscan::PreferenceEdit edit);
    void MaxEditChange();
    void ShowBBoxesCBClick();
    void ShowNamesCBClick();
    void ShowTextCBClick();
    void CellFontBtnClick();
    void TextFontBtnClick();
    void PrintFontBtnClick();
    void TabSheet4Show();

    // ---- image export, clipboard, messages ----------------------------------
    void ExportBtnClick();
    void CopyClbrdBtnClick();
    void Clearmessages1Click();
    void BitBtn2Click();
    void Savemessages1Click();
    void BitBtn3Click();
    // One line added to MessageMemo.
    void AddMessage(const std::string& line);

    // ---- printing ----------------------------------------------------------
    // The printer every layout window prints on (a real printer or a PDF
    // file, as the print dialog sets it).
    static QPrinter& Printer();
    void PrintBtnClick();
    void PrintDesign();
    Bitmap RenderPrintBand(const Rect& area, int width, int height, const TD::Lithoscan::RenderRequest& request);

    // ---- RC Extraction tab (rc_tab.cpp) -----------------------------------
    // What the tab adds to the layout box: its overlay and the net under the
    // mouse.
    void DrawRcOverlay();
    void ShowRcUnderMouse(const Point& pixel);
    void BitBtn1Click();
    void DsfpOpenSBClick();
    // Reads the DSPF file at `path` onto the tab (what the open button does
    // once a file is chosen): its nets, its parse error or why it holds
    // nothing for this window's cell.
    void OpenDspfFile(const std::string& path);
    void ShowRsCBClick();
    void NetsLBClickCheck();
    void NetsCheckAllSBClick();
    void NetsUncheckAllSBClick();
    void CFilterCBClick();
    void CFilterEditChange();
    // The net of nets list item `row` (null for an item without one).
    const TD::Lithoscan::DspfNet* NetOfItem(int row) const;

    // ---- shape selection (selection.cpp) -----------------------------------
    void SelectShapes(const Rect& pixels);

    // ---- Export tab (export_tab.cpp) --------------------------------------
    void ExportSheetShow();
    void ExportSheetHide();
    void FileSBClick();
    void GdsExportBtnClick();
    void UpdateExportRect(QObject* sender);
    // The blink timer enables grid clipping only while a grid is set.
    void EnableExportGridClipping(bool enabled);

    // ---- 3D tab (three_d_tab.cpp, vtk_export.cpp) -------------------------
    void ThreeDSheetShow();
    void ThreeDSheetHide();
    void ParaviewRBClick();
    void VtkViewerRBClick();
    void VtkFileRBClick();
    void ViewerNameEditChange();
    void VtkFileEditChange();
    void ViewerBtnClick();
    void VtkFileBtnClick();
    void Create3DBtnClick();
    void Update3DExportRect(QObject* sender);
    void Enable3DGridClipping(bool enabled);
    // Writes the shapes of the visible layers inside export_rect as a VTK
    // model to `file`; true when the whole file was written. `quiet`: the
    // model is for a viewer, only warnings are boxed.
    bool ExportVtk(const std::string& file, bool quiet);
    void TabSheet5Show();

    // The text of a status panel.
    std::string StatusText(TD::Lithoscan::StatusPanel panel) const;
    void SetStatusText(TD::Lithoscan::StatusPanel panel, const std::string& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend struct LayoutFormProbe;

    // ---- the controls (tests reach them through LayoutFormProbe) ---------
    TPanel* Panel2;
    QToolButton *PrintBtn, *ExportBtn, *CopyClbrdBtn, *BackwardBtn, *ForwardBtn, *ZoomFitBtn, *ZoomInBtn, *ZoomOutBtn,
        *ZoomRectBtn, *SelectBtn, *PanBtn, *HatchedBtn, *SolidBtn, *OutlineBtn, *InvertSB, *RedrawBtn;
    TSpinFrame* DepthEdit;
    QLabel* MaxHierDepth;
    QToolButton* FlatAllBtn;
    QStatusBar* StatusBar1;
    TPanel *Panel4, *Panel7, *Panel5, *Panel6;
    TD::Lithoscan::TLayoutBox* LayoutBox;
    // Pop-up menus of the view and of the message list; their items come
    // with the markers, tags and Messages tab.
    QMenu *LayoutMenu, *MessagesMenu;
    QScrollBar *HorzBar, *VertBar;
    TPanel* Panel8;
    QToolButton *CollapseBtn, *ExpandBtn;
    QTabWidget* PageControl1;
    QWidget *TabSheet2, *TabSheet3, *TabSheet1, *TabSheet4, *TabSheet5, *TabSheet6, *TabSheet7, *ExportSheet,
        *ThreeDSheet, *ExtractionSheet;
    QPlainTextEdit* MessageMemo;
    TD::platform::TTimer DrawTimer;
    TD::platform::TTimer BlinkTimer;
    // The one open dialog of the window, shared by its tabs.
    TD::platform::FileDialogRequest FileOpenDialog;

    // Layers tab: the tile row and the controls the other stages read.
    QScrollArea* ScrollBox1;
    QWidget* ScrollBox1Contents;
    QCheckBox *CountShapesCB, *HideEmptyBox, *NewLayersVisibleBtn, *Cell2visibleCB;
    QWidget* ScrollBox2;
    QPushButton *VisibleAllBtn, *VisibleNoneBtn, *VisibleToggleBtn;
    QCheckBox* SplitLayersBox;
    // Tags tab: the position edits a press fills, "don't show tags".
    QTableWidget* TagGrid;
    QLineEdit *XTagEdit, *YTagEdit;
    QRadioButton* TagDontRB;
    // Preferences tab: texts, frames, draw speed, acceleration, grid.
    QCheckBox *ShowTextCB, *ShowBBoxesCB;
    QRadioButton *DrawAutoRB, *DrawSpeedRB, *DrawDetailRB;
    QLabel *AccelerationLabel, *AccHelpLabel;
    QSlider* AccelerationBar;
    QCheckBox *ShowGridCB, *AutoGridCB;
    QLineEdit* GridEdit;
    QComboBox* GridColorBox;
    // Navigation tab.
    TD::platform::TPaintBox* NavigationBox;
    QLineEdit *XNavEdit, *YNavEdit;
    QPushButton* GotoBtn;
    // Preferences tab's size filter ("screen filter"), read by the shape
    // selection; made with that tab, null reads as "no filter".
    QRadioButton* SelectionFilterRB = nullptr;
    // Measurements tab: the units and the two markers.
    QRadioButton *DbuRB, *NmRB, *UmRB, *MmRB;
    QLineEdit *Marker1XEdit, *Marker1YEdit, *Marker2XEdit, *Marker2YEdit;
    // Compare tab.
    QLabel *Cell1Label, *Cell2Label;
    QGroupBox* RasterOpGB;
    QRadioButton *AndRB, *XorNotRB, *OrRB, *Sub12RB, *Sub21RB, *ShowCell1RB, *ShowCell2RB;
    // Export and 3D tabs: the grid clipping choices the blink timer enables.
    QRadioButton *ClipGridRB, *ThreeDGridClipping;
    // Export tab (export_tab.cpp).
    QGroupBox *GroupBox11, *GroupBox13, *GroupBox14;
    QRadioButton *BinaryRB, *AsciiRB, *NoClippingRB, *ExportWindowRB, *ExportSelectionRB;
    QCheckBox *ExportRectsCB, *ExportPolysCB, *ExportTextsCB;
    QLineEdit *ExportCellEdit, *LibraryEdit, *FileEdit;
    QToolButton* FileSB;
    QPushButton* GdsExportBtn;
    TD::platform::FileDialogRequest SaveFileDialog1;
    // 3D tab (three_d_tab.cpp).
    QGroupBox *GroupBox19, *GroupBox20, *GroupBox17, *GroupBox18, *VtkColorScheme;
    // The items of VtkColorScheme: "sequential", "layer style", "layer index".
    QRadioButton* VtkColorItems[3];
    QRadioButton *ParaviewRB, *VtkViewerRB, *VtkFileRB, *ThreeDNoClipping, *ThreeDSourceWindow, *ThreeDSourceSelection;
    QLineEdit *ViewerNameEdit, *VtkFileEdit, *VtkMaxPolyEdit;
    QToolButton *ViewerBtn, *VtkFileBtn, *Create3DBtn;
    TD::platform::FileDialogRequest Save3DDialog, ViewerDialog;
    // RC Extraction tab (rc_tab.cpp).
    QScrollArea* ScrollBox3;
    QPushButton* BitBtn1;
    QLabel* Label4;
    QLineEdit* DspfFileName;
    QToolButton* DsfpOpenSB;
    QCheckBox *ShowRsCB, *ShowGndCsCB, *ShowCouplingCB, *CFilterCB;
    TD::Lithoscan::TColorBox *RColorBox, *GndCColorBox, *CColorBox;
    QLineEdit* CFilterEdit;
    QLabel* NetsLabel;
    QToolButton *NetsCheckAllSB, *NetsUncheckAllSB;
    QListWidget* NetsLB;
    QLabel *Label26, *ResLabel, *Label29, *CapLabel, *ErrLabel;
    QScrollArea* ScrollBox10;
    QLabel *ErrLabel1, *ErrLabel2;

    // The layout box's pop-up menu: markers and tags at the pressed point.
    QAction *SetMarker11, *SetMarker21, *SetTag1;
    // Measurements tab: snap modes, readouts, go-to buttons.
    QRadioButton *Edge1RB, *Vertice1RB, *Grid1RB, *Free1RB, *Edge2RB, *Vertice2RB, *Grid2RB, *Free2RB;
    QLabel *MdxLabel, *MdyLabel, *MdistLabel, *MangleLabel;
    QToolButton *Marker1SB, *Marker2SB;
    // Tags tab.
    QLineEdit* NameEdit;
    QPushButton* AddTagBtn;
    QRadioButton *TagStrRB, *TagNumRB, *TagCoordRB;
    QComboBox *ComboBox1, *ComboBox2;
    QLabel *dXText, *dYText, *DiagonalText, *AngleText;
    QMenu* TagsMenu;
    QAction *Gotoselectedtag1, *Deleteselectedtag1, *Deletealltags1;
    // Navigation tab: "Find Text (top cell)".
    QLineEdit* FindEdit;
    QPushButton *FindBtn, *FindNextBtn, *FindPrevBtn;
    // Preferences tab: the settings of cell 1 kept in the project.
    QLineEdit* MaxPolyEdit;
    QCheckBox* ShowNamesCB;
    QPushButton *CellFontBtn, *TextFontBtn, *PrintFontBtn;
    TD::Lithoscan::TFontDialog CellFD, TextFD, HiResFD{true};
    // Messages tab.
    QAction *Clearmessages1, *Savemessages1;
    QPushButton *BitBtn2, *BitBtn3;
    // Image export and printing dialogs.
    TD::platform::FileDialogRequest SavePictureDialog1, SaveMemoDialog;
    TD::platform::PrintDialogRequest PrintDialog1;

    void BuildToolbar();
    void BuildView(QWidget* parent);
    void BuildTabs();
    void BuildLayersTab();
    void BuildNavigationTab();
    // The navigation thumbnail from the thumbnails of the visible tiles.
    void ComposeNavThumbnail();
    // The rubber rectangle on the navigation box, XOR: drawn twice it is gone.
    void DrawNavBand(const Point& to);
    // The hints of the tile previews (with counts when counting is on).
    void UpdateTileHints();
    void BuildTagsTab();
    void BuildPreferencesTab();
    void BuildMeasurementsTab();
    void BuildLayoutMenu();
    void BuildMessagesTab();
    void BuildCellPreferenceGroups(QWidget* page, QBoxLayout* row);
    QWidget* BuildFindGroup(QWidget* page);
    // Cell 1's settings in the current project.
    TD::Lithoscan::CellParams& CellSettings();
    void BuildCompareTab();
    void BuildExportTab();
    void Build3DTab();
    // export_rect from a tab's source and clipping buttons, shown on `sheet`.
    void ComputeExportRect(QWidget* sheet, QRadioButton* clip, QRadioButton* no_clip, QRadioButton* window_source);
    // With "window" as the source of the Export or 3D tab shown, export_rect
    // follows the view: taken again on every tick and before an export.
    void FollowViewInExportRect();
    // The layer, text and frame pictures of the view, drawn now.
    void DrawPictures(const TD::Lithoscan::RenderRequest& request);
    // Lets the platform deliver what it queued meanwhile (a resize), but no
    // input and no tick of this window.
    void TakeQueuedResizes();
    void BuildRcTab();
    // Empties the nets list and the hit lists, then releases the document
    // they point into.
    void ReleaseDspf();
    void LayOutHidden();
    // A scroll event on one bar: its new position (render requested).
    int ScrollBar(QScrollBar* bar, TD::Lithoscan::ScrollBarState& state, TD::Lithoscan::ScrollCode code,
                  int position);
    // Shows what was drawn on the backing image.
    void ShowBox();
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
};

// The module-wide layer batch size: 2 to 50, 10 at start, shared by every
// layout window and printing.
extern int acceleration;

// Opens a layout window on cell1 (and cell2 for a comparison): constructs
// it, docks it through TLayoutForm::dock_hook when that is set, and shows
// it. A comparison whose cells have an empty box is refused with the box
// "Cannot perform operation. Some cells are empty" and gives null.
TLayoutForm* open_layout_window(QWidget* owner, TD::Lithoscan::CellView* cell1,
                                TD::Lithoscan::CellView* cell2 = nullptr);
// The same for the cell named `cell` of a loaded file; null (nothing shown)
// when the file has no such cell.
TLayoutForm* open_layout_window(QWidget* owner, TD::Lithoscan::GdsFile& file, const std::string& cell);
