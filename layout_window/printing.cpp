// Printing what the window shows onto one page: at screen resolution the
// window's own picture stretched (with the RC overlay, the selection and
// the tags), or at printer resolution cell 1 drawn anew band by band. Both
// carry the header (caption and view edges), the footer picture and a
// frame round the image. The job runs on the GUI thread within one click.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>

#include "project/project_params.h"
#include "layout_window/layout_form.h"
#include "layout_window/print_dialog_form.h"
#include "layout_window/print_footer.h"
#include "layout_window/print_plan.h"
#include "layout_window/render_plan.h"
#include "layout_window/tag_rules.h"
#include "platform/gui/device_canvas.h"
#include "util/gui/cursor_swapper.h"

using namespace TD;
using namespace TD::Lithoscan;

namespace {

// The canvas's default font at the printer's resolution.
constexpr int kPrinterFontPoints = 10;

platform::TRect to_trect(const util::Rect<int>& r)
{
    return {r.x0, r.y0, r.x1, r.y1};
}

TLayoutForm::Point page_size(QPrinter& printer)
{
    return TLayoutForm::Point(printer.width(), printer.height());
}

std::string printer_name(const QPrinter& printer)
{
    if (!printer.printerName().isEmpty())
        return printer.printerName().toStdString();
    return printer.outputFileName().toStdString();
}

void draw_frame(platform::TCanvas& canvas, const util::Rect<int>& image)
{
    canvas.Pen.Color = platform::clBlack;
    canvas.Pen.Style = platform::psSolid;
    canvas.Pen.Width = 1;
    canvas.Pen.Mode = platform::pmCopy;
    canvas.Brush.Style = platform::bsClear;
    canvas.Rectangle(image.x0, image.y0, image.x1, image.y1);
}

// "Printing failed: " and the text of the exception being handled.
void log_print_failure(TLayoutForm& w)
{
    w.LogException("Printing failed: ");
}

} // namespace

