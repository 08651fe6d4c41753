// Drawing on a canvas at deep zoom: shapes whose coordinates reach tens of
// millions of pixels outside a window-sized bitmap must cost what their
// visible part costs. Prints the time per call of each case.
// Target: a shape reaching far outside costs no more than the same shape
// cut to the window (a full 1920 x 1080 fill, which runs at memory speed:
// about a millisecond), and one entirely outside next to nothing.
// bench-links: ls_platform_gui
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/gui/bitmap.h"

using namespace TD::platform;

namespace {

void measure(const char* name, int calls, const std::function<void()>& call)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        call();
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    std::printf("%-40s %10.1f us/call\n", name, spent.count() / calls);
}

} // namespace

int main()
{
    TBitmap bitmap;
    bitmap.SetSize(1920, 1080);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush.Color = clRed;

    measure("Rectangle filling the window", 200, [&] { canvas->Rectangle(0, 0, 1920, 1080); });
    measure("Rectangle -1e7 .. +1e7", 200,
            [&] { canvas->Rectangle(-10'000'000, -10'000'000, 10'000'000, 10'000'000); });
    measure("Rectangle far outside", 100000, [&] { canvas->Rectangle(50'000'000, 3, 60'000'000, 9); });
    measure("LineTo across from -2e9", 10000, [&] {
        canvas->MoveTo(-2'000'000'000, -1'000'000'000);
        canvas->LineTo(2'000'000'000, 1'000'000'000);
    });
    const std::vector<TPoint> triangle = {{-20'000'000, -20'000'000}, {20'000'000, -20'000'000}, {0, 20'000'000}};
    measure("Polygon -2e7 .. +2e7", 200, [&] { canvas->Polygon(triangle); });
    TBitmap layer;
    layer.SetSize(1920, 1080);
    canvas->CopyMode = SRCAND;
    measure("Draw 1920x1080 SRCAND", 200, [&] { canvas->Draw(0, 0, layer); });
    canvas->CopyMode = 0x00990066;
    measure("Draw 1920x1080 0x990066", 200, [&] { canvas->Draw(0, 0, layer); });
    return 0;
}
