// The render pass and the composition of the layout window, driven by the
// draw timer, and the blink timer's XOR blits. Handlers elsewhere only set
// render_needed or compose_needed; this file does the drawing.
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include "layout_window/layout_form.h"
#include "model/gds_file.h"
#include "render/picture_pool.h"
#include "util/gui/cursor_swapper.h"
#include "util/int_text.h"

using namespace TD;
using namespace TD::Lithoscan;

namespace {

void draw_at_origin(util::Bitmap& target, const util::Bitmap& picture)
{
    if (!target.get() || !picture.get())
        return;
    platform::TCanvas* canvas = target->Canvas();
    // ANDed, a layer picture counts only where its drawing may have
    // changed it: white elsewhere changes nothing.
    if (canvas->CopyMode == platform::SRCAND && !picture->Transparent) {
        const QRect box = layer_picture_pool().drawn_box(picture->Image());
        if (!box.isEmpty())
            canvas->BitBlt(box.x(), box.y(), box.width(), box.height(), *picture.get(), box.x(), box.y(),
                           platform::SRCAND);
        return;
    }
    canvas->Draw(0, 0, *picture.get());
}

} // namespace

unsigned TLayoutForm::Depth() const
{
    const int v = DepthEdit->value();
    return v > 0 ? static_cast<unsigned>(v) : 0u;
}

RenderRequest TLayoutForm::ReadRenderRequest() const
{
    RenderRequest request;
    request.depth = Depth();
    request.fill = FillMode();
    request.invert = InvertSB->isChecked();
    for (const WindowTab* tab : tabs_)
        tab->AddToRequest(request);
    return request;
}

Lithoscan::FillMode TLayoutForm::FillMode() const
{
    return fill_mode(HatchedBtn->isChecked(), SolidBtn->isChecked());
}

void TLayoutForm::DrawTimerTimer()
{
    if (taking_queued_resizes_)
        return;
    try {
        BackwardBtn->setEnabled(history.can_back());
        ForwardBtn->setEnabled(history.can_forward());
        const RenderRequest request = ReadRenderRequest();
        SetStatusText(StatusPanel::grid, grid_status_text(request.grid, GridStep()));
        SetStatusText(StatusPanel::mouse_mode,
                      mouse_mode_text(ZoomRectBtn->isChecked(), SelectBtn->isChecked(), PanBtn->isChecked()));
        // Thumbnails only in a tick that draws no picture: the view first.
        FollowViewInExportRect();
        const bool picture_due = render_needed || compose_needed;
        RenderLayers(request);
        if (compose_needed)
            Compose(request);
        if (!picture_due)
            layers_tab_->DrawTileThumbnails(LayersTab::thumbnail_tick_ms);
    } catch (...) {
        LogException("");
    }
}

void TLayoutForm::Compose(const RenderRequest& request)
{
    if (!cell_view1) {
        // A bare window has nothing to show.
        compose_needed = false;
        return;
    }
    platform::TBitmap& backing = LayoutBox->Backing();
    if (backing.Width() != LayoutBox->width() || backing.Height() != LayoutBox->height())
        backing.SetSize(LayoutBox->width(), LayoutBox->height());
    platform::TCanvas* canvas = LayoutBox->Canvas();

    const Composition choice = compose_choice(request.compare);
    if (choice.draw_cell1 && cell1_bitmap.get()) {
        if (request.invert) {
            canvas->CopyMode = platform::WHITENESS;
            canvas->Draw(0, 0, *cell1_bitmap.get());
            canvas->CopyMode = platform::SRCINVERT;
            canvas->Draw(0, 0, *cell1_bitmap.get());
        } else {
            canvas->CopyMode = platform::SRCCOPY;
            canvas->Draw(0, 0, *cell1_bitmap.get());
        }
    }
    if (cell_view2 && choice.draw_cell2 && cell2_bitmap.get()) {
        canvas->CopyMode = choice.cell2_op;
        canvas->Draw(0, 0, *cell2_bitmap.get());
    }
    canvas->CopyMode = platform::SRCAND;
    rc_tab_->DrawOverlay(canvas, request);
    if (selection_valid && selection_bitmap.get())
        canvas->Draw(0, 0, *selection_bitmap.get());
    canvas->CopyMode = platform::SRCCOPY;
    preferences_tab_->DrawOverlay(canvas, request);
    tags_tab_->DrawOverlay(canvas, request);
    measurements_tab_->DrawOverlay(canvas, request);
    compose_needed = false;
    // The picture is new: no grid cursor cross is on it any more.
    preferences_tab_->gridState().grid_cursor.composed();
    SetStatusText(StatusPanel::zoom, zoom_status_text(view.scale));
    ShowVisibleRect();
    ShowBox();
}

