#pragma once
// A loaded file made in memory, settings of the test's own bound as the
// draw settings, and scripted message boxes, for tests of the draw entries.
// The file's path names no real file.
#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "model/gds_file.h"
#include "platform/message_box.h"
#include "project/project_params.h"
#include "render/cell_view_drawing.h"
#include "render/draw_settings.h"
#include "util/gui/bitmap.h"

namespace TD::Lithoscan::test {

class RenderFixture : public ::testing::Test {
protected:
    CellView* add_cell(const std::string& name)
    {
        auto view = std::make_unique<CellView>(name, &file);
        CellView* raw = view.get();
        file.add_cell(std::move(view));
        return raw;
    }

    // Gives the file these layers (key, colour 0x00BBGGRR) in the settings.
    FileParams& register_file(const std::vector<std::pair<unsigned, std::uint32_t>>& layers)
    {
        FileParams params(file.file_name);
        for (const auto& [key, colour] : layers)
            params.layers.emplace_back(key, "", colour, 0, 0.0, 0.0);
        project.files.push_back(params);
        return project.files.back();
    }

    std::vector<std::string> box_texts() const
    {
        std::vector<std::string> out;
        for (const auto& r : boxes.asked())
            out.push_back(r.text);
        return out;
    }

    GdsFile file{"/nonexistent/lithoscan-render-test.gds"};
    ProjectParams project{ProjectParams::current_version};
    ScopedDrawSettings settings{project_draw_settings(project)};
    platform::ScopedScriptedMessageBoxes boxes;
};

// The pixel word (0xffRRGGBB) of a bitmap.
inline QRgb pixel_at(const util::Bitmap& b, int x, int y) { return b->Image().pixel(x, y); }

inline bool all_white(const util::Bitmap& b)
{
    const QImage& image = b->Image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff)
                return false;
    return true;
}

} // namespace TD::Lithoscan::test
