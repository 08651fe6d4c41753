/*
 * Shows a file's layer list as a six-column table, reading the project model afresh through
 * SelectedFilePath on every call instead of keeping a copy. Each cell is painted by CellDelegate,
 * which draws on an off-screen bitmap through DrawGrid1DrawCell. Mouse presses first pass
 * PressFilter, which asks DrawGrid1SelectCell; that call opens the colour or style dialog as a
 * side effect and blocks presses on cells that may not become current. Editing uses a line editor:
 * each keystroke goes through DrawGrid1EditTyped, and the editor's end goes through
 * DrawGrid1SetEditText. Both store a changed copy of the layer with replace_layer. Colour and
 * style changes are announced through LayerLookChanged.
 */
#include "app/layer_grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <fstream>

#include "app/layer_dialog.h"
#include "app/project_frame_guard.h"
#include "platform/color.h"
#include "platform/exception.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "platform/message_box.h"
#include "project/file_params.h"
#include "project/project_params.h"
#include "project/save_file.h"
#include "util/error_dialog.h"
#include "util/exception_message.h"
#include "util/float_parse.h"
#include "util/float_text.h"
#include "util/gui/pattern_bitmap.h"

namespace TD::Lithoscan {

namespace {

// The texts of the title row (row 0), one per column.
constexpr const char* titles[6] = {"index", "name", "z1 (\xC2\xB5m)", "z2 (\xC2\xB5m)", "color", "style"};
constexpr const char* layer_filter = "Lithoscan Layers(*.lslayers)|*.lslayers";

// The import and export dialogs: layer-assignment files only, the
// extension added to a name typed without one.
platform::FileDialogRequest layer_file_request(platform::FileDialogKind kind, const char* title)
{
    platform::FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.filter = layer_filter;
    request.default_ext = "lslayers";
    // Only the export dialog asks before overwriting an existing file.
    request.overwrite_prompt = kind == platform::FileDialogKind::save;
    return request;
}

bool editable_column(int column)
{
    // Columns 1 to 3 are the name and the two heights; they are the only cells with text editors.
    return column >= 1 && column <= 3;
}

// Paints each cell through the grid's own drawing handler on an off-screen
// picture, and routes the cell editor through its edit handlers.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(TLayerGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        platform::TBitmap picture;
        // The picture is the cell's size, and the handler draws at (0, 0). The result is then
        // placed at the cell's top-left corner.
        picture.SetSize(option.rect.width(), option.rect.height());
        platform::TCanvas& canvas = *picture.Canvas();
        canvas.Brush = {index.row() == 0 ? platform::clBtnFace : platform::clWindow, platform::bsSolid, nullptr};
        canvas.FillRect({0, 0, picture.Width(), picture.Height()});
        // Whatever ground row 0 got, the handler starts with a solid window-coloured brush.
        canvas.Brush = {platform::clWindow, platform::bsSolid, nullptr};
        grid_->DrawGrid1DrawCell(index.column(), index.row(), {0, 0, picture.Width(), picture.Height()}, canvas);
        canvas.EndPaint();
        painter->drawImage(option.rect.topLeft(), picture.Image());
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // Only the cells that may become current are edited.
        if (index.row() < 1 || !editable_column(index.column()) ||
            static_cast<std::size_t>(index.row()) > count())
            return nullptr;
        auto* editor = new QLineEdit(parent);
        // What is typed is a change at once, not when the editor closes:
        // closing the program with the cursor still in a cell must ask to
        // save it.
        TLayerGrid* grid = grid_;
        const int column = index.column();
        const int row = index.row();
        // textEdited fires only on the user's typing, not on setText in setEditorData, so opening
        // an editor stores nothing.
        QObject::connect(editor, &QLineEdit::textEdited, grid,
                         platform::guarded([grid, column, row](const QString& text) {
                             grid->DrawGrid1EditTyped(column, row, text.toStdString());
                         }));
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QLineEdit*>(editor)->setText(
            QString::fromStdString(grid_->DrawGrid1GetEditText(index.column(), index.row())));
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // Called when the editor closes; the grid stores the text itself and the item model is not
        // used.
        grid_->DrawGrid1SetEditText(index.column(), index.row(),
                                    static_cast<QLineEdit*>(editor)->text().toStdString());
        grid_->Invalidate();
    }

private:
    std::size_t count() const
    {
        const std::optional<std::string> path = grid_->SelectedFilePath ? grid_->SelectedFilePath() : std::nullopt;
        // A path without a file in the project counts as no layers.
        return path && has_file(*path) ? file_layer_count(*path) : 0;
    }

