// lsscene main|layout|open|compare PROJECT.lsproject CELL [CELL2] -- LAYOUT...
//
// Writes a project of the layout files, starts the viewer on it as
// `lithoscan PROJECT` does, loads every file and stages one scene for a
// picture of the documentation (scripts/docs-pictures):
//   main     the main window on the project manager, CELL selected;
//   layout   a layout window on CELL;
//   open     a layout window on CELL as a double-click on it opens it, at
//            the window's own size;
//   compare  a compare window on CELL and CELL2, its Compare tab shown.
// Cells are looked up among the top cells of the files, in file order.
// The staged window stands at the top left of the screen; the others are
// moved off it. The program runs until it is closed.
#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/program.h"
#include "app/project_frame.h"
#include "layout_window/layout_form.h"
#include "platform/file_size_signal.h"
#include "project/project_params.h"
#include "project/save_file.h"

using namespace TD::Lithoscan;

namespace {

struct Scene {
    std::string kind, project, cell1, cell2;
    std::vector<std::string> layouts;
};

QTreeWidgetItem* cell_named(QTreeWidgetItem* root, const std::string& text)
{
    for (int f = 0; root && f < root->childCount(); ++f) {
        QTreeWidgetItem* file = root->child(f);
        for (int i = 0; i < file->childCount(); ++i)
            if (file->child(i)->text(0).toStdString() == text)
                return file->child(i);
    }
    return nullptr;
}

void fail(const std::string& why)
{
    std::fprintf(stderr, "lsscene: %s\n", why.c_str());
    QApplication::exit(1);
}

// Runs once the file has loaded and its cells are listed.
void stage(TMainForm& form, const Scene& scene)
{
    TProjectFrame& frame = *form.ProjectFrame1;
    QTreeWidgetItem* cell1 = cell_named(frame.Root(), scene.cell1);
    QTreeWidgetItem* cell2 = cell_named(frame.Root(), scene.cell2);
    if (!cell1 || (scene.kind == "compare" && !cell2))
        return fail("no such cell among the files' top cells");
    frame.TreeView1->expandAll();
    frame.TreeView1->clearSelection();
    cell1->setSelected(true);
    if (scene.kind == "main") {
        form.setGeometry(0, 0, 1100, 760);
        // Room for the files' full paths in the tree.
        frame.Splitter1->setSizes({540, 560});
        return;
    }
    if (scene.kind == "compare") {
        cell2->setSelected(true);
        frame.CompareCells();
    } else if (scene.kind == "open") {
        frame.TreeView1->setCurrentItem(cell1);
        frame.TreeView1DblClick();
    } else {
        frame.ExecuteBtnClick();
    }
    const std::vector<QWidget*> windows = frame.LayoutWindows();
    auto* window = windows.empty() ? nullptr : dynamic_cast<TLayoutForm*>(windows.back());
    if (!window)
        return fail("no layout window opened");
    if (scene.kind == "open") {
        window->move(0, 0);
        window->raise();
        return;
    }
    window->setGeometry(0, 0, 1100, 820);
    window->raise();
    // The first view follows the new size by itself; the scene's steps wait
    // until the window has drawn it.
    QTimer::singleShot(300, window, [window, kind = scene.kind] {
        if (kind == "compare") {
            window->ShowComparePage();
            return;
        }
        // Every level of the hierarchy, in a corner of the macro where the
        // memory array meets its periphery: a drag of the zoom rectangle.
        window->FlatAllBtnClick();
        const TLayoutForm::Rect box = window->CellBox();
        const TLayoutForm::Point a = window->view.to_pixel(TLayoutForm::Point(box.x0, box.y1));
        const TLayoutForm::Point b = window->view.to_pixel(TLayoutForm::Point(box.x1, box.y0));
        const auto at = [&](double fx, double fy) {
            return TLayoutForm::Point(a.x + static_cast<int>((b.x - a.x) * fx), a.y + static_cast<int>((b.y - a.y) * fy));
        };
        const TLayoutForm::Point from = at(0.19, 0.87), to = at(0.235, 0.895);
        window->LayoutBoxMouseDown(TD::platform::mbLeft, 0, from.x, from.y);
        window->LayoutBoxMouseMove(0, to.x, to.y);
        window->LayoutBoxMouseUp(TD::platform::mbLeft, 0, to.x, to.y);
    });
}

} // namespace

int main(int argc, char** argv)
{
    TD::platform::ignore_file_size_signal();
    Scene scene;
    int i = 1;
    std::vector<std::string> cells;
    for (; i < argc && std::string(argv[i]) != "--"; ++i)
        cells.emplace_back(argv[i]);
    for (++i; i < argc; ++i)
        scene.layouts.push_back(std::filesystem::absolute(argv[i]).lexically_normal().string());
    if (cells.size() < 3 || scene.layouts.empty()) {
        std::fprintf(stderr, "usage: lsscene main|layout|open|compare PROJECT.lsproject CELL [CELL2] -- LAYOUT...\n");
        return 2;
    }
    scene.kind = cells[0];
    scene.project = cells[1];
    scene.cell1 = cells[2];
    scene.cell2 = cells.size() > 3 ? cells[3] : "";
    if (scene.kind != "main" && scene.kind != "layout" && scene.kind != "open" && scene.kind != "compare") {
        std::fprintf(stderr, "lsscene: unknown scene %s\n", scene.kind.c_str());
        return 2;
    }
    ProjectParams project(ProjectParams::current_version);
    project.memo = "An SRAM macro and a standard-cell library.\\nDouble-click a file to load it, a cell to open it.\\n";
    for (const std::string& layout : scene.layouts)
        project.files.emplace_back(layout);
    try {
        save_project(scene.project, project);
    } catch (const SaveFailure& failure) {
        std::fprintf(stderr, "lsscene: %s\n", failure.what());
        return 1;
    }

    std::string project_path = scene.project;
    char* viewer_argv[] = {argv[0], project_path.data(), nullptr};
    return run_program(2, viewer_argv, [&scene](TMainForm& form) {
        TProjectFrame& frame = *form.ProjectFrame1;
        if (!frame.Root() || frame.Root()->childCount() != static_cast<int>(scene.layouts.size()))
            return fail("the project did not open");
        // Off the screen from the start: only the staged window ever shows,
        // so a capture before it appears is blank, never the main window.
        if (scene.kind != "main")
            form.move(4000, 0);
        // What a double click on each file does: load it.
        for (int f = 0; f < frame.Root()->childCount(); ++f) {
            frame.TreeView1->clearSelection();
            frame.Root()->child(f)->setSelected(true);
            frame.ExecuteBtnClick();
        }
        auto* poll = new QTimer(&form);
        QObject::connect(poll, &QTimer::timeout, &form, [&form, &scene, poll] {
            for (const std::string& layout : scene.layouts)
                if (!find_file_params(layout).load_done())
                    return;
            poll->stop();
            for (const std::string& layout : scene.layouts)
                if (!find_file_params(layout).load_succeeded())
                    return fail("a layout did not load: " + layout);
            form.ProjectFrame1->Timer1Timer();
            stage(form, scene);
        });
        poll->start(100);
    });
}
