/*
 * Builds and draws the information area beside the project tree. It holds a project panel
 * (temporary folder and notes) and a vertical splitter with a paint box above the layer grid.
 * ShowNodeInfo chooses the view by the node's depth: the root shows the project panel, a file is
 * drawn as text on the paint box's canvas and sizes the grid, and a cell gets its thumbnail and
 * counts. begin_panel clears the canvas and starts rows at 20 px, and each line written is
 * recorded in lines_ with its top and colour. While a file loads, ShowProgress rewrites two fixed
 * rows through text_at. A paint event redraws the selected node unless a draw is already under
 * way.
 */
#include "app/project_info.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/project_frame_guard.h"
#include "gds_ascii/file_kind.h"
#include "model/gds_file.h"
#include "platform/color.h"
#include "platform/exception.h"
#include "platform/gui/canvas.h"
#include "project/file_params.h"
#include "project/project_params.h"
#include "render/cell_view_drawing.h"
#include "render/draw_settings.h"
#include "util/clock.h"
#include "util/error_dialog.h"
#include "util/file_helpers.h"
#include "util/float_text.h"
#include "util/geometry.h"
#include "util/gui/cursor_swapper.h"
#include "util/rounding.h"

namespace TD::Lithoscan {

namespace {

// Navy draws the panel's frame, maroon the details of a loaded file, and red errors and warnings.
constexpr platform::TColor navy = platform::RGB(0, 0, 128);
constexpr platform::TColor maroon = platform::RGB(128, 0, 0);
constexpr platform::TColor red = platform::RGB(255, 0, 0);

std::string node_text(const QTreeWidgetItem* node)
{
    return node->text(0).toStdString();
}

// The file's last change as the system's short date and a time with seconds.
std::string file_date_text(const std::string& path)
{
    const QDateTime changed = QFileInfo(QString::fromStdString(path)).lastModified();
    const QLocale locale = QLocale::system();
    return (locale.toString(changed.date(), QLocale::ShortFormat) + " " + changed.time().toString("HH:mm:ss"))
        .toStdString();
}

} // namespace

// When both flags are set, binary wins.
std::string file_type_text(bool binary, bool ascii)
{
    return binary ? "gds" : ascii ? "gds ascii" : "other";
}

// Codes 1 and 2 have their own text; every other code gets the general warning.
std::string warning_text(unsigned code)
{
    switch (code) {
    case 1:
        return "Warning: gds file contains zero-length paths.";
    case 2:
        return "Warning: gds file contains invalid TEXT records.";
    default:
        return "Warning: gds file contains error(s)";
    }
}

std::string file_size_text(std::int64_t bytes)
{
    // Negative sizes show as 0, and the division truncates: 1536 bytes shows as 1 KB and 1023
    // bytes as 0 KB.
    return "File Size: " + std::to_string(static_cast<std::uint64_t>(bytes < 0 ? 0 : bytes) / 1024) + " KB";
}

std::string progress_text(double progress)
{
    // progress is a fraction, so 0.45 is written as 45. The trailing spaces cover the end of a
    // longer line written earlier in the same place.
    return "Loading: " + std::to_string(util::saturate_to_int(progress * 100)) + " %        ";
}

std::string time_left_text(double progress, double start_ms, std::int64_t now_ms)
{
    // Written this way so that NaN also counts as "evaluating". Up to 5 % progress the estimate
    // would be too rough.
    if (!(progress > 0.05))
        return "Time left: evaluating";
    // Elapsed ms × (1/progress − 1) / 1000. Example: 30000 ms elapsed at 0.25 gives 30000 × 3 ×
    // 0.001 = 90 sec.
    const double left = (static_cast<double>(now_ms) - start_ms) * (1.0 / progress - 1.0) * 0.001;
    return "Time left: " + std::to_string(util::saturate_to_int(left)) + " sec           ";
}

// Clock and Thumbnail are replaceable members. By default they are the program's clock and the
// cell's own thumbnail.
TProjectInfo::TProjectInfo(QWidget* owner) : QWidget(owner), Clock(util::clock), Thumbnail([](const CellView& cell) { return cell.thumbnail(); })
{
    // The thumbnails read the program's project through this lookup.
    bind_draw_settings(project_draw_settings(current_project));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    ProjectPanel = new QWidget(this);
    auto* project_layout = new QVBoxLayout(ProjectPanel);
    project_layout->setContentsMargins(0, 0, 0, 0);
    Panel4 = new QWidget(ProjectPanel);
    Panel4->setFixedHeight(100);
    auto* panel4_layout = new QVBoxLayout(Panel4);
    panel4_layout->addWidget(new QLabel("Temporary directory:", Panel4));
    auto* temp_row = new QHBoxLayout;
    TempDirEdit = new QLineEdit(Panel4);
    TempDirEdit->setEnabled(false);
    TempDirBtn = new QToolButton(Panel4);
    TempDirBtn->setText("...");
    temp_row->addWidget(TempDirEdit, 1);
    temp_row->addWidget(TempDirBtn);
    panel4_layout->addLayout(temp_row);
    panel4_layout->addWidget(new QLabel("Project Notes:", Panel4));
    project_layout->addWidget(Panel4);
    Memo1 = new QPlainTextEdit(ProjectPanel);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    project_layout->addWidget(Memo1, 1);
    layout->addWidget(ProjectPanel, 1);
    // The project panel shows only for the root. The splitter is the starting view.
    ProjectPanel->hide();

    Splitter2 = new QSplitter(Qt::Vertical, this);
    Splitter2->setHandleWidth(3);
    PaintBox1 = new platform::TPaintBox(Splitter2);
    PaintBox1->Color = platform::clBtnFace;
    PaintBox1->OnPaint = [this] { PaintBox1Paint(); };
    DrawGrid1 = new TLayerGrid(Splitter2);
    Splitter2->addWidget(PaintBox1);
    Splitter2->addWidget(DrawGrid1);
    // Paint box 300 px over grid 212 px.
    Splitter2->setSizes({300, 212});
    layout->addWidget(Splitter2, 1);
}

void TProjectInfo::PaintBox1Paint()
{
    // Showing the paint box inside a view runs this again: that view is
    // drawn already.
    if (!showing_)
        ShowNodeInfo(SelectedNode ? SelectedNode() : nullptr);
}

void TProjectInfo::set_parsing_log_visible(bool visible)
{
    // The button can be null; then the parsing log simply has no button.
    if (ParsingLogBtn)
        ParsingLogBtn->setVisible(visible);
}

void TProjectInfo::ShowNodeInfo(QTreeWidgetItem* node)
{
    util::CursorSwapper hourglass(platform::crHourGlass);
    // The Done guard resets showing_ on every way out, returns and exceptions included. Paint
    // events that arrive during the draw are ignored until then.
    showing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{showing_};
    // The log button is hidden first. Only a loaded file with a reader log shows it again.
    set_parsing_log_visible(false);
    if (!node)
        return;
    if (!node->parent())
        ShowProjectInfo();
    else if (!node->parent()->parent())
        ShowFileInfo(node);
    else if (!node->parent()->parent()->parent())
        ShowCellInfo(node);
}

void TProjectInfo::ShowProjectInfo()
{
    try {
        ProjectPanel->show();
        Splitter2->hide();
        Memo1->show();
        Memo1->setPlainText(QString::fromStdString(current_project.memo));
        TempDirEdit->setText(QString::fromStdString(current_project.temporary_dir));
        const QString folder = TempDirEdit->text();
        // A project without a temporary folder (an empty text) has nothing
        // to create: no box, and the project stays as it was.
        if (!folder.isEmpty() && !QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
            {
                util::CursorSwapper normal(platform::crDefault);
                util::ErrorDialog box;
                box.message = "Unable to create temporary directory: " + folder.toStdString() +
                              "\nWindows temporary directory will be used";
            }
            set_temporary_dir();
            TempDirEdit->setText(QString::fromStdString(current_project.temporary_dir));
        }
    } catch (...) {
        report_frame_error(__LINE__);
    }
}

void TProjectInfo::begin_panel()
{
    ProjectPanel->hide();
    Splitter2->show();
    PaintBox1->show();
    platform::TCanvas& canvas = *PaintBox1->Canvas();
    const int width = PaintBox1->Width();
    const int height = PaintBox1->Height();
    canvas.Brush = {platform::clBtnFace, platform::bsSolid, nullptr};
    canvas.FillRect({0, 0, width, height});
    canvas.Pen = {navy, 1, platform::psSolid, platform::pmCopy};
    // The frame sits 10 px inside the paint box, and text starts at 20 px, inside the frame.
    canvas.RoundRect(10, 10, width - 10, height - 10, 20, 20);
    canvas.Font.Color = platform::clBlack;
    // Text cells take the panel's colour, so a shorter progress line
    // written over a longer one covers it.
    canvas.BkMode = platform::OPAQUE;
    line_top_ = 20;
    lines_.clear();
}

void TProjectInfo::line(const std::string& text)
{
    platform::TCanvas& canvas = *PaintBox1->Canvas();
    // Each row is 20 px high and clipped 20 px from either side.
    canvas.TextRect({20, line_top_, PaintBox1->Width() - 20, line_top_ + 20}, 20, line_top_, text);
    // The row is recorded with the colour it was drawn in.
    lines_.push_back({line_top_, text, canvas.Font.Color});
    line_top_ += 20;
}

void TProjectInfo::ShowFileInfo(QTreeWidgetItem* node)
{
    const std::string path = node_text(node);
    begin_panel();
    platform::TCanvas& canvas = *PaintBox1->Canvas();
    line(path);
    const QFileInfo file_info(QString::fromStdString(path));
    // A missing path or a folder ends the pane after two rows. The grid is left as it was.
    if (!file_info.exists() || file_info.isDir()) {
        canvas.Font.Color = red;
        line(file_info.isDir() ? "This is a folder, not a file" : "File doesn't exist");
        PaintBox1->update();
        return;
    }
    const bool ascii = is_ascii_gds(path);
    const bool binary = is_binary_gds(path);
    const bool layout = ascii || binary;
    std::string layer_failure;
    if (layout) {
        // A file outside the project: the title row and one empty row.
        int rows = 2;
        try {
            // Only project files have layer rows. A failed lookup keeps two rows, and its text is
            // drawn as the pane's last line.
            if (has_file(path))
                rows = static_cast<int>(find_file_layers(path).size()) + 2;
        } catch (...) {
            layer_failure = "Error: " + platform::current_exception_text();
        }
        // One row per layer plus two: a file with 3 layers gets 5 rows.
        DrawGrid1->SetRowCount(rows);
        if (DrawGrid1->isHidden()) {
            // The grid comes back at its design height below the panel.
            DrawGrid1->show();
            // Half the splitter at most: a 300 px splitter gives the grid 150 px.
            const int grid_height = std::min(212, Splitter2->height() / 2);
            Splitter2->setSizes({Splitter2->height() - grid_height, grid_height});
        }
        if (DrawGrid1->currentRow() >= 0)
            DrawGrid1->setCurrentCell(DrawGrid1->currentRow(), 1);
        DrawGrid1->Invalidate();
    } else {
        DrawGrid1->hide();
    }
    line("File Type: " + file_type_text(binary, ascii));
    line("File Date: " + file_date_text(path));
    line(file_size_text(util::file_size(path)));
    // Path, type, date and size fill the rows at 20, 40, 60 and 80, and this blank row is 100. The
    // next line, at 120, is the first of the two rows ShowProgress rewrites while loading.
    line_top_ += 20;
    if (layout) {
        try {
            if (has_file(path)) {
                const FileParams& file = find_file_params(path);
                // Details appear only for a project file whose load has ended. During the load,
                // ShowProgress fills these rows.
                if (file.load_done()) {
                    canvas.Font.Color = maroon;
                    if (const GdsFile* gds = file.gds_file()) {
                        line("Library name: " + gds->library_name);
                        line("Version: " + std::to_string(static_cast<unsigned>(gds->version)));
                        line("Units: " + util::float_to_str(gds->db_in_user_units) + ", " +
                             util::float_to_str(gds->db_in_meters));
                        line("Load time: " + util::float_to_str(file.load_time()) + " sec");
                        if (!gds->warnings.empty()) {
                            canvas.Font.Color = red;
                            for (unsigned code : gds->warnings)
                                line(warning_text(code));
                        }
                        const std::string log = gds->log.str();
                        if (!log.empty()) {
                            if (SetLogText)
                                SetLogText(log);
                            set_parsing_log_visible(true);
                        }
                    }
                    if (!file.load_succeeded()) {
                        canvas.Font.Color = red;
                        line("Parsing failed!");
                    }
                }
            }
        } catch (...) {
            // What was drawn stays; the failure is the pane's last line, not a box.
            canvas.Font.Color = red;
            line("Error: " + platform::current_exception_text());
        }
    }
    if (!layer_failure.empty()) {
        canvas.Font.Color = red;
        line(layer_failure);
    }
    PaintBox1->update();
}

void TProjectInfo::ShowCellInfo(QTreeWidgetItem* node)
{
    try {
        // Cells have no layer grid. Errors here end in an error box, unlike the file pane.
        DrawGrid1->hide();
        begin_panel();
        platform::TCanvas& canvas = *PaintBox1->Canvas();
        const std::string name = node_text(node);
        const std::string path = node_text(node->parent());
        line(name);
        // The thumbnail is drawn from 40. A missing file or cell leaves only the name.
        line_top_ = 40;
        if (!has_file(path)) {
            PaintBox1->update();
            return;
        }
        GdsFile* gds = find_file_params(path).gds_file();
        CellView* view = gds ? gds->find_cell(name) : nullptr;
        if (!view) {
            PaintBox1->update();
            return;
        }
        const util::Bitmap picture = Thumbnail(*view);
        int picture_height = 0;
        if (picture.get()) {
            canvas.Draw(20, 40, *picture.get());
            picture_height = picture->Height();
        }
        // Text resumes 20 px below the picture: a 100 px thumbnail puts the counts from 160 on.
        line_top_ = 40 + picture_height + 20;
        const Cell& cell = view->cell;
        std::ostringstream box;
        box << cell.box();
        line("Bounding Box: " + box.str());
        line("Hierarchy depth: " + std::to_string(cell.depth()));
        line("TOP:");
        line("Number of layers: " + std::to_string(cell.layer_map.size()));
        // Both kinds of instance are counted together.
        line("Number of instances: " +
             std::to_string(cell.instances.size() + cell.transformed_instances.size()));
        line("Number of rectangles: " + std::to_string(cell.rect_count()));
        line("Number of polygons: " + std::to_string(cell.polygon_count()));
        line("FLATTENED:");
        // The set loading took once for the cell and the cells below it.
        line("Number of flattened layers: " + std::to_string(cell.flat_layers().size()));
        line("Number of flattened rectangles: " + std::to_string(cell.flat_rect_count()));
        line("Number of flattened polygons: " + std::to_string(cell.flat_polygon_count()));
    } catch (...) {
        report_frame_error(__LINE__);
    }
    PaintBox1->update();
}

void TProjectInfo::ShowProgress(const FileParams& file)
{
    // The file's load_time is passed as the start.
    ShowProgress(file.load_progress(), file.load_time());
}

void TProjectInfo::ShowProgress(double progress, double start_ms)
{
    // Rows 120 and 140 are drawn without begin_panel, over whatever the file pane wrote there.
    text_at(120, progress_text(progress));
    text_at(140, time_left_text(progress, start_ms, Clock()));
    PaintBox1->update();
}

void TProjectInfo::text_at(int top, const std::string& text)
{
    platform::TCanvas& canvas = *PaintBox1->Canvas();
    canvas.TextOut(20, top, text);
    // Any line recorded at the same top is replaced, so lines_ keeps one entry per row.
    std::erase_if(lines_, [top](const InfoLine& old) { return old.top == top; });
    lines_.push_back({top, text, canvas.Font.Color});
}

} // namespace TD::Lithoscan