    TLayerGrid* grid_;
};

// Lets a press through to the table only for cells that may become current;
// presses on colour and style cells still run their dialogs.
class PressFilter : public QObject {
public:
    explicit PressFilter(TLayerGrid* grid) : QObject(grid), grid_(grid) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only presses and double-clicks are filtered; all other events pass.
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = grid_->indexAt(mouse->position().toPoint());
        if (!index.isValid())
            return false;
        if (event->type() == QEvent::MouseButtonDblClick)
            return !(index.row() >= 1 && editable_column(index.column()));
        // Returning true swallows the press. A colour or style cell's dialog has already run
        // inside DrawGrid1SelectCell.
        return !grid_->DrawGrid1SelectCell(index.column(), index.row());
    }

private:
    TLayerGrid* grid_;
};

} // namespace

std::string layer_index_text(std::uint32_t key)
{
    // For example, key 0x00020005 gives "5/2".
    return std::to_string(key & 0xFFFFu) + "/" + std::to_string(key >> 16);
}

TLayerGrid::TLayerGrid(QWidget* owner) : QTableWidget(owner)
{
    setColumnCount(6);
    // A title row and one empty row, until the information view sets the real count.
    setRowCount(2);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(16);
    verticalHeader()->setMinimumSectionSize(16);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int column = 0; column < 6; ++column)
        setColumnWidth(column, 55);
    // All six columns start 55 wide; then the name is widened to 155 and the heights to 60.
    setColumnWidth(1, 155);
    setColumnWidth(2, 60);
    setColumnWidth(3, 60);
    setShowGrid(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setToolTip("click to change");
    setItemDelegate(new CellDelegate(this));
    // Mouse events reach a table's viewport, not the table, so the filter is installed there.
    viewport()->installEventFilter(new PressFilter(this));
    setCurrentCell(1, 1);
    hide();
}

TLayerGrid::~TLayerGrid()
{
    // Only a picker made in pick_style is deleted; one given by the program stays with its owner.
    if (own_dialog_)
        delete LayerDialog;
}

void TLayerGrid::SetRowCount(int rows)
{
    setRowCount(rows);
    // Every row, including newly added ones, is kept at 16 pixels.
    for (int row = 0; row < rows; ++row)
        setRowHeight(row, 16);
}

void TLayerGrid::Invalidate()
{
    viewport()->update();
}

std::size_t TLayerGrid::layer_count() const
{
    const std::optional<std::string> path = SelectedFilePath ? SelectedFilePath() : std::nullopt;
    return path ? file_layer_count(*path) : 0;
}

void TLayerGrid::DrawGrid1DrawCell(int column, int row, const platform::TRect& rect, platform::TCanvas& canvas)
{
    // Columns outside 0 to 5 draw nothing.
    if (column < 0 || column > 5)
        return;
    try {
        if (row == 0) {
            canvas.TextRect(rect, rect.Left + 4, rect.Top, titles[column]);
            return;
        }
        const std::optional<std::string> path = SelectedFilePath ? SelectedFilePath() : std::nullopt;
        if (!path || !has_file(*path))
            return;
        const LayerList& layers = find_file_layers(*path);
        // Rows past the list, such as the trailing empty row, keep only the ground the delegate
        // laid.
        if (row < 1 || static_cast<std::size_t>(row) > layers.size())
            return;
        const LayerParams& layer = layers[static_cast<std::size_t>(row - 1)];
        switch (column) {
        case 0:
            canvas.TextRect(rect, rect.Left + 10, rect.Top, layer_index_text(layer.key));
            break;
        case 1:
            canvas.TextRect(rect, rect.Left, rect.Top, layer.name);
            break;
        case 2:
        case 3:
            canvas.TextRect(rect, rect.Left + 10, rect.Top, util::float_to_str(column == 2 ? layer.z0 : layer.z1));
            break;
        case 4: {
            const int cx = (rect.Left + rect.Right) / 2;
            // A 12 by 8 swatch centred in the cell. For example, a rect of 0..55 by 0..16 gives
            // centre (27, 8) and a swatch from (21, 4) to (33, 12).
            const int cy = (rect.Top + rect.Bottom) / 2;
            canvas.Brush = {layer.colour, platform::bsSolid, nullptr};
            canvas.Pen.Color = layer.colour;
            canvas.Pen.Style = platform::psSolid;
            canvas.Rectangle(cx - 6, cy - 4, cx + 6, cy + 4);
            break;
        }
        case 5: {
            // The pattern lives only in this local. The brush's pointer to it is cleared below, or
            // at 659 if drawing throws, before the local goes.
            util::Bitmap pattern = load_pattern_bitmap(layer.style);
            canvas.Brush = {platform::clWhite, platform::bsSolid, pattern.get()};
            canvas.Pen.Color = layer.colour;
            canvas.Pen.Style = platform::psSolid;
            canvas.Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom);
            canvas.Brush = {platform::clWhite, platform::bsSolid, nullptr};
            canvas.TextOut(rect.Left, rect.Top, std::to_string(layer.style));
            // The pattern is released with `pattern`; the brush no longer
            // points at it.
            break;
        }
        }
    } catch (...) {
        canvas.Brush.Bitmap = nullptr;
        report_frame_error_text("Can't draw grids. ");
    }
}

