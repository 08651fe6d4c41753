#pragma once
// A layout window for the tab tests: one cell in a published test layout,
// a drawing service that paints each visible layer's shapes as filled boxes
// in a colour of its own, and scripted message boxes and dialogs.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/window_fixture.h"

namespace TD::Lithoscan::test {

// Paints every rectangle of `shapes` on the asked layers, mapped by the view, filled in
// the layer's colour (`colours`, else grey); texts and frames draw nothing.
// Records the calls and can fail on demand.
class BoxDrawing : public DrawingService {
public:
    std::map<unsigned, platform::TColor> colours;
    std::vector<std::pair<unsigned, Rect>> shapes;
    std::vector<LayerSet> layer_calls;
    std::vector<bool> text_calls; // the print flag of each texts call
    bool fail = false;

    Drawn<LayerPictures> draw_layers(const CellView&, const CanvasTransform& view, const Rect& window,
                                                 const LayerSet& layers, unsigned, FillMode, bool) override
    {
        if (fail)
            throw "drawing failed";
        layer_calls.push_back(layers);
        std::map<unsigned, util::Bitmap> out;
        for (unsigned key : layers) {
            util::Bitmap b(window.x1 - window.x0, window.y1 - window.y0);
            b->Canvas()->Brush.Color = colours.count(key) ? colours[key] : platform::TColor(0x808080);
            for (const auto& [shape_key, r] : shapes) {
                if (shape_key != key)
                    continue;
                const Point a = view.to_pixel(Point(r.x0, r.y1));
                const Point z = view.to_pixel(Point(r.x1, r.y0));
                b->Canvas()->FillRect({a.x, a.y, z.x, z.y});
            }
            out.emplace(key, b);
        }
        return {out, {}};
    }
    Drawn<LayerPictures> draw_texts(const CellView&, const CanvasTransform&, const Rect& window,
                                                const LayerSet& layers, unsigned, bool print) override
    {
        text_calls.push_back(print);
        std::map<unsigned, util::Bitmap> out;
        for (unsigned key : layers)
            out.emplace(key, util::Bitmap(window.x1 - window.x0, window.y1 - window.y0));
        return {out, {}};
    }
    Drawn<util::Bitmap> draw_outlines(const CellView&, const CanvasTransform&, const Rect& window, unsigned, bool) override
    {
        return {util::Bitmap(window.x1 - window.x0, window.y1 - window.y0), {}};
    }
};

struct TabWindow {
    explicit TabWindow(const std::string& name,
                       std::vector<std::pair<unsigned, Rect>> shapes = {{1, Rect(0, 0, 10000, 10000)}})
        : layout(name)
    {
        top = layout.cell("TOP", shapes);
        layout.publish();
        w = quiet_window(top);
        drawing.shapes = shapes;
        w->drawing = &drawing;
    }

    // The lines of the Messages tab.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> lines;
        const QString text = probe(*w).MessageMemo->toPlainText();
        if (text.isEmpty())
            return lines;
        for (const QString& line : text.split('\n'))
            lines.push_back(line.toStdString());
        return lines;
    }

    platform::ScopedScriptedMessageBoxes boxes;
    TestLayout layout;
    CellView* top = nullptr;
    BoxDrawing drawing;
    std::unique_ptr<TLayoutForm> w;
};

inline std::string text_of(const QLabel* label)
{
    return label->text().toStdString();
}

inline std::string text_of(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

} // namespace TD::Lithoscan::test
