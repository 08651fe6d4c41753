// A render pass whose drawings fail, with the cell drawing itself: the
// renderer returns its failures, and the window shows one error box for
// each, with the box's text the drawing gave, and the hourglass for the
// pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout_window/drawing_service.h"
#include "platform/gui/screen_cursor.h"
#include "platform/message_box.h"
#include "tests/layout_window/window_fixture.h"

namespace TD::Lithoscan::test {
namespace {

// The cell drawing, noting the cursor shown while it draws.
class CursorNotingDrawing : public DrawingService {
public:
    std::vector<platform::TCursor> cursors;

    Drawn<LayerPictures> draw_layers(const CellView& cell, const CanvasTransform& view, const Rect& window,
                                     const LayerSet& layers, unsigned depth, FillMode fill, bool auto_mode) override
    {
        cursors.push_back(platform::screen_cursor());
        return cell_drawing().draw_layers(cell, view, window, layers, depth, fill, auto_mode);
    }
    Drawn<LayerPictures> draw_texts(const CellView& cell, const CanvasTransform& view, const Rect& window,
                                    const LayerSet& layers, unsigned depth, bool print) override
    {
        cursors.push_back(platform::screen_cursor());
        return cell_drawing().draw_texts(cell, view, window, layers, depth, print);
    }
    Drawn<util::Bitmap> draw_outlines(const CellView& cell, const CanvasTransform& view, const Rect& window,
                                      unsigned depth, bool names) override
    {
        cursors.push_back(platform::screen_cursor());
        return cell_drawing().draw_outlines(cell, view, window, depth, names);
    }
};

// Scripted boxes that note the cursor shown with each.
class CursorNotingBoxes : public platform::ScopedScriptedMessageBoxes {
public:
    std::vector<platform::TCursor> cursors;

    platform::MessageResult ask(const platform::MessageRequest& request) override
    {
        cursors.push_back(platform::screen_cursor());
        return ScopedScriptedMessageBoxes::ask(request);
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const auto& r : asked())
            out.push_back(r.text);
        return out;
    }
};

TEST(DrawFailures, EachFailedDrawingOfAPassShowsItsBoxAndTheCursorComesBack)
{
    TestLayout layout("draw-failures");
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 1000, 1000)}, {2, Rect(0, 0, 500, 500)}});
    layout.publish();
    // The cells' frames are shown at start: a drawing of layers and one of
    // frames.
    auto w = quiet_window(top);
    CursorNotingDrawing drawing;
    w->drawing = &drawing;
    // The file leaves the project: the drawings find no settings for it.
    remove_file(layout.file->file_name);

    CursorNotingBoxes boxes;
    platform::set_screen_cursor(platform::crDefault);
    w->DrawTimerTimer();

    const std::string unknown = "file doesn't exist";
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{
                                 "Graphic driver error.\n" + unknown,
                                 "Assertion failed. File: cellview, line: 213\n" + unknown,
                             }));
    // The hourglass while drawing, the normal cursor with the boxes, and
    // the cursor as it was once the pass is over.
    EXPECT_EQ(drawing.cursors, std::vector<platform::TCursor>(2, platform::crHourGlass));
    EXPECT_EQ(boxes.cursors, std::vector<platform::TCursor>(2, platform::crDefault));
    EXPECT_EQ(platform::screen_cursor(), platform::crDefault);
    // A failed drawing is reported, not retried: the pass is over.
    EXPECT_FALSE(w->render_needed);
}

} // namespace
} // namespace TD::Lithoscan::test