void TLayoutForm::ShowVisibleRect()
{
    if (!cell_view1)
        return;
    const Rect r = VisibleRect();
    auto f = [this](int v) { return measurements_tab_->FormatLength(v, "0.###,"); };
    SetStatusText(StatusPanel::visible_rect, "L:" + f(r.x0) + " B:" + f(r.y0) + " R:" + f(r.x1) + " T:" + f(r.y1));
}

void TLayoutForm::RenderLayers(const RenderRequest& request)
{
    if (!cell_view1 || !render_needed)
        return;
    util::CursorSwapper hourglass(platform::crHourGlass);
    CanvasTransform drawn = view;
    Point drawn_size = BoxSize();
    DrawPictures(request);
    // The first picture on screen fixes the first view: later resizes keep
    // the view and only lay the picture out anew. A resize made while the
    // first picture was being drawn (maximising the window while a large
    // cell draws) waits in the platform's queue until the drawing returns;
    // it is taken now, and when it fitted the first view anew, that view is
    // drawn instead, however often the drawing was outrun.
    while (first_view_ && LayoutBox->isVisible()) {
        TakeQueuedResizes();
        if (!first_view_ || (view == drawn && BoxSize() == drawn_size)) {
            first_view_.reset();
            break;
        }
        drawn = view;
        drawn_size = BoxSize();
        DrawPictures(request);
    }
}

void TLayoutForm::TakeQueuedResizes()
{
    // Input stays queued (it is the user's next step, not a part of this
    // one), and no tick of this window runs meanwhile.
    const bool was = taking_queued_resizes_;
    taking_queued_resizes_ = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    taking_queued_resizes_ = was;
}