bool TLayerGrid::DrawGrid1SelectCell(int column, int row)
{
    try {
        const std::optional<std::string> path = SelectedFilePath ? SelectedFilePath() : std::nullopt;
        const std::size_t count = path ? file_layer_count(*path) : 0;
        // A layer row is 1 to the entry count. The title row and rows past the list are not layer
        // rows.
        const bool layer_row = row >= 1 && static_cast<std::size_t>(row) <= count;
        if (layer_row && column == 4)
            pick_colour(*path, static_cast<std::size_t>(row - 1));
        else if (layer_row && column == 5)
            pick_style(*path, static_cast<std::size_t>(row - 1));
        // Colour and style cells return false even after their dialog, so they never become
        // current.
        return layer_row && editable_column(column);
    } catch (...) {
        report_frame_error(__LINE__);
        return false;
    }
}

void TLayerGrid::pick_colour(const std::string& path, std::size_t index)
{
    const std::optional<platform::TColor> colour = platform::color_dialog(last_colour_);
    // An empty result means the dialog was cancelled; nothing changes, and the last colour is
    // kept.
    if (!colour)
        return;
    last_colour_ = *colour;
    // The layer is copied, changed and handed back whole; the grid never writes into the list
    // directly.
    LayerParams layer = layer_at(path, index);
    layer.colour = *colour;
    replace_layer(path, layer, index);
    Invalidate();
    look_changed(path, layer.key);
}

void TLayerGrid::pick_style(const std::string& path, std::size_t index)
{
    if (!LayerDialog) {
        // Made without an owner and marked as the grid's own, so the destructor deletes it.
        LayerDialog = new TLayerDialog(nullptr);
        own_dialog_ = true;
    }
    // Only OK stores a style. The picker keeps selected_style, so it reopens on the last pick.
    if (LayerDialog->ShowModal() != platform::mrOk)
        return;
    LayerParams layer = layer_at(path, index);
    layer.style = static_cast<std::uint32_t>(LayerDialog->selected_style);
    replace_layer(path, layer, index);
    Invalidate();
    look_changed(path, layer.key);
}

void TLayerGrid::look_changed(const std::string& path, unsigned key) const
{
    if (LayerLookChanged)
        LayerLookChanged(path, key);
}

std::string TLayerGrid::DrawGrid1GetEditText(int column, int row)
{
    try {
        // Column 1 gives the name; columns 2 and 3 give z0 and z1 as text.
        if (row < 1 || !editable_column(column))
            return {};
        const std::optional<std::string> path = SelectedFilePath ? SelectedFilePath() : std::nullopt;
        if (!path || static_cast<std::size_t>(row) > file_layer_count(*path))
            return {};
        const LayerParams& layer = layer_at(*path, static_cast<std::size_t>(row - 1));
        if (column == 1)
            return layer.name;
        return util::float_to_str(column == 2 ? layer.z0 : layer.z1);
    } catch (...) {
        report_frame_error(__LINE__);
        return {};
    }
}

