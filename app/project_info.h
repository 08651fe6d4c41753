#pragma once
// The project manager's information area, beside the project tree: for the
// project its notes and temporary folder, for a file a panel with its path,
// type, date and size and, once loaded, its library data, warnings and load
// result with the layer grid below, for a cell its thumbnail, box and
// counts. While a selected layout file loads, two progress lines show the
// percentage read and the time left.
//
// The panel is drawn into the paint box's backing picture by the Show*
// members; the paint box's own paint event only blits it, and its OnPaint
// (show, resize, Invalidate) builds the view again from the selected node.
// The texts of the lines come from plain functions below, which know no
// widget.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/layer_grid.h"
#include "platform/color.h"
#include "platform/gui/paint_box.h"
#include "util/gui/bitmap.h"

class QTreeWidgetItem;

namespace TD::Lithoscan {

class CellView;
class FileParams;

// "gds" for a binary layout, "gds ascii" for an ASCII one, "other" else.
std::string file_type_text(bool binary, bool ascii);
// The line of one warning code of a loaded file.
std::string warning_text(unsigned code);
// "File Size: " and the size in whole KB (rounded down).
std::string file_size_text(std::int64_t bytes);
// The first progress line: "Loading: " and the percentage read, truncated,
// then blanks that cover the rest of a longer earlier text.
std::string progress_text(double progress);
// The second progress line: the time left, estimated from the milliseconds
// since the load began, once more than 5 % is read; "evaluating" before.
std::string time_left_text(double progress, double start_ms, std::int64_t now_ms);

class TProjectInfo : public QWidget {
public:
    explicit TProjectInfo(QWidget* owner = nullptr);

    // The project view.
    QWidget* ProjectPanel;
    QWidget* Panel4;
    QLineEdit* TempDirEdit;
    QToolButton* TempDirBtn;
    QPlainTextEdit* Memo1;
    // The information panel and the layer grid below it.
    QSplitter* Splitter2;
    platform::TPaintBox* PaintBox1;
    TLayerGrid* DrawGrid1;
    // The tool bar's button that opens the log window; shown while a loaded
    // file with a log is displayed. Belongs to the frame; may stay null.
    QWidget* ParsingLogBtn = nullptr;

    // The node whose information is shown on a repaint (the tree's selected
    // node); null: none.
    std::function<QTreeWidgetItem*()> SelectedNode;
    // Receives the loaded file's reader log (the log window's memo).
    std::function<void(const std::string&)> SetLogText;
    // The millisecond clock of the progress lines (the program's clock).
    std::function<std::int64_t()> Clock;
    // A cell's thumbnail (100 x 100).
    std::function<util::Bitmap(const CellView&)> Thumbnail;

    // The three views, by the node's place in the tree: the root is the
    // project, its children files, their children cells.
    void ShowNodeInfo(QTreeWidgetItem* node);
    void ShowProjectInfo();
    void ShowFileInfo(QTreeWidgetItem* node);
    void ShowCellInfo(QTreeWidgetItem* node);
    // The progress lines for a file whose loader runs (the frame's timer):
    // its progress fraction and the clock value at which its load began.
    void ShowProgress(const FileParams& file);
    void ShowProgress(double progress, double start_ms);

    // What the panel shows now, line by line: each text with the top of its
    // line box and its colour (progress lines replace the lines they cover).
    struct InfoLine {
        int top = 0;
        std::string text;
        platform::TColor colour = 0;
        friend bool operator==(const InfoLine&, const InfoLine&) = default;
    };
    const std::vector<InfoLine>& Lines() const { return lines_; }

    // The paint box's drawing handler: the selected node's view again.
    void PaintBox1Paint();

private:
    // Fills the panel and draws its frame; the first line's top is 20.
    void begin_panel();
    void line(const std::string& text);
    // Writes one text at (20, top) over what was there.
    void text_at(int top, const std::string& text);
    void set_parsing_log_visible(bool visible);

    int line_top_ = 20;
    bool showing_ = false;
    std::vector<InfoLine> lines_;
};

} // namespace TD::Lithoscan
