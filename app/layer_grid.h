#pragma once
// The project manager's layer grid: one row per layer of the selected
// layout file in the project (after a title row) with its key, name, two
// heights, colour and fill style. Names and heights are edited in the
// cells; a click on a colour or style cell opens the colour dialog or the
// style picker. Every change goes through the project model, which marks
// the project modified. The grid also imports and exports the file's
// layer list as a layer-assignment document.
//
// Cells are drawn by DrawGrid1DrawCell on a canvas (the grid paints each
// cell through an off-screen picture), so the drawing is testable on a
// bitmap. Row r >= 1 shows entry r - 1 of the list; the row count is set
// by the information view (entries + 2) and after an import (entries + 1).
#include <QTableWidget>
#include <functional>
#include <optional>
#include <string>

#include "platform/canvas_tools.h"

class TLayerDialog;

namespace TD::platform {
class TCanvas;
}

namespace TD::Lithoscan {

// Column 0's text: the layer number, "/" and the datatype, from the low and
// high 16 bits of the key.
std::string layer_index_text(std::uint32_t key);

class TLayerGrid : public QTableWidget {
public:
    explicit TLayerGrid(QWidget* owner = nullptr);
    ~TLayerGrid() override;

    // The file of the selected tree node (the node itself for a file, its
    // parent for a cell); none for the root or no selection.
    std::function<std::optional<std::string>()> SelectedFilePath;
    // Told the file and key of each layer whose colour or fill style
    // changed, so that the windows showing it draw it anew.
    std::function<void(const std::string& file, unsigned key)> LayerLookChanged;
    // The style picker, made once and kept (its last pick is where it
    // opens next). Made on first use when the program gave none.
    TLayerDialog* LayerDialog = nullptr;

    int RowCount() const { return rowCount(); }
    void SetRowCount(int rows);
    // Repaints every cell.
    void Invalidate();

    // Draws cell (column, row) into `rect` of `canvas`.
    void DrawGrid1DrawCell(int column, int row, const platform::TRect& rect, platform::TCanvas& canvas);
    // Whether the cell may become the current cell; a click on a colour or
    // style cell of a layer opens its dialog.
    bool DrawGrid1SelectCell(int column, int row);
    std::string DrawGrid1GetEditText(int column, int row);
    void DrawGrid1SetEditText(int column, int row, const std::string& text);
    // Each keystroke in a cell's editor: stored at once as the editor's end
    // would store it, except a height that is no number (yet), left to the
    // end to report.
    void DrawGrid1EditTyped(int column, int row, const std::string& text);
    void ImportLayersBtnClick();
    void ExportLayersBtnClick();

private:
    // The entry count of the selected file's list, 0 without one.
    std::size_t layer_count() const;
    void pick_colour(const std::string& path, std::size_t index);
    void pick_style(const std::string& path, std::size_t index);
    void look_changed(const std::string& path, unsigned key) const;

    bool own_dialog_ = false;
    // The colour dialog opens on the colour picked last, not the layer's.
    std::uint32_t last_colour_ = 0;
};

} // namespace TD::Lithoscan
