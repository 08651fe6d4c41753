/*
 * RecordingCanvas is drawn on through the TCanvas interface and keeps each call as a record: its
 * name, its integer arguments, any text or bitmap, and copies of the pen, brush, font and copy
 * mode in force at that moment. calls() reads the records back, all of them or those of one name,
 * and clear() empties them. Measuring text uses a fixed cell and records nothing.
 */
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "platform/gui/bitmap.h"
#include "platform/gui/recording_canvas.h"

using namespace TD::platform;

TEST(RecordingCanvas, RecordsCallsWithArgumentsAndTheToolsInForce)
{
    RecordingCanvas canvas(200, 100);
    TCanvas& drawing = canvas; // used through the interface, as drawing code does
    drawing.Pen.Color = clRed;
    drawing.Pen.Style = psDot;
    drawing.Brush.Style = bsClear;
    drawing.Rectangle(1, 2, 3, 4);
    drawing.Pen.Mode = pmXor;
    drawing.MoveTo(5, 6);
    drawing.LineTo(7, 8);
    const std::vector<TPoint> points = {{0, 0}, {10, 0}, {0, 10}};
    drawing.Polygon(points);
    drawing.Font.Height = -20;
    drawing.TextOut(9, 10, "VDD");
    TBitmap picture;
    drawing.CopyMode = SRCAND;
    drawing.Draw(0, 0, picture);

    const auto calls = canvas.calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].name, "Rectangle");
    EXPECT_EQ(calls[0].args, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(calls[0].pen.Color, clRed);
    EXPECT_EQ(calls[0].pen.Style, psDot);
    // The tools are copied when the call is made, so setting pmXor afterwards leaves this record's
    // mode at pmCopy.
    EXPECT_EQ(calls[0].pen.Mode, pmCopy);
    EXPECT_EQ(calls[0].brush.Style, bsClear);
    // MoveTo is recorded too, which puts LineTo at index 2.
    EXPECT_EQ(calls[2].name, "LineTo");
    EXPECT_EQ(calls[2].pen.Mode, pmXor);
    EXPECT_EQ(drawing.PenPos, (TPoint{7, 8}));
    // A polygon's points are flattened into x, y pairs.
    EXPECT_EQ(calls[3].args, (std::vector<int>{0, 0, 10, 0, 0, 10}));
    EXPECT_EQ(calls[4].text, "VDD");
    EXPECT_EQ(calls[4].font.Height, -20);
    EXPECT_EQ(calls[5].bitmap, &picture);
    EXPECT_EQ(calls[5].copy_mode, SRCAND);
    EXPECT_EQ(canvas.calls("TextOut").size(), 1u);
    // The clip rectangle is the size given to the constructor.
    EXPECT_EQ(drawing.ClipRect(), (TRect{0, 0, 200, 100}));
    canvas.clear();
    EXPECT_TRUE(canvas.calls().empty());
}

TEST(RecordingCanvas, MeasuresTextWithAFixedCell)
{
    RecordingCanvas canvas;
    canvas.char_width = 7;
    canvas.text_height = 12;
    // Three characters at 7 each give 21.
    EXPECT_EQ(canvas.TextWidth("abc"), 21);
    EXPECT_EQ(canvas.TextHeight("T"), 12);
    EXPECT_TRUE(canvas.calls().empty()); // measuring draws nothing
}

TEST(RecordingCanvas, KeepsEveryCallOfSeveralThreads)
{
    RecordingCanvas canvas;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&canvas, t] {
            for (int i = 0; i < 250; ++i)
                canvas.SetPixel(t, i, clRed);
        });
    for (std::thread& thread : threads)
        thread.join();
    // Four threads of 250 calls each: none of the 1000 may be lost.
    EXPECT_EQ(canvas.calls("SetPixel").size(), 1000u);
}
