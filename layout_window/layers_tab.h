#pragma once
// The Layers tab: one tile per layer of the cell at the window's depth
// (caption, thumbnail with the view framed in red, "visible" and "blinking"
// boxes), the buttons that tick the whole row, shape counting with the
// hiding of empty layers, and cell 2's layers in a comparison. The row is
// what the render pass, printing, selection and the exports draw: the tab
// adds it to the RenderRequest in display order. The rules of the row are
// in layer_tile_rules.h.
//
// The Navigation and 3D tabs read the row through a const LayersTab&
// (thumbnails, captions); the window holds the tab and builds the row anew
// at every change of depth.
#include <QObject>
#include <cstdint>
#include <string>
#include <vector>

#include "layout_window/window_face.h"
#include "platform/gui/paint_box.h"
#include "util/gui/bitmap.h"
#include "util/shared_ptr.h"

class QCheckBox;
class QFrame;
class QPushButton;
class QScrollArea;
class QWidget;

namespace TD::Lithoscan {

class LayersTab : public WindowTab {
public:
    // One layer tile. Copies share the controls; the last copy destroys
    // them.
    struct StackItem {
        StackItem(LayersTab& tab, const std::string& caption, int place, unsigned key);
        // The layer's display name on the caption panel ("[17/0] metal1").
        std::string Caption() const;
        // Draws the thumbnail the tile was built for and shows it.
        void DrawThumbnail();

        LayersTab* owner = nullptr;
        util::SharedPtr<QFrame> caption_panel;
        util::SharedPtr<platform::TPaintBox> preview;
        util::SharedPtr<QCheckBox> visible_box;
        util::SharedPtr<QCheckBox> blinking_box;
        util::Bitmap thumbnail;
        unsigned layer_key = 0;
        // The thumbnail is still to be drawn (the window draws it after its
        // first picture); when drawn, cell 2's layer goes over cell 1's.
        bool thumbnail_due = false;
        bool thumbnail_with_cell2 = false;
    };

    // Builds the tab's controls on `page`; RebuildLayerTiles makes the row
    // once the window has its cells.
    LayersTab(WindowFace& face, QWidget* page);
    // Destroys the tiles' controls (defined where they are complete).
    ~LayersTab() override;

    void RebuildLayerTiles();
    // Draws the thumbnails still due, in row order: at least one, and more
    // until `budget_ms` have passed. The draw timer calls it in the ticks
    // that have no picture to draw, so a window shows its first picture
    // before any thumbnail is drawn.
    void DrawTileThumbnails(std::int64_t budget_ms);
    static constexpr std::int64_t thumbnail_tick_ms = 50;
    void StackVisibleClick();
    void StackBlinkingClick(QCheckBox* sender);
    void StackPreviewPaint(platform::TPaintBox* sender);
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
    std::vector<TileState> LayerTileStates() const;
    // The keys of the layer tiles whose "visible" box is ticked.
    LayerSet VisibleLayers() const;
    // Some tile is both visible and blinking (the blink timer has work).
    bool AnyBlinking() const;
    // The display name of tile `index` in row order ("[17/0] metal1").
    std::string TileCaption(std::size_t index) const;
    // The thumbnails of the visible tiles, drawn one over another on
    // `canvas` with its copy mode.
    void DrawVisibleThumbnails(platform::TCanvas* canvas) const;

    // The previews' red frame follows the view.
    void ViewChanged() override;
    // The tiles in row order.
    void AddToRequest(RenderRequest& request) const override;

    // The tiles in row order.
    const std::vector<StackItem>& layerStack() const { return layer_stack; }

    // ---- the controls ------------------------------------------------------
    QScrollArea* scrollBox1() const { return ScrollBox1; }
    QWidget* scrollBox1Contents() const { return ScrollBox1Contents; }
    QWidget* scrollBox2() const { return ScrollBox2; }
    QCheckBox* countShapesCB() const { return CountShapesCB; }
    QCheckBox* hideEmptyBox() const { return HideEmptyBox; }
    QCheckBox* newLayersVisibleBtn() const { return NewLayersVisibleBtn; }
    QCheckBox* cell2visibleCB() const { return Cell2visibleCB; }
    QCheckBox* splitLayersBox() const { return SplitLayersBox; }
    QPushButton* visibleAllBtn() const { return VisibleAllBtn; }
    QPushButton* visibleNoneBtn() const { return VisibleNoneBtn; }
    QPushButton* visibleToggleBtn() const { return VisibleToggleBtn; }

private:
    void BuildLayersTab(QWidget* page);
    // The hints of the tile previews (with counts when counting is on).
    void UpdateTileHints();

    WindowFace& window;
    std::vector<StackItem> layer_stack;
    // The tile row and the controls the other stages read.
    QScrollArea* ScrollBox1;
    QWidget* ScrollBox1Contents;
    QCheckBox *CountShapesCB, *HideEmptyBox, *NewLayersVisibleBtn, *Cell2visibleCB;
    QWidget* ScrollBox2;
    QPushButton *VisibleAllBtn, *VisibleNoneBtn, *VisibleToggleBtn;
    QCheckBox* SplitLayersBox;
    // The context of the tab's handlers: they end with the tab, before its
    // tiles.
    QObject events_;
};

} // namespace TD::Lithoscan