void TLayoutForm::DrawPictures(const RenderRequest& request)
{
    selection_valid = false;

    const Point size = BoxSize();
    const int W = size.x, H = size.y;
    cell1_bitmap = Bitmap(W, H);
    blink_bitmap = Bitmap(W, H);
    cell2_bitmap = Bitmap(W, H);
    for (Bitmap* b : {&cell1_bitmap, &blink_bitmap, &cell2_bitmap})
        (*b)->Canvas()->CopyMode = platform::SRCAND;

    const Rect window(0, 0, W, H);
    const unsigned depth = request.depth;
    const Lithoscan::FillMode fill = request.fill;
    const bool auto_mode = request.auto_detail;
    const bool texts = request.texts;
    const std::vector<TileState>& tiles = request.tiles;
    LayerSet cell2_file_layers;
    if (cell_view2 && cell_view2->file)
        cell2_file_layers = cell_view2->file->layers();

    auto place = [&](const std::map<unsigned, Bitmap>& pictures, const RenderBatch& batch) {
        for (std::size_t i = batch.begin; i < batch.end; ++i) {
            if (!tiles[i].visible)
                continue;
            auto it = pictures.find(tiles[i].key);
            if (it != pictures.end())
                draw_at_origin(tiles[i].blinking ? blink_bitmap : cell1_bitmap, it->second);
        }
    };

    // Cell 1's batches first, side by side; then, batch by batch, cell 2's
    // and the texts.
    const std::vector<RenderBatch> batches = render_batches(tiles, acceleration);
    std::vector<LayerSet> batch_layers;
    for (const RenderBatch& batch : batches)
        batch_layers.push_back(batch.layers);
    // The drawings' failures, shown once the pictures are made.
    std::vector<std::string> failures;
    const std::vector<std::map<unsigned, Bitmap>> cell1_pictures = pictures_of(
        drawing->draw_layer_batches(*cell_view1, view, window, batch_layers, depth, fill, auto_mode), failures);
    for (std::size_t b = 0; b < batches.size(); ++b) {
        const RenderBatch& batch = batches[b];
        place(cell1_pictures[b], batch);
        if (cell_view2) {
            const LayerSet s2 = cell2_batch_layers(cell2_file_layers, batch.layers);
            if (!s2.empty())
                for (const auto& [key, picture] :
                     pictures_of(drawing->draw_layers(*cell_view2, view, window, s2, depth, fill, auto_mode), failures))
                    draw_at_origin(cell2_bitmap, picture);
        }
        if (texts)
            place(pictures_of(drawing->draw_texts(*cell_view1, view, window, batch.layers, depth, false), failures),
                  batch);
    }
    if (request.cell_frames)
        draw_at_origin(cell1_bitmap,
                       pictures_of(drawing->draw_outlines(*cell_view1, view, window, depth, true), failures));
    show_draw_failures_in_pass(failures);

    Bitmap inverted(W, H);
    inverted->Canvas()->CopyMode = platform::SRCINVERT;
    draw_at_origin(inverted, blink_bitmap);
    blink_bitmap = inverted;

    render_needed = false;
    compose_needed = true;
    for (WindowTab* tab : tabs_)
        tab->ViewChanged();
}

void TLayoutForm::BlinkTimerTimer()
{
    platform::TCanvas* canvas = LayoutBox->Canvas();
    bool drawn = false;
    if (layers_tab_->AnyBlinking() && blink_bitmap.get()) {
        canvas->CopyMode = platform::SRCINVERT;
        canvas->Draw(0, 0, *blink_bitmap.get());
        drawn = true;
    }
    QWidget* page = PageControl1->currentWidget();
    if ((page == ExportSheet || page == ThreeDSheet) && export_frame_shown(export_state.export_rect)) {
        const Point a = view.to_pixel(Point(export_state.export_rect.x0, export_state.export_rect.y0));
        const Point b = view.to_pixel(Point(export_state.export_rect.x1, export_state.export_rect.y1));
        canvas->Pen.Mode = platform::pmXor;
        canvas->Pen.Style = platform::psDot;
        canvas->Pen.Color = 0xFFFF00;
        canvas->Pen.Width = 1;
        canvas->Brush.Style = platform::bsClear;
        // Both corner pixels belong to the frame, so a frame of no width
        // still shows as a line.
        canvas->Rectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
        canvas->Pen.Mode = platform::pmCopy;
        canvas->Pen.Style = platform::psSolid;
        canvas->Brush.Style = platform::bsSolid;
        export_tab_->EnableExportGridClipping(GridStep() >= 1);
        three_d_tab_->Enable3DGridClipping(GridStep() >= 1);
        drawn = true;
    }
    if (drawn)
        ShowBox();
}

void TLayoutForm::Panel6Resize()
{
    const Point size = BoxSize();
    if (!cell1_bitmap.get() || cell1_bitmap->Width() < size.x || cell1_bitmap->Height() < size.y)
        render_needed = true;
    // The backing image changed size: the picture is laid out anew from
    // the bitmaps (a smaller box renders nothing anew).
    compose_needed = true;
}

void TLayoutForm::HatchedBtnClick()
{
    render_needed = true;
}

void TLayoutForm::LayoutBoxPaint()
{
    compose_needed = true;
}

void TLayoutForm::RedrawBtnClick()
{
    compose_needed = true;
}

void TLayoutForm::InvertSBClick()
{
    compose_needed = true;
}

void TLayoutForm::ShowComparePage()
{
    PageControl1->setCurrentWidget(TabSheet7);
}
