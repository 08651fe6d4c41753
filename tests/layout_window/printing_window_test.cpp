// Printing a window to a PDF file through the platform printer: the header
// with the caption and the view's edges, the framed layout image, the tags
// at screen resolution, the bands at printer resolution, and the refusals
// and failures. The first page is turned into a picture with pdftoppm and
// its text read with pdftotext (both skipped when absent).
#include <QGuiApplication>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "layout_window/print_dialog_form.h"
#include "layout_window/print_plan.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/tab_window.h"
#include "tests/support/scripts.h"
#include "tests/support/test_paths.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;

namespace {

constexpr int kResolution = 150;

// The "Print Parameters" dialog, closed as soon as it shows: by OK, or by
// its close box.
void close_print_parameters_when_shown(bool ok)
{
    if (!PrintDialogForm)
        PrintDialogForm = new TPrintDialogForm(nullptr);
    auto* timer = new QTimer(PrintDialogForm);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, PrintDialogForm, [timer, ok] {
        if (!PrintDialogForm->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        if (ok)
            PrintDialogForm->BitBtn1->click();
        else
            PrintDialogForm->reject();
    });
    timer->start();
}

struct PrintWindow : TabWindow {
    explicit PrintWindow(const std::string& name) : TabWindow(name)
    {
        drawing.colours[1] = platform::clRed;
        w->DrawTimerTimer();
        QPrinter& printer = TLayoutForm::Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(kResolution);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        std::filesystem::remove(pdf);
    }

    // Clicks "print window" with the print dialog confirmed and the
    // resolution chosen.
    void print(bool screen_resolution, bool close_by_ok = true)
    {
        boxes.script_print(1);
        close_print_parameters_when_shown(close_by_ok);
        (screen_resolution ? PrintDialogForm->ScreenRB : PrintDialogForm->HiResRB)->setChecked(true);
        w->PrintBtnClick();
    }

    // A tag typed into the Tags tab at (2000, 3000).
    void add_tag(const char* name)
    {
        w->Tags().xTagEdit()->setText("2000");
        w->Tags().yTagEdit()->setText("3000");
        w->Tags().nameEdit()->setText(name);
        w->Tags().AddTagBtnClick();
    }

    std::string header() const
    {
        return print_header_text(w->windowTitle().toStdString(), w->view, w->BoxSize());
    }

    TD::test::TempDir dir;
    std::filesystem::path pdf = dir.file("print.pdf");
};

bool have(const char* tool)
{
    return !QStandardPaths::findExecutable(tool).isEmpty();
}

// Runs a tool with an argument vector (no shell); true when it exited 0.
bool run(const char* tool, const QStringList& arguments)
{
    std::vector<std::string> words{tool};
    for (const QString& a : arguments)
        words.push_back(a.toStdString());
    return TD::test::run_to_end(words) == 0;
}

std::string pdf_text(const std::filesystem::path& pdf)
{
    const std::filesystem::path out = pdf.parent_path() / "text.txt";
    if (!run("pdftotext", {"-f", "1", "-l", "1", "-layout", QString::fromStdString(pdf.string()),
                           QString::fromStdString(out.string())}))
        return {};
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

QImage first_page(const std::filesystem::path& pdf, int dpi)
{
    const std::filesystem::path prefix = pdf.parent_path() / "page";
    if (!run("pdftoppm", {"-r", QString::number(dpi), "-f", "1", "-l", "1", "-singlefile", "-png",
                          QString::fromStdString(pdf.string()), QString::fromStdString(prefix.string())}))
        return {};
    return QImage(QString::fromStdString(prefix.string() + ".png"));
}

// A rectangle of printer pixels in the pixels of a page picture drawn at
// `f` picture pixels per printer pixel.
QRect in_picture(const util::Rect<int>& r, double f)
{
    return QRect(QPoint(static_cast<int>(r.x0 * f), static_cast<int>(r.y0 * f)),
                 QPoint(static_cast<int>(r.x1 * f) - 1, static_cast<int>(r.y1 * f) - 1));
}

bool reddish(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
}

bool dark(QRgb p)
{
    return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100;
}

// Counts the pixels of a rectangle of the picture that pass `test`.
template <class Test>
int count(const QImage& picture, const QRect& area, Test test)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(picture.pixel(x, y));
    return n;
}

} // namespace