void TLayerGrid::DrawGrid1SetEditText(int column, int row, const std::string& text)
{
    // Empty text is ignored, so clearing a cell leaves its value as it was.
    if (row < 1 || !editable_column(column) || text.empty())
        return;
    try {
        const std::optional<std::string> path = SelectedFilePath ? SelectedFilePath() : std::nullopt;
        if (!path || static_cast<std::size_t>(row) > file_layer_count(*path))
            return;
        const std::size_t index = static_cast<std::size_t>(row - 1);
        LayerParams layer = layer_at(*path, index);
        if (column == 1) {
            // An unchanged name does not reach the model, so it does not mark the project
            // modified.
            if (text != layer.name) {
                layer.name = text;
                replace_layer(*path, layer, index);
            }
            return;
        }
        double value = 0.0;
        try {
            // Text that is not a number throws platform::Exception, caught below.
            value = static_cast<double>(util::str_to_float(text));
        } catch (const platform::Exception& error) {
            // The conversion's own message, naming the text; nothing stored.
            platform::ShowMessage(error.what());
            return;
        }
        // A reference into the local copy, pointing at z0 for column 2 and z1 for column 3.
        double& height = column == 2 ? layer.z0 : layer.z1;
        // The values are compared exactly: typing "1.0" over 1 stores nothing.
        if (value != height) {
            height = value;
            replace_layer(*path, layer, index);
        }
    } catch (...) {
        report_frame_error(__LINE__);
    }
}

void TLayerGrid::DrawGrid1EditTyped(int column, int row, const std::string& text)
{
    // A height half typed ("1e") is no number yet: it is stored once it is
    // one, and the editor's end reports text that never became one.
    if (column != 1 && !util::try_str_to_float(text))
        return;
    DrawGrid1SetEditText(column, row, text);
}

void TLayerGrid::ImportLayersBtnClick()
{
    const std::optional<std::string> path = SelectedFilePath ? SelectedFilePath() : std::nullopt;
    if (!path || !has_file(*path))
        return;
    const platform::FileDialogResult chosen =
        platform::open_dialog(layer_file_request(platform::FileDialogKind::open, "Import Layer Assignments"));
    if (!chosen.ok())
        return;
    const std::string& name = chosen.file_name();
    // If the file cannot be opened, the message is shown and the layer list is left untouched.
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        platform::ShowMessage("Failed to open file: " + name);
        return;
    }
    try {
        FileParams& file = find_file_params(*path);
        // A copy of the list before the import, kept to compare colours and styles afterwards.
        const LayerList before = file.layers;
        if (!file.import_layers(in))
            return;
        // The lists are synced only when the file's load has finished and succeeded.
        if (file.load_done() && file.load_succeeded())
            file.sync_layers();
        // One row per entry plus the title row.
        SetRowCount(static_cast<int>(file.layers.size()) + 1);
        Invalidate();
        // Unlike edits in the cells, which go through replace_layer, the import marks the project
        // modified here.
        current_project.modified = true;
        for (const LayerParams& layer : file.layers) {
            const auto was = std::find_if(before.begin(), before.end(),
                                          [&](const LayerParams& old) { return old.key == layer.key; });
            // Layers with a key that is new, or whose colour or style differs from the earlier
            // entry with that key, are announced.
            if (was == before.end() || was->colour != layer.colour || was->style != layer.style)
                look_changed(*path, layer.key);
        }
    } catch (...) {
        // A damaged document ("invalid layer file") changes nothing; it is
        // reported here rather than left to reach the event loop.
        platform::show_exception_box();
    }
}

void TLayerGrid::ExportLayersBtnClick()
{
    const std::optional<std::string> path = SelectedFilePath ? SelectedFilePath() : std::nullopt;
    if (!path || !has_file(*path))
        return;
    const platform::FileDialogResult chosen =
        platform::save_dialog(layer_file_request(platform::FileDialogKind::save, "Export Layer Assignments"));
    if (!chosen.ok())
        return;
    const std::string& name = chosen.file_name();
    try {
        // SaveFailure is the error this call throws when it cannot create the file.
        save_layer_document(name, find_file_layers(*path));
    } catch (const SaveFailure&) {
        // Nothing was written over an earlier file of that name.
        platform::ShowMessage("Failed to create file: " + name);
    } catch (...) {
        platform::show_exception_box();
    }
}

} // namespace TD::Lithoscan
