// The layer tiles of the Layers tab: the row of layers that the render
// pass, printing, selection and snapping read (visible and blinking boxes
// in display order). The rules of the row are in layer_tile_rules.h.
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "layout_window/layer_tile_rules.h"
#include "layout_window/layout_form.h"
#include "layout_window/navigation_rules.h"
#include "layout_window/tab_widgets.h"
#include "platform/gui/application.h"
#include "project/project_params.h"
#include "render/cell_view_drawing.h"
#include "util/clock.h"
#include "util/gui/cursor_swapper.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::tab_widgets;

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
void set_hint(TLayoutForm& w, TLayoutForm::StackItem& tile, bool counting)
{
    std::optional<LayerShapeCounts> counts;
    if (counting)
        counts = layer_shape_counts(w.cell_view1->cell, tile.layer_key, w.Depth());
    tile.preview->setToolTip(QString::fromStdString(tile_hint(tile.layer_key, counts)));
}

} // namespace

void TLayoutForm::BuildLayersTab()
{
    auto* row = new QHBoxLayout(TabSheet2);
    row->setContentsMargins(0, 0, 0, 0);
    auto* left_scroll = new QScrollArea(TabSheet2);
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

    ScrollBox1 = new QScrollArea(TabSheet2);
    ScrollBox1Contents = new QWidget;
    ScrollBox1Contents->resize(10, 175);
    ScrollBox1->setWidget(ScrollBox1Contents);
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row->addWidget(ScrollBox1, 1);

    connect(VisibleAllBtn, &QPushButton::clicked, this, platform::guarded([this] { VisibleAllBtnClick(); }));
    connect(VisibleNoneBtn, &QPushButton::clicked, this, platform::guarded([this] { VisibleNoneBtnClick(); }));
    connect(VisibleToggleBtn, &QPushButton::clicked, this, platform::guarded([this] { VisibleToggleBtnClick(); }));
    // Toggled, not clicked: a state set from code runs the handler as a
    // user's click would, which the rebuild and the buttons rely on.
    connect(CountShapesCB, &QCheckBox::toggled, this, platform::guarded([this] { CountShapesCBClick(); }));
    connect(HideEmptyBox, &QCheckBox::toggled, this, platform::guarded([this] { HideEmptyBoxClick(); }));
    connect(Cell2visibleCB, &QCheckBox::toggled, this, platform::guarded([this] { Cell2visibleCBClick(); }));
}

std::string TLayoutForm::StackItem::Caption() const
{
    const auto* title = caption_panel->findChild<QLabel*>();
    return title ? title->text().toStdString() : std::string();
}

TLayoutForm::StackItem::StackItem(TLayoutForm* window, const std::string& caption, int place_index, unsigned key)
    : owner(window), layer_key(key)
{
    QWidget* row = window->ScrollBox1Contents;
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
    thumbnail_due = window->cell_view1 != nullptr;
    thumbnail_with_cell2 = window->Cell2visibleCB->isChecked() && window->cell_view2;

    QObject::connect(visible, &QCheckBox::toggled, window, platform::guarded([window] { window->StackVisibleClick(); }));
    QObject::connect(blinking, &QCheckBox::toggled, window,
                     platform::guarded([window, blinking] { window->StackBlinkingClick(blinking); }));
    picture->OnPaint = [window, picture] { window->StackPreviewPaint(picture); };
}

void TLayoutForm::StackItem::DrawThumbnail()
{
    thumbnail_due = false;
    // Tiles are rebuilt at every change of depth, so the window's depth is
    // the one the tile was built at.
    const unsigned depth = owner->Depth();
    thumbnail = owner->cell_view1->layer_thumbnail(layer_key, depth);
    if (thumbnail_with_cell2) {
        const Bitmap second = owner->cell_view2->layer_thumbnail(layer_key, depth);
        if (thumbnail.get() && second.get())
            thumbnail->Canvas()->DrawAlpha(0, 0, *second.get(), 198);
    }
    preview->Invalidate();
}

void TLayoutForm::DrawTileThumbnails(std::int64_t budget_ms)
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
        for (WindowTab* tab : tabs_)
            tab->ThumbnailsDrawn();
}