TEST(Printing, APdfPageShowsTheHeaderTheFramedLayoutAndTheTags)
{
    PrintWindow p("print_pdf");
    p.add_tag("probe_tag");
    p.print(true);
    ASSERT_TRUE(std::filesystem::exists(p.pdf));
    EXPECT_EQ(p.messages().back(), "Sending design to printer " + p.pdf.string());
    EXPECT_EQ(PrintDialogForm->ScreenRB->text().toStdString(), screen_resolution_caption(p.w->BoxSize()));
    const std::optional<PrintLayout> planned =
        print_layout({TLayoutForm::Printer().width(), TLayoutForm::Printer().height()}, p.w->BoxSize());
    ASSERT_TRUE(planned);
    EXPECT_EQ(PrintDialogForm->HiResRB->text().toStdString(), printer_resolution_caption(*planned));
    EXPECT_EQ(TLayoutForm::Printer().docName().toStdString(), p.w->windowTitle().toStdString());

    if (!have("pdftoppm") || !have("pdftotext"))
        GTEST_SKIP() << "pdftoppm or pdftotext (poppler-utils) not installed";
    const std::string text = pdf_text(p.pdf);
    EXPECT_NE(text.find(p.header()), std::string::npos) << text;
    EXPECT_NE(text.find("probe_tag"), std::string::npos) << text;

    const int dpi = 50;
    const QImage page = first_page(p.pdf, dpi);
    ASSERT_FALSE(page.isNull());
    page.save(QString::fromStdString((std::filesystem::temp_directory_path() / "lithoscan-print-page.png").string()));
    // The image rectangle of the page, in the picture's pixels.
    const std::optional<PrintLayout> layout =
        print_layout({TLayoutForm::Printer().width(), TLayoutForm::Printer().height()}, p.w->BoxSize());
    ASSERT_TRUE(layout);
    const double f = static_cast<double>(dpi) / kResolution;
    const QRect image = in_picture(layout->image, f);
    const QRect header = in_picture(layout->header, f);
    const QRect footer = in_picture(layout->footer, f).intersected(page.rect());
    // The layout (the cell's box in red) fills much of the image.
    EXPECT_GT(count(page, image.adjusted(4, 4, -4, -4), reddish), image.width() * image.height() / 10);
    // The header text and the footer picture are dark marks in their strips.
    EXPECT_GT(count(page, header, dark), 20);
    EXPECT_GT(count(page, footer, dark), 10);
    // Nothing red outside the image.
    EXPECT_EQ(count(page, header, reddish), 0);
}

