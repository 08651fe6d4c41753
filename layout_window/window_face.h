#pragma once
// What a tab of the layout window sees of the window: its cells and view,
// requests to draw anew, the status and message lines and cell 1's
// settings. Tabs hold a WindowFace&, never the window itself, so a tab
// depends only on this header and the window on its tabs, one way.
//
// The window tells its tabs what happened through WindowTab: a press on the
// view, the mouse over it, a new view, a new set of layers. Each tab also
// adds its controls' part to the RenderRequest and draws its own marks over
// the composed picture.
#include <string>

#include "layout_window/render_plan.h"
#include "layout_window/render_request.h"
#include "model/cellview.h"
#include "project/cell_params.h"
#include "render/canvas_transform.h"
#include "util/geometry.h"

class QRadioButton;
class QWidget;

namespace TD::platform {
class TCanvas;
}

namespace TD::Lithoscan {

class WindowFace {
public:
    using Point = util::Point<int>;
    using Rect = util::Rect<int>;

    // ---- the cells and the view -------------------------------------------
    // The cell shown (null only for a bare window) and the one compared
    // with it (null when none).
    virtual CellView* Cell1() const = 0;
    virtual CellView* Cell2() const = 0;
    virtual const CanvasTransform& View() const = 0;
    // The paint box in pixels, cell 1's box and the part of it on screen
    // (layout units).
    virtual Point BoxSize() const = 0;
    virtual const Rect& CellBox() const = 0;
    virtual Rect VisibleRect() const = 0;
    // Centres the view on a layout point; false (nothing changed) for a
    // point too far outside the cell.
    virtual bool CentreView(const Point& point) = 0;
    // Makes `next` the view, recorded in the history.
    virtual void SetView(const CanvasTransform& next) = 0;
    // The layout point under the last press on the view, in the view now.
    virtual Point PressedPoint() const = 0;
    // The grid's step in layout units (the automatic grid follows the zoom).
    virtual int GridStep() const = 0;

    // The hierarchy depth of the drawing walks (the toolbar's).
    virtual unsigned Depth() const = 0;

    // The view's backing image, for marks drawn straight on it (XOR and
    // not-XOR marks that follow the mouse), and showing what was drawn.
    virtual platform::TCanvas* BoxCanvas() = 0;
    virtual void ShowBox() = 0;

    // The info pane shows this page.
    virtual bool PageShown(const QWidget* page) const = 0;

    // ---- the export rectangle shared by the Export and 3D tabs --------------
    // The rectangle an export writes (layout units).
    virtual const Rect& ExportRect() const = 0;
    // A selection was made since the last picture was drawn.
    virtual bool SelectionValid() const = 0;
    // The rectangle from a tab's source and clipping buttons, while `sheet`
    // is the page shown.
    virtual void ComputeExportRect(QWidget* sheet, QRadioButton* clip, QRadioButton* no_clip,
                                   QRadioButton* window_source) = 0;
    // With "window" as the source of the Export or 3D tab shown, the
    // rectangle follows the view: taken again on every tick and before an
    // export.
    virtual void FollowViewInExportRect() = 0;

    // ---- requests -------------------------------------------------------------
    // The layer pictures are drawn anew at the next tick (and composed).
    virtual void RequestRender() = 0;
    // The picture is composed anew from the layer pictures at the next tick.
    virtual void RequestCompose() = 0;
    // What every tab's controls say now for drawing.
    virtual RenderRequest ReadRenderRequest() const = 0;
    // Thumbnails of layer tiles were drawn: the window tells its tabs.
    virtual void TellThumbnailsDrawn() = 0;

    // ---- status and message lines ----------------------------------------------
    virtual std::string StatusText(StatusPanel panel) const = 0;
    virtual void SetStatusText(StatusPanel panel, const std::string& text) = 0;
    // The visible part of the cell on its status line, in the chosen unit.
    virtual void ShowVisibleRect() = 0;
    // One line added to the Messages tab.
    virtual void AddMessage(const std::string& line) = 0;
    // Inside a catch block only: a line break, the context and the text of
    // the exception being handled, added to the Messages tab.
    virtual void LogException(const char* context) = 0;

    // ---- cell 1's settings in the current project ------------------------------
    virtual CellParams& CellSettings() = 0;

protected:
    ~WindowFace() = default;
};

// A tab of the window, told of the window's events; each does nothing
// unless the tab needs it.
class WindowTab {
public:
    using Point = util::Point<int>;

    virtual ~WindowTab() = default;

    // A button went down on the view at this layout point.
    virtual void PressedAt(const Point& /*layout_point*/) {}
    // The mouse is over the view at this pixel.
    virtual void MouseOver(const Point& /*pixel*/) {}
    // The layer pictures were drawn anew for the view as it now is.
    virtual void ViewChanged() {}
    // The tiles of the Layers tab were built anew (another depth).
    virtual void LayersChanged() {}
    // Thumbnails of layer tiles were drawn.
    virtual void ThumbnailsDrawn() {}
    // The tab's part of what drawing reads.
    virtual void AddToRequest(RenderRequest& /*request*/) const {}
    // The tab's marks over the composed picture.
    virtual void DrawOverlay(platform::TCanvas* /*canvas*/, const RenderRequest& /*request*/) {}
};

} // namespace TD::Lithoscan
