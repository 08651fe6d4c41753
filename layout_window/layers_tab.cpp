// The Layers tab: the row of layer tiles that the render pass, printing,
// selection and the exports read (visible and blinking boxes in display
// order), its buttons, shape counting and cell 2's layers. The rules of the
// row are in layer_tile_rules.h.
#include "layout_window/layers_tab.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "layout_window/layer_tile_rules.h"
#include "layout_window/navigation_rules.h"
#include "layout_window/tab_widgets.h"
#include "platform/gui/application.h"
#include "project/project_params.h"
#include "render/cell_view_drawing.h"
#include "util/clock.h"
#include "util/gui/cursor_swapper.h"

namespace TD::Lithoscan {

using namespace tab_widgets;

namespace {

void place(QWidget* w, const util::Rect<int>& r)
{
    w->setGeometry(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    w->show();
}

// A check box keeps its place but grows to its caption when the screen
// font is wider than the tile's 64 pixels allow ("blinking" was cut).
void place_box(QCheckBox* box, const util::Rect<int>& r)
{
    place(box, r);
    if (box->sizeHint().width() > box->width())
        box->resize(box->sizeHint().width(), box->height());
}

// The preview's hint of a tile: its layer and datatype, and cell 1's shape
// counts at the depth when counting is on.
void set_hint(LayersTab::StackItem& tile, const Cell& cell1, unsigned depth, bool counting)
{
    std::optional<LayerShapeCounts> counts;
    if (counting)
        counts = layer_shape_counts(cell1, tile.layer_key, depth);
    tile.preview->setToolTip(QString::fromStdString(tile_hint(tile.layer_key, counts)));
}

// The file of a cell of the window; none for no cell.
const std::string& file_name_of(const CellView* cell)
{
    static const std::string none;
    return cell ? cell->file_name() : none;
}

} // namespace

LayersTab::LayersTab(WindowFace& face, QWidget* page) : window(face)
{
    BuildLayersTab(page);
}

LayersTab::~LayersTab() = default;

void LayersTab::BuildLayersTab(QWidget* page)
{
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    auto* left_scroll = new QScrollArea(page);
    left_scroll->setFixedWidth(200);
    left_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    left_scroll->setWidgetResizable(true);
    ScrollBox2 = left_scroll;
    auto* left = new QWidget;
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(1);
    VisibleAllBtn = push_button(left, column, "Visible all       ");
    VisibleNoneBtn = push_button(left, column, "Visible none   ");
    VisibleToggleBtn = push_button(left, column, "Visible toggle");
    CountShapesCB = check_box(left, column, "Count shapes on layers", nullptr, false);
    HideEmptyBox = check_box(left, column, "Hide empty layers", nullptr, false);
    HideEmptyBox->setEnabled(false);
    NewLayersVisibleBtn = check_box(left, column, "Make new layers visible", nullptr, true);
    NewLayersVisibleBtn->setToolTip("layers visibility when flattening");
    // The layer key always holds the datatype: layers are always split.
    SplitLayersBox = check_box(left, column, "Split layers by datatype", nullptr, true);
    SplitLayersBox->setEnabled(false);
    Cell2visibleCB = check_box(left, column, "Make Cell2 layers visible", nullptr, false);
    column->addStretch(1);
    left_scroll->setWidget(left);
    row->addWidget(left_scroll);

    ScrollBox1 = new QScrollArea(page);
    ScrollBox1Contents = new QWidget;
    ScrollBox1Contents->resize(10, 175);
    ScrollBox1->setWidget(ScrollBox1Contents);
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row->addWidget(ScrollBox1, 1);

    on_click(VisibleAllBtn, &events_, [this] { VisibleAllBtnClick(); });
    on_click(VisibleNoneBtn, &events_, [this] { VisibleNoneBtnClick(); });
    on_click(VisibleToggleBtn, &events_, [this] { VisibleToggleBtnClick(); });
    // Toggled, not clicked: a state set from code runs the handler as a
    // user's click would, which the rebuild and the buttons rely on.
    on_toggle(CountShapesCB, &events_, [this] { CountShapesCBClick(); });
    on_toggle(HideEmptyBox, &events_, [this] { HideEmptyBoxClick(); });
    on_toggle(Cell2visibleCB, &events_, [this] { Cell2visibleCBClick(); });
}

std::string LayersTab::StackItem::Caption() const
{
    const auto* title = caption_panel->findChild<QLabel*>();
    return title ? title->text().toStdString() : std::string();
}

LayersTab::StackItem::StackItem(LayersTab& tab, const std::string& caption, int place_index, unsigned key)
    : owner(&tab), layer_key(key)
{
    QWidget* row = tab.ScrollBox1Contents;
    const TileGeometry g = tile_geometry(place_index);

    auto* panel = new QFrame(row);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* title = new QLabel(QString::fromStdString(caption), panel);
    auto* title_layout = new QVBoxLayout(panel);
    title_layout->setContentsMargins(2, 0, 2, 0);
    title_layout->addWidget(title);
    caption_panel.reset(panel);
    place(panel, g.caption_panel);

    auto* picture = new platform::TPaintBox(row);
    picture->setCursor(Qt::PointingHandCursor);
    preview.reset(picture);
    place(picture, g.preview);

    auto* visible = new QCheckBox("visible", row);
    visible->setChecked(true); // before the handler: asks for nothing
    visible_box.reset(visible);
    place_box(visible, g.visible_box);

    auto* blinking = new QCheckBox("blinking", row);
    blinking_box.reset(blinking);
    place_box(blinking, g.blinking_box);

    // Drawing a layer through the whole cell for every tile would hold back
    // the window's first picture on a big cell: the window draws the
    // thumbnails after it (DrawTileThumbnails).
    thumbnail_due = tab.window.Cell1() != nullptr;
    thumbnail_with_cell2 = tab.Cell2visibleCB->isChecked() && tab.window.Cell2();

    on_toggle(visible, &tab.events_, [t = &tab] { t->StackVisibleClick(); });
    on_toggle(blinking, &tab.events_, [t = &tab, blinking] { t->StackBlinkingClick(blinking); });
    picture->OnPaint = [t = &tab, picture] { t->StackPreviewPaint(picture); };
}

void LayersTab::StackItem::DrawThumbnail()
{
    thumbnail_due = false;
    // Tiles are rebuilt at every change of depth, so the window's depth is
    // the one the tile was built at.
    const unsigned depth = owner->window.Depth();
    thumbnail = owner->window.Cell1()->layer_thumbnail(layer_key, depth);
    if (thumbnail_with_cell2) {
        const util::Bitmap second = owner->window.Cell2()->layer_thumbnail(layer_key, depth);
        if (thumbnail.get() && second.get())
            thumbnail->Canvas()->DrawAlpha(0, 0, *second.get(), 198);
    }
    preview->Invalidate();
}

void LayersTab::DrawTileThumbnails(std::int64_t budget_ms)
{
    const std::int64_t start = util::clock();
    bool drawn = false;
    for (StackItem& t : layer_stack) {
        if (!t.thumbnail_due)
            continue;
        if (drawn && util::clock() - start >= budget_ms)
            break;
        t.DrawThumbnail();
        drawn = true;
    }
    if (drawn)
        window.TellThumbnailsDrawn();
}

void LayersTab::RebuildLayerTiles()
{
    const CellView* cell_view1 = window.Cell1();
    const CellView* cell_view2 = window.Cell2();
    if (!cell_view1)
        return;
    const unsigned depth = window.Depth();
    const Cell* cell2 = cell_view2 ? &cell_view2->cell : nullptr;
    const bool cell2_shown = Cell2visibleCB->isChecked() && cell2;
    const LayerSet layers = tile_layer_set(cell_view1->cell, cell2, cell2_shown, depth);

    TileStates saved;
    for (const StackItem& t : layer_stack)
        saved[t.layer_key] = {t.visible_box->isChecked(), t.blinking_box->isChecked()};
    layer_stack.clear();

    const std::vector<TilePlace> plan =
        plan_layer_tiles(layers, HideEmptyBox->isChecked(),
                         [&](unsigned key) { return tile_has_shapes(cell_view1->cell, cell2, key, depth); });
    int places = 0;
    for (const TilePlace& tile : plan) {
        std::string name2;
        if (cell2_shown)
            name2 = layer_name(cell_view2->file_name(), tile.key);
        const std::string name = tile_layer_name(layer_name(cell_view1->file_name(), tile.key),
                                                 cell2_shown ? &name2 : nullptr);
        layer_stack.emplace_back(*this, tile_caption(tile.key, name), tile.place, tile.key);
        StackItem& item = layer_stack.back();
        set_hint(item, cell_view1->cell, depth, CountShapesCB->isChecked());
        const auto [visible, blinking] = rebuilt_tile_state(saved, tile.key, NewLayersVisibleBtn->isChecked());
        item.visible_box->setChecked(visible);
        item.blinking_box->setChecked(blinking);
        places = tile.place + 1;
    }
    const TileGeometry last = tile_geometry(places);
    ScrollBox1Contents->resize(std::max(10, last.caption_panel.x0), 175);
}

std::vector<TileState> LayersTab::LayerTileStates() const
{
    std::vector<TileState> states;
    states.reserve(layer_stack.size());
    for (const StackItem& t : layer_stack)
        states.push_back({t.layer_key, t.visible_box->isChecked(), t.blinking_box->isChecked()});
    return states;
}

void LayersTab::AddToRequest(RenderRequest& request) const
{
    request.tiles = LayerTileStates();
}

bool LayersTab::AnyBlinking() const
{
    return any_blinking(LayerTileStates());
}

std::string LayersTab::TileCaption(std::size_t index) const
{
    return layer_stack.at(index).Caption();
}

void LayersTab::DrawVisibleThumbnails(platform::TCanvas* canvas) const
{
    const std::vector<TileState> tiles = LayerTileStates();
    for (std::size_t i = 0; i < layer_stack.size(); ++i) {
        const util::Bitmap& thumbnail = layer_stack[i].thumbnail;
        if (tiles[i].visible && thumbnail.get() && thumbnail->Width() > 0)
            canvas->Draw(0, 0, *thumbnail.get());
    }
}

LayerSet LayersTab::VisibleLayers() const
{
    LayerSet layers;
    for (const StackItem& tile : layer_stack)
        if (tile.visible_box->isChecked())
            layers.insert(tile.layer_key);
    return layers;
}

void LayersTab::ViewChanged()
{
    for (const StackItem& t : layer_stack)
        t.preview->Invalidate(); // the red view frame follows the view
}

void LayersTab::StackVisibleClick()
{
    window.RequestRender();
}

void LayersTab::StackBlinkingClick(QCheckBox* sender)
{
    for (const StackItem& t : layer_stack)
        if (t.blinking_box.get() == sender && t.visible_box->isChecked())
            window.RequestRender();
}

void LayersTab::VisibleAllBtnClick()
{
    for (const StackItem& t : layer_stack)
        t.visible_box->setChecked(true);
}

void LayersTab::VisibleNoneBtnClick()
{
    for (const StackItem& t : layer_stack)
        t.visible_box->setChecked(false);
}

void LayersTab::VisibleToggleBtnClick()
{
    for (const StackItem& t : layer_stack)
        t.visible_box->setChecked(!t.visible_box->isChecked());
}

void LayersTab::CountShapesCBClick()
{
    util::CursorSwapper hourglass(platform::crHourGlass);
    const bool counting = CountShapesCB->isChecked();
    HideEmptyBox->setEnabled(counting);
    if (!counting)
        HideEmptyBox->setChecked(false); // rebuilds the row when it was ticked
    UpdateTileHints();
}

void LayersTab::UpdateTileHints()
{
    const CellView* cell_view1 = window.Cell1();
    if (!cell_view1)
        return;
    const unsigned depth = window.Depth();
    for (StackItem& t : layer_stack)
        set_hint(t, cell_view1->cell, depth, CountShapesCB->isChecked());
}

void LayersTab::HideEmptyBoxClick()
{
    RebuildLayerTiles();
}

void LayersTab::Cell2visibleCBClick()
{
    const CellView* cell_view1 = window.Cell1();
    const CellView* cell_view2 = window.Cell2();
    if (!cell_view1 || !cell_view2)
        return;
    const unsigned depth = window.Depth();
    const LayerSet first = tile_layer_set(cell_view1->cell, nullptr, false, depth);
    const LayerSet both = tile_layer_set(cell_view1->cell, &cell_view2->cell, true, depth);
    if (both == first)
        return; // cell 2 brings no layer: captions and thumbnails stay
    RebuildLayerTiles();
    window.RequestRender();
}

void LayersTab::LayerLookChanged(const std::string& file, unsigned key)
{
    // Layer pictures take the colour and pattern when they are drawn; a
    // Redraw only composes the ones made, so the layer is drawn again.
    if (!window.Cell1() || (file != file_name_of(window.Cell1()) && file != file_name_of(window.Cell2())))
        return;
    for (StackItem& t : layer_stack)
        if (t.layer_key == key) {
            t.thumbnail_due = true;
            if (t.visible_box->isChecked())
                window.RequestRender();
        }
}

void LayersTab::StackPreviewPaint(platform::TPaintBox* sender)
{
    if (!window.Cell1())
        return;
    platform::TCanvas* canvas = sender->Canvas();
    canvas->Pen = platform::TPen{};
    canvas->Brush = platform::TBrush{};
    canvas->CopyMode = platform::SRCCOPY;
    canvas->Rectangle(0, 0, 105, 105);
    for (const StackItem& t : layer_stack)
        if (t.preview.get() == sender && t.thumbnail.get() && t.thumbnail->Width() > 0) {
            canvas->CopyMode = platform::SRCAND;
            canvas->Draw(0, 0, *t.thumbnail.get());
            canvas->CopyMode = platform::SRCCOPY;
        }
    // A cell box without width or height maps to no frame.
    const util::Rect<int>& cell_box = window.CellBox();
    if (!box_has_area(cell_box))
        return;
    const util::Rect<int> frame = preview_frame(cell_box, window.VisibleRect(), sender->width(), sender->height());
    canvas->Pen.Color = platform::clRed;
    canvas->Brush.Style = platform::bsClear;
    canvas->Rectangle(frame.x0, frame.y0, frame.x1, frame.y1);
    canvas->Brush.Style = platform::bsSolid;
}

} // namespace TD::Lithoscan