TEST(Printing, WithoutTagsShownThePageCarriesNoTagLabels)
{
    PrintWindow p("print_no_tags");
    p.add_tag("hidden_tag");
    p.w->Tags().tagDontRB()->setChecked(true);
    p.print(true);
    ASSERT_TRUE(std::filesystem::exists(p.pdf));
    if (!have("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) not installed";
    const std::string text = pdf_text(p.pdf);
    EXPECT_NE(text.find(p.header()), std::string::npos);
    EXPECT_EQ(text.find("hidden_tag"), std::string::npos);
}

TEST(Printing, PrinterResolutionDrawsTheCellAnewBandByBand)
{
    PrintWindow p("print_bands");
    p.w->Preferences().showTextCB()->setChecked(true);
    p.drawing.layer_calls.clear();
    p.drawing.text_calls.clear();
    p.print(false);
    ASSERT_TRUE(std::filesystem::exists(p.pdf));
    const std::optional<PrintLayout> layout =
        print_layout({TLayoutForm::Printer().width(), TLayoutForm::Printer().height()}, p.w->BoxSize());
    ASSERT_TRUE(layout);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const auto bands = print_bands(p.w->VisibleRect(), *layout, {screen.width(), screen.height()});
    ASSERT_FALSE(bands.empty());
    EXPECT_EQ(p.drawing.layer_calls.size(), bands.size());
    ASSERT_EQ(p.drawing.text_calls.size(), bands.size());
    for (bool print_font : p.drawing.text_calls)
        EXPECT_TRUE(print_font);
    EXPECT_LE(bands.back().y + bands.back().rows, layout->image.y1);

    if (!have("pdftoppm"))
        GTEST_SKIP() << "pdftoppm (poppler-utils) not installed";
    const int dpi = 50;
    const QImage page = first_page(p.pdf, dpi);
    ASSERT_FALSE(page.isNull());
    page.save(QString::fromStdString((std::filesystem::temp_directory_path() / "lithoscan-print-bands.png").string()));
    const QRect image = in_picture(layout->image, static_cast<double>(dpi) / kResolution);
    EXPECT_GT(count(page, image.adjusted(4, 4, -4, -4), reddish), image.width() * image.height() / 10);
}

TEST(Printing, ClosingTheParametersDialogByItsCloseBoxStillPrints)
{
    PrintWindow p("print_close_box");
    p.print(true, false);
    EXPECT_TRUE(std::filesystem::exists(p.pdf));
}

TEST(Printing, ACancelledPrintDialogPrintsAndLogsNothing)
{
    PrintWindow p("print_cancel");
    p.boxes.script_print(std::nullopt);
    p.w->PrintBtnClick();
    EXPECT_FALSE(std::filesystem::exists(p.pdf));
    EXPECT_TRUE(p.messages().empty());
}

TEST(Printing, AFailureAbortsTheDocumentAndIsLogged)
{
    PrintWindow p("print_failure");
    p.drawing.fail = true;
    p.print(false);
    const auto lines = p.messages();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Printing failed: drawing failed");
    EXPECT_FALSE(std::filesystem::exists(p.pdf));
}

TEST(Printing, AWindowWithoutAreaIsRefused)
{
    PrintWindow p("print_empty");
    probe(*p.w).LayoutBox->resize(0, 0);
    ASSERT_EQ(p.w->BoxSize(), Point(0, 0));
    p.boxes.script_print(1);
    p.w->PrintBtnClick();
    EXPECT_EQ(p.messages().back(), std::string("Printing failed: ") + kEmptyPrintArea);
    EXPECT_FALSE(std::filesystem::exists(p.pdf));
}

TEST(Printing, ABandDrawsTheVisibleLayersInBatchesWithThePrintFont)
{
    TabWindow t("print_band_batches",
                {{1, Rect(0, 0, 1000, 1000)}, {2, Rect(0, 0, 500, 1000)}, {3, Rect(0, 0, 1000, 500)}});
    TLayoutForm& w = *t.w;
    t.drawing.colours[2] = platform::clRed;
    w.Layers().layerStack().at(2).visible_box->setChecked(false);
    w.Preferences().showTextCB()->setChecked(true);
    const int saved = acceleration;
    acceleration = 2;
    const util::Bitmap band = w.RenderPrintBand(Rect(0, 0, 1000, 1000), 100, 100, w.ReadRenderRequest());
    acceleration = saved;
    // Batches {1, 2} and {3}; the second has no visible tile, so no layer
    // call, but its texts are still asked for, in the print font.
    ASSERT_EQ(t.drawing.layer_calls.size(), 1u);
    EXPECT_EQ(t.drawing.layer_calls[0], (LayerSet{1, 2}));
    EXPECT_EQ(t.drawing.text_calls, (std::vector<bool>{true, true}));
    ASSERT_EQ(band->Width(), 100);
    ASSERT_EQ(band->Height(), 100);
    // The band fits the rectangle: layer 2 (red, the left half) ANDed over
    // layer 1 (grey, all of it).
    EXPECT_EQ(band->Canvas()->Pixel(10, 50) & 0xFFFFFF, platform::clRed & 0x808080);
    EXPECT_EQ(band->Canvas()->Pixel(90, 50) & 0xFFFFFF, 0x808080u);
}