QPrinter& TLayoutForm::Printer()
{
    // One printer for the program's life, as the print dialog leaves it.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

void TLayoutForm::PrintBtnClick()
{
    PrintDialog1.printer = &Printer();
    PrintDialog1.copies = 1;
    PrintDialog1.min_page = 1;
    PrintDialog1.max_page = 1;
    if (!platform::print_dialog(PrintDialog1))
        return;
    QPrinter& printer = Printer();
    const std::optional<PrintLayout> layout = print_layout(page_size(printer), BoxSize());
    if (!layout) {
        // A window or page without area has nothing to print on.
        try {
            throw PrintFailure(kEmptyPrintArea);
        } catch (...) {
            log_print_failure(*this);
        }
        return;
    }
    if (!PrintDialogForm)
        PrintDialogForm = new TPrintDialogForm(nullptr);
    PrintDialogForm->ScreenRB->setText(QString::fromStdString(screen_resolution_caption(BoxSize())));
    PrintDialogForm->HiResRB->setText(QString::fromStdString(printer_resolution_caption(*layout)));
    // Closing the dialog by its close box prints as well.
    PrintDialogForm->ShowModal();

    util::CursorSwapper busy(platform::crHourGlass);
    AddMessage("Sending design to printer " + printer_name(printer));
    repaint();
    QCoreApplication::processEvents();
    PrintDesign();
}

void TLayoutForm::PrintDesign()
{
    QPrinter& printer = Printer();
    printer.setDocName(windowTitle());
    platform::TDeviceCanvas canvas(&printer);
    try {
        const RenderRequest request = ReadRenderRequest();
        const Point window = BoxSize();
        const std::optional<PrintLayout> layout = print_layout(page_size(printer), window);
        if (!layout)
            throw PrintFailure(kEmptyPrintArea);
        // Beginning to paint on the printer begins the document.
        if (!canvas.BeginPaint())
            throw PrintFailure("the printer cannot be opened");
        canvas.Font.PixelsPerInch = printer.resolution();
        canvas.Font.SetSize(kPrinterFontPoints);
        canvas.Font.Color = platform::clBlack;
        canvas.Brush.Color = platform::clYellow;
        canvas.Brush.Style = platform::bsClear;

        const std::string header = print_header_text(windowTitle().toStdString(), view, window);
        const platform::TSize extent = canvas.TextExtent(header);
        const Point at = print_header_position(*layout, Point(extent.cx, extent.cy));
        canvas.TextRect(to_trect(layout->header), at.x, at.y, header);

        register_print_footer_picture();
        util::print_bitmap(&canvas, layout->footer_picture, util::load_bitmap(kPrintFooterResource));

        const bool screen_resolution = !PrintDialogForm || PrintDialogForm->ScreenRB->isChecked();
        if (screen_resolution) {
            Bitmap picture(window.x, window.y);
            platform::TCanvas* c = picture->Canvas();
            if (cell1_bitmap.get()) {
                c->CopyMode = platform::SRCCOPY;
                c->Draw(0, 0, *cell1_bitmap.get());
            }
            c->CopyMode = platform::SRCAND;
            if (rc_state.overlay_bitmap.get())
                c->Draw(0, 0, *rc_state.overlay_bitmap.get());
            // The selection is ANDed as the screen shows it; doing it before
            // the stretch gives the same page as ANDing the stretched
            // outlines, which a printer device cannot do.
            if (selection_valid && selection_bitmap.get())
                c->Draw(0, 0, *selection_bitmap.get());
            util::print_bitmap(&canvas, layout->image, picture);
            draw_frame(canvas, layout->image);

            if (request.tags && cell_view1 && has_file(Cell1FileName())) {
                canvas.Font.Color = platform::clBlue;
                canvas.Brush.Color = platform::clYellow;
                canvas.Brush.Style = platform::bsSolid;
                canvas.BkMode = platform::OPAQUE;
                const Rect visible = VisibleRect();
                const std::vector<CellParams::Tag>& tags = CellTags();
                for (std::size_t i = 0; i < tags.size(); ++i) {
                    if (!tag_in_view(visible, tags[i].position))
                        continue;
                    const Point p = print_point(*layout, view.to_pixel(tags[i].position));
                    canvas.TextOut(p.x, p.y, TagLabel(i, tags[i]));
                }
            }
        } else if (cell_view1) {
            const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size()
                                                                   : QSize(0, 0);
            for (const PrintBand& band :
                 print_bands(VisibleRect(), *layout, Point(screen.width(), screen.height()))) {
                Bitmap picture = RenderPrintBand(band.area, layout->pw, band.height, request);
                if (band.rows < band.height) {
                    // The band cut at the image bottom keeps its top rows.
                    Bitmap top(layout->pw, band.rows);
                    top->Canvas()->CopyMode = platform::SRCCOPY;
                    top->Canvas()->Draw(0, 0, *picture.get());
                    picture = top;
                }
                util::print_bitmap(&canvas, layout->image.x0, band.y, picture);
            }
            draw_frame(canvas, layout->image);
        }
        canvas.EndPaint();
    } catch (...) {
        log_print_failure(*this);
        // The page is not finished: the job is aborted rather than printed
        // half drawn, and a half-written file is removed.
        if (canvas.Painter()) {
            const bool aborted = printer.abort();
            canvas.EndPaint();
            if (!aborted && !printer.outputFileName().isEmpty())
                QFile::remove(printer.outputFileName());
        }
    }
}

TLayoutForm::Bitmap TLayoutForm::RenderPrintBand(const Rect& area, int width, int height,
                                              const RenderRequest& request)
{
    util::CursorSwapper busy(platform::crHourGlass);
    Bitmap band(width, height);
    if (!cell_view1)
        return band;
    band->Canvas()->CopyMode = platform::SRCAND;
    const CanvasTransform transform(Point(width, height), area);
    const Rect window(0, 0, width, height);
    // A page has no blinking: every visible layer is drawn.
    std::vector<TileState> tiles = request.tiles;
    for (TileState& t : tiles)
        t.blinking = false;
    auto draw_batch = [&](const RenderBatch& batch, std::map<unsigned, Bitmap>& pictures) {
        for (std::size_t i = batch.begin; i < batch.end; ++i) {
            if (!tiles[i].visible)
                continue;
            const auto found = pictures.find(tiles[i].key);
            if (found != pictures.end() && found->second.get())
                band->Canvas()->Draw(0, 0, *found->second.get());
        }
    };
    // The drawings' failures, shown once the band is drawn.
    std::vector<std::string> failures;
    for (const RenderBatch& batch : render_batches(tiles, acceleration)) {
        if (!batch.layers.empty()) {
            auto pictures = pictures_of(drawing->draw_layers(*cell_view1, transform, window, batch.layers,
                                                             request.depth, request.fill, request.auto_detail),
                                        failures);
            draw_batch(batch, pictures);
        }
        if (request.texts) {
            auto texts = pictures_of(
                drawing->draw_texts(*cell_view1, transform, window, batch.layers, request.depth, true), failures);
            draw_batch(batch, texts);
        }
    }
    show_draw_failures_in_pass(failures);
    return band;
}