void TLayoutForm::RebuildLayerTiles()
{
    if (!cell_view1)
        return;
    const unsigned depth = Depth();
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
        layer_stack.emplace_back(this, tile_caption(tile.key, name), tile.place, tile.key);
        StackItem& item = layer_stack.back();
        set_hint(*this, item, CountShapesCB->isChecked());
        const auto [visible, blinking] = rebuilt_tile_state(saved, tile.key, NewLayersVisibleBtn->isChecked());
        item.visible_box->setChecked(visible);
        item.blinking_box->setChecked(blinking);
        places = tile.place + 1;
    }
    const TileGeometry last = tile_geometry(places);
    ScrollBox1Contents->resize(std::max(10, last.caption_panel.x0), 175);
}

std::vector<TileState> TLayoutForm::LayerTileStates() const
{
    std::vector<TileState> states;
    states.reserve(layer_stack.size());
    for (const StackItem& t : layer_stack)
        states.push_back({t.layer_key, t.visible_box->isChecked(), t.blinking_box->isChecked()});
    return states;
}

std::string TLayoutForm::TileCaption(std::size_t index) const
{
    return layer_stack.at(index).Caption();
}

void TLayoutForm::DrawVisibleThumbnails(platform::TCanvas* canvas) const
{
    const std::vector<TileState> tiles = LayerTileStates();
    for (std::size_t i = 0; i < layer_stack.size(); ++i) {
        const Bitmap& thumbnail = layer_stack[i].thumbnail;
        if (tiles[i].visible && thumbnail.get() && thumbnail->Width() > 0)
            canvas->Draw(0, 0, *thumbnail.get());
    }
}

LayerSet TLayoutForm::VisibleLayers() const
{
    LayerSet layers;
    for (const StackItem& tile : layer_stack)
        if (tile.visible_box->isChecked())
            layers.insert(tile.layer_key);
    return layers;
}

void TLayoutForm::StackVisibleClick()
{
    render_needed = true;
}

void TLayoutForm::StackBlinkingClick(TCheckBox* sender)
{
    for (const StackItem& t : layer_stack)
        if (t.blinking_box.get() == sender && t.visible_box->isChecked())
            render_needed = true;
}

void TLayoutForm::VisibleAllBtnClick()
{
    for (const StackItem& t : layer_stack)
        t.visible_box->setChecked(true);
}

void TLayoutForm::VisibleNoneBtnClick()
{
    for (const StackItem& t : layer_stack)
        t.visible_box->setChecked(false);
}

void TLayoutForm::VisibleToggleBtnClick()
{
    for (const StackItem& t : layer_stack)
        t.visible_box->setChecked(!t.visible_box->isChecked());
}

void TLayoutForm::CountShapesCBClick()
{
    util::CursorSwapper hourglass(platform::crHourGlass);
    const bool counting = CountShapesCB->isChecked();
    HideEmptyBox->setEnabled(counting);
    if (!counting)
        HideEmptyBox->setChecked(false); // rebuilds the row when it was ticked
    UpdateTileHints();
}

void TLayoutForm::UpdateTileHints()
{
    if (!cell_view1)
        return;
    for (StackItem& t : layer_stack)
        set_hint(*this, t, CountShapesCB->isChecked());
}

void TLayoutForm::HideEmptyBoxClick()
{
    RebuildLayerTiles();
}

void TLayoutForm::Cell2visibleCBClick()
{
    if (!cell_view1 || !cell_view2)
        return;
    const unsigned depth = Depth();
    const LayerSet first = tile_layer_set(cell_view1->cell, nullptr, false, depth);
    const LayerSet both = tile_layer_set(cell_view1->cell, &cell_view2->cell, true, depth);
    if (both == first)
        return; // cell 2 brings no layer: captions and thumbnails stay
    RebuildLayerTiles();
    render_needed = true;
}

void TLayoutForm::LayerLookChanged(const std::string& file, unsigned key)
{
    // Layer pictures take the colour and pattern when they are drawn; a
    // Redraw only composes the ones made, so the layer is drawn again.
    if (!cell_view1 || (file != Cell1FileName() && file != Cell2FileName()))
        return;
    for (StackItem& t : layer_stack)
        if (t.layer_key == key) {
            t.thumbnail_due = true;
            if (t.visible_box->isChecked())
                render_needed = true;
        }
}

void TLayoutForm::StackPreviewPaint(platform::TPaintBox* sender)
{
    if (!cell_view1)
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
    if (!box_has_area(CellBox()))
        return;
    const Rect frame = preview_frame(CellBox(), VisibleRect(), sender->width(), sender->height());
    canvas->Pen.Color = platform::clRed;
    canvas->Brush.Style = platform::bsClear;
    canvas->Rectangle(frame.x0, frame.y0, frame.x1, frame.y1);
    canvas->Brush.Style = platform::bsSolid;
}
