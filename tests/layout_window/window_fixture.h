#pragma once
// Layout windows on small layouts the tests build in memory: a file (listed
// in the current project under a path of its own, so the layer names and
// drawing settings are found) with cells of rectangles on chosen layers.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "layout_window/layout_form.h"
#include "model/cellview.h"
#include "model/gds_file.h"
#include "platform/exception.h"
#include "project/project_params.h"
#include "render/render_picture.h"
#include "tests/layout_window/layout_form_probe.h"

namespace TD::Lithoscan::test {

class TestLayout {
public:
    explicit TestLayout(const std::string& name)
        : file(std::make_unique<GdsFile>("/layout-window-tests/" + name + ".gds"))
    {
        file->set_units(0.001, 1e-9);
    }
    ~TestLayout()
    {
        remove_file(file->file_name);
    }

    // A new cell with one rectangle per (key, rect).
    CellView* cell(const std::string& name, const std::vector<std::pair<unsigned, Rect>>& shapes)
    {
        auto view = std::make_unique<CellView>(name, file.get());
        for (const auto& [key, r] : shapes)
            view->cell.add_rect(r, key);
        file->add_cell(std::move(view));
        return file->find_cell(name);
    }

    // Lists the file in the current project with its layers (call after
    // the cells are made).
    void publish() { add_to_project(*file); }

    std::unique_ptr<GdsFile> file;
};

// A window that is not shown; its timers are stopped so that only the test
// drives the ticks.
inline std::unique_ptr<TLayoutForm> quiet_window(CellView* cell1, CellView* cell2 = nullptr)
{
    auto w = std::make_unique<TLayoutForm>(nullptr, cell1, cell2);
    probe(*w).DrawTimer.SetEnabled(false);
    probe(*w).BlinkTimer.SetEnabled(false);
    return w;
}

// The picture on the window's view (the backing image), pixel (x, y) as a
// colour without its high byte.
inline platform::TColor shown(TLayoutForm& w, int x, int y)
{
    probe(w).LayoutBox->Canvas()->EndPaint();
    return probe(w).LayoutBox->Canvas()->Pixel(x, y) & 0xFFFFFF;
}

// A copy of the whole picture on the view, with text drawing finished.
inline QImage picture_of(TLayoutForm& w)
{
    probe(w).LayoutBox->Canvas()->EndPaint();
    return probe(w).LayoutBox->Backing().Image().copy();
}

} // namespace TD::Lithoscan::test
