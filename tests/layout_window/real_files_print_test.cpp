// Printing a real layout (skipped when the shared data folder is absent):
// both resolutions give a page whose image shows the layout, with the real
// drawing service.
#include <QPrinter>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

#include "layout_window/print_dialog_form.h"
#include "layout_window/print_plan.h"
#include "platform/message_box.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/window_fixture.h"
#include "tests/support/scripts.h"
#include "tests/support/test_paths.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;

namespace {

// Polls every 5 ms until the modal print dialog opened by PrintBtnClick is visible, then stops,
// schedules its own deletion and accepts the dialog. It must be armed before PrintBtnClick,
// because that call blocks inside the dialog. Parenting the timer to the dialog ties its lifetime
// to it.
void accept_print_parameters_when_shown()
{
    auto* timer = new QTimer(PrintDialogForm);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, PrintDialogForm, [timer] {
        if (!PrintDialogForm->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        PrintDialogForm->accept();
    });
    timer->start();
}

// The share of non-white pixels inside the image rectangle of the page.
double drawn_share(const std::filesystem::path& pdf, const PrintLayout& layout, int resolution)
{
    // With -singlefile, pdftoppm writes exactly prefix + ".png", and -f 1 -l 1 restricts it to the
    // first page.
    const std::filesystem::path prefix = pdf.parent_path() / "page";
    const int dpi = 40;
    // A failed conversion returns -1, which fails the caller's share check rather than reading a
    // missing image.
    if (TD::test::run_to_end({"pdftoppm", "-r", std::to_string(dpi), "-f", "1", "-l", "1", "-singlefile", "-png",
                              pdf.string(), prefix.string()}) != 0)
        return -1;
    const QImage page(QString::fromStdString(prefix.string() + ".png"));
    // A copy goes to the system temp folder under the PDF's stem, so the rendered page can still
    // be looked at after the test.
    page.save(QString::fromStdString(
        (std::filesystem::temp_directory_path() / ("lithoscan-real-" + pdf.stem().string() + ".png")).string()));
    // Scales printer pixels at `resolution` down to the 40 dpi raster. At resolution 100, f = 0.4,
    // so an image edge at printer x 500 lands at page x 200.
    const double f = static_cast<double>(dpi) / resolution;
    int drawn = 0, all = 0;
    // Two pixels are skipped inside each edge, so rounding at the rectangle's border does not
    // decide the count.
    for (int y = static_cast<int>(layout.image.y0 * f) + 2; y < static_cast<int>(layout.image.y1 * f) - 2; ++y)
        for (int x = static_cast<int>(layout.image.x0 * f) + 2; x < static_cast<int>(layout.image.x1 * f) - 2; ++x) {
            ++all;
            drawn += (page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        }
    // An empty or inverted rectangle counts no pixels and gives 0.
    return all ? static_cast<double>(drawn) / all : 0;
}

} // namespace

TEST(RealFilesPrint, Ram128PrintsAtBothResolutions)
{
    const auto path = TD::test::shared_data_dir() / "big" / "RAM128.gds";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no " << path;
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) not installed";
    platform::ScopedScriptedMessageBoxes boxes;
    GdsFile file(path.string());
    file.read();
    ASSERT_TRUE(file.read_ok);
    const CellView* top = largest_top_cell(file);
    ASSERT_NE(top, nullptr);
    add_to_project(file);
    std::unique_ptr<TLayoutForm> w(open_layout_window(nullptr, file, top->cell.name));
    ASSERT_NE(w, nullptr);
    // With both timers off, drawing happens only through the explicit calls below.
    probe(*w).DrawTimer.SetEnabled(false);
    probe(*w).BlinkTimer.SetEnabled(false);
    w->FlatAllBtnClick();
    w->DrawTimerTimer();

    TD::test::TempDir dir;
    const int resolution = 100;
    // The printer is one shared object. PDF output and its resolution must be set before printing,
    // and drawn_share scales by the same resolution.
    QPrinter& printer = TLayoutForm::Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(resolution);
    // The global dialog may not exist yet. It is created here so its radio buttons can be checked
    // before the print call.
    if (!PrintDialogForm)
        PrintDialogForm = new TPrintDialogForm(nullptr);
    // One pass per resolution choice, each writing its own PDF from the same window.
    for (QRadioButton* choice : {PrintDialogForm->ScreenRB, PrintDialogForm->HiResRB}) {
        const std::filesystem::path pdf = dir.file(choice == PrintDialogForm->ScreenRB ? "screen.pdf" : "printer.pdf");
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        choice->setChecked(true);
        boxes.script_print(1);
        accept_print_parameters_when_shown();
        w->PrintBtnClick();
        ASSERT_TRUE(std::filesystem::exists(pdf)) << w->Messages().messageMemo()->toPlainText().toStdString();
        // Recomputes where the picture sits on the page from the printer's page size and the
        // window's paint box, so the pixels checked are those of the printed image.
        const auto layout = print_layout({printer.width(), printer.height()}, w->BoxSize());
        ASSERT_TRUE(layout);
        EXPECT_GT(drawn_share(pdf, *layout, resolution), 0.05) << pdf;
    }
    // Neither print may have written a line containing "failed".
    EXPECT_EQ(w->Messages().messageMemo()->toPlainText().toStdString().find("failed"), std::string::npos);
    w.reset();
    remove_file(path.string());
}
