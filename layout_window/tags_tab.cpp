// The Tags tab: named positions of cell 1 kept in the project's settings
// of the cell, listed and edited in a grid, added from typed coordinates or
// at the pressed point, gone to, deleted, measured against each other, and
// drawn over the layout.
#include "layout_window/tags_tab.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "layout_window/tab_widgets.h"
#include "layout_window/tag_rules.h"
#include "platform/gui/application.h"
#include "platform/gui/canvas.h"
#include "project/project_params.h"
#include "util/int_text.h"

namespace TD::Lithoscan {

using namespace tab_widgets;

namespace {

// The grid's cell editor: every keystroke is stored at once
// (TagGridSetEditText); the grid itself is rebuilt only when it loses the
// focus.
class TagCellEditor : public QStyledItemDelegate {
public:
    // Keeps the tab so that each editor it creates can pass keystrokes straight to
    // TagGridSetEditText.
    TagCellEditor(TagsTab* tab, QObject* parent) : QStyledItemDelegate(parent), tab_(tab) {}

    // The column and row are captured when the editor opens. textEdited fires only for the user's
    // typing, so filling the editor from the model stores nothing.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        const int column = index.column();
        const int row = index.row();
        TagsTab* tab = tab_;
        QObject::connect(editor, &QLineEdit::textEdited, editor,
                         platform::guarded([tab, column, row](const QString& text) {
                             tab->TagGridSetEditText(column, row, text.toStdString());
                         }));
        return editor;
    }

private:
    TagsTab* tab_;
};

// Only enabled, so neither selectable nor editable; used for the header row and the index column.
QTableWidgetItem* fixed_item(const std::string& text)
{
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// Used for the name, X and Y cells, which the user can select and type into.
QTableWidgetItem* editable_item(const std::string& text)
{
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    return item;
}

// True when widget is area or lies inside it; a null widget counts as outside.
bool within(const QWidget* widget, const QWidget* area)
{
    return widget && (widget == area || area->isAncestorOf(widget));
}

} // namespace

// Lays out one row: the grid, the position edits with Add Tag, the display group and the
// measurements group. Every handler is connected with events_ as its context, so the connections
// end with that object.
TagsTab::TagsTab(WindowFace& face, QWidget* page) : window(face)
{
    auto* row = new QHBoxLayout(page);
    TagGrid = new QTableWidget(page);
    TagGrid->verticalHeader()->hide();
    TagGrid->horizontalHeader()->hide();
    TagGrid->verticalHeader()->setDefaultSectionSize(16);
    TagGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    TagGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    TagGrid->setItemDelegate(new TagCellEditor(this, TagGrid));
    row->addWidget(TagGrid, 1);

    auto* right = new QVBoxLayout;
    auto* position = new QGridLayout;
    position->addWidget(new QLabel("X:", page), 0, 0);
    XTagEdit = new QLineEdit(page);
    position->addWidget(XTagEdit, 0, 1);
    position->addWidget(new QLabel("Y:", page), 1, 0);
    YTagEdit = new QLineEdit(page);
    position->addWidget(YTagEdit, 1, 1);
    position->addWidget(new QLabel("Name:", page), 2, 0);
    NameEdit = new QLineEdit(page);
    position->addWidget(NameEdit, 2, 1);
    right->addLayout(position);
    AddTagBtn = push_button(page, right, "Add Tag");
    // Add Tag is the default button, and Return in any of the three edits below clicks it as well.
    AddTagBtn->setDefault(true);
    right->addStretch(1);
    row->addLayout(right);

    auto* display = new QGroupBox("Tag display", page);
    auto* buttons = new QVBoxLayout(display);
    TagStrRB = radio(display, buttons, "Show tag names", nullptr, true);
    TagNumRB = radio(display, buttons, "Show tag numbers");
    TagCoordRB = radio(display, buttons, "Show tag coordinates");
    TagDontRB = radio(display, buttons, "Don't show tags");
    buttons->addStretch(1);
    row->addWidget(display);

    auto* measure = new QGroupBox("Measurements", page);
    auto* measure_column = new QVBoxLayout(measure);
    ComboBox1 = new QComboBox(measure);
    ComboBox2 = new QComboBox(measure);
    measure_column->addWidget(ComboBox1);
    measure_column->addWidget(ComboBox2);
    dXText = new QLabel(measure);
    dYText = new QLabel(measure);
    DiagonalText = new QLabel(measure);
    AngleText = new QLabel(measure);
    for (QLabel* l : {dXText, dYText, DiagonalText, AngleText})
        measure_column->addWidget(l);
    measure_column->addStretch(1);
    row->addWidget(measure);

    TagsMenu = new QMenu(TagGrid);
    Gotoselectedtag1 = TagsMenu->addAction("Go to selected tag");
    Deleteselectedtag1 = TagsMenu->addAction("Delete selected tag");
    Deletealltags1 = TagsMenu->addAction("Delete all tags");
    TagGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(TagGrid, &QWidget::customContextMenuRequested, &events_,
            [this](const QPoint& at) { TagsMenu->popup(TagGrid->viewport()->mapToGlobal(at)); });

    on_click(AddTagBtn, &events_, [this] { AddTagBtnClick(); });
    for (QLineEdit* e : {XTagEdit, YTagEdit, NameEdit})
        QObject::connect(e, &QLineEdit::returnPressed, AddTagBtn, &QPushButton::click);
    for (QRadioButton* b : {TagStrRB, TagNumRB, TagCoordRB, TagDontRB})
        on_click(b, &events_, [this] { TagRBClick(); });
    QObject::connect(Gotoselectedtag1, &QAction::triggered, &events_, platform::guarded([this] { Gotoselectedtag1Click(); }));
    QObject::connect(Deleteselectedtag1, &QAction::triggered, &events_, platform::guarded([this] { Deleteselectedtag1Click(); }));
    QObject::connect(Deletealltags1, &QAction::triggered, &events_, platform::guarded([this] { Deletealltags1Click(); }));
    // Both lists share one handler, because the distance always depends on both choices.
    for (QComboBox* c : {ComboBox1, ComboBox2})
        QObject::connect(c, &QComboBox::currentIndexChanged, &events_, platform::guarded([this] { ComboBox1Change(); }));
    // The index column and the header row cannot hold the current cell.
    QObject::connect(TagGrid, &QTableWidget::currentCellChanged, &events_,
            [this](int to_row, int to_column, int from_row, int from_column) {
                // When the new cell is in the header row or the index column but the old one was
                // allowed, the grid goes back to the old cell with its signals blocked, so this
                // handler does not run again. Example: from (row 1, column 1), a click on (0, 2)
                // returns to (1, 1).
                if (!TagGridSelectCell(to_column, to_row) && TagGridSelectCell(from_column, from_row)) {
                    const QSignalBlocker quiet(TagGrid);
                    TagGrid->setCurrentCell(from_row, from_column);
                }
            });
    // The editor lives inside the grid, so moving between cells does not count as leaving; focus
    // going elsewhere rebuilds the grid from the stored tags.
    QObject::connect(qApp, &QApplication::focusChanged, &events_, platform::guarded([this](QWidget* old, QWidget* now) {
        if (within(old, TagGrid) && !within(now, TagGrid))
            TagGridExit();
    }));

    // The grid: a header row over one empty row until tags are listed.
    TagGrid->setRowCount(2);
    TagGrid->setColumnCount(4);
    const int tag_widths[] = {40, 150, 80, 80};
    const char* tag_heads[] = {"index", "name", "X", "Y"};
    for (int c = 0; c < 4; ++c) {
        TagGrid->setColumnWidth(c, tag_widths[c]);
        TagGrid->setItem(0, c, new QTableWidgetItem(tag_heads[c]));
    }
    // Starts on the first cell that TagGridSelectCell allows.
    TagGrid->setCurrentCell(1, 1);
}

// Reading tags needs cell 1 and its file known to the project; the grid, the distances and the
// drawing all check this first.
bool TagsTab::TagsReadable() const
{
    const CellView* cell1 = window.Cell1();
    return cell1 && has_file(cell1->file_name());
}

// Only fills the X and Y edits; the tag is added when Add Tag is clicked.
void TagsTab::PressedAt(const Point& layout_point)
{
    XTagEdit->setText(QString::fromStdString(util::int_to_text(layout_point.x)));
    YTagEdit->setText(QString::fromStdString(util::int_to_text(layout_point.y)));
}

// Tags are drawn unless "Don't show tags" is selected, and DrawOverlay reads this same flag.
void TagsTab::AddToRequest(RenderRequest& request) const
{
    request.tags = !TagDontRB->isChecked();
}

void TagsTab::DrawOverlay(platform::TCanvas* canvas, const RenderRequest& request)
{
    if (request.tags)
        DrawTags(canvas);
}

std::vector<CellParams::Tag>& TagsTab::CellTags()
{
    return window.CellSettings().tags;
}

// Names is the fallback, so "Show tag names" and "Don't show tags" both give the name.
std::string TagsTab::TagLabel(std::size_t index, const CellParams::Tag& tag) const
{
    TagDisplay display = TagDisplay::Names;
    if (TagNumRB->isChecked())
        display = TagDisplay::Numbers;
    else if (TagCoordRB->isChecked())
        display = TagDisplay::Coordinates;
    return tag_label(display, index, tag.name, tag.position);
}

// Rebuilds the two lists and the grid from the stored tags. Signals stay blocked while this runs,
// so neither ComboBox1Change nor the grid handlers fire partway through.
void TagsTab::FillTagGrid()
{
    {
        const QSignalBlocker quiet1(ComboBox1);
        const QSignalBlocker quiet2(ComboBox2);
        ComboBox1->clear();
        ComboBox2->clear();
    }
    // A window without a cell, or whose file has left the project, lists
    // no tags; changing them reports the missing file.
    static const std::vector<CellParams::Tag> none;
    const std::vector<CellParams::Tag>& tags = TagsReadable() ? CellTags() : none;

    const QSignalBlocker quiet(TagGrid);
    const char* heads[] = {"index", "name", "X", "Y"};
    const std::size_t n = tags.size();
    // Row r shows tag r - 1 under the header row. Three tags give 4 rows; no tags give 2 rows, the
    // second one blank.
    TagGrid->setRowCount(n >= 1 ? static_cast<int>(n) + 1 : 2);
    for (int c = 0; c < 4; ++c)
        TagGrid->setItem(0, c, fixed_item(heads[c]));
    // Text typed into the blank row is not stored, because TagGridSetEditText ignores rows beyond
    // the tag count.
    if (n == 0) {
        TagGrid->setItem(1, 0, fixed_item(""));
        for (int c = 1; c < 4; ++c)
            TagGrid->setItem(1, c, editable_item(""));
    }
    {
        const QSignalBlocker quiet1(ComboBox1);
        const QSignalBlocker quiet2(ComboBox2);
        for (std::size_t i = 0; i < n; ++i) {
            const int r = static_cast<int>(i) + 1;
            TagGrid->setItem(r, 0, fixed_item(util::unsigned_to_text(static_cast<unsigned>(i))));
            TagGrid->setItem(r, 1, editable_item(tags[i].name));
            TagGrid->setItem(r, 2, editable_item(util::int_to_text(tags[i].position.x)));
            TagGrid->setItem(r, 3, editable_item(util::int_to_text(tags[i].position.y)));
            const QString choice = QString::fromStdString(tag_choice_text(i, tags[i].name));
            ComboBox1->addItem(choice);
            ComboBox2->addItem(choice);
        }
        // The lists start without a choice.
        ComboBox1->setCurrentIndex(-1);
        ComboBox2->setCurrentIndex(-1);
    }
    // Both lists have just been set to no choice, so this clears the four distance labels.
    UpdateTagDistance();
}

void TagsTab::UpdateTagDistance()
{
    const int a = ComboBox1->currentIndex();
    const int b = ComboBox2->currentIndex();
    TagDistanceTexts texts;
    // Without two choices or readable tags, or with an index past the list, the
    // default-constructed texts leave the labels empty.
    if (a >= 0 && b >= 0 && TagsReadable()) {
        const std::vector<CellParams::Tag>& tags = CellTags();
        if (static_cast<std::size_t>(a) < tags.size() && static_cast<std::size_t>(b) < tags.size())
            texts = tag_distance_texts(tags[a].position, tags[b].position);
    }
    dXText->setText(QString::fromStdString(texts.dx));
    dYText->setText(QString::fromStdString(texts.dy));
    DiagonalText->setText(QString::fromStdString(texts.diagonal));
    AngleText->setText(QString::fromStdString(texts.angle));
}

void TagsTab::DrawTags(platform::TCanvas* canvas)
{
    // Draws nothing without a canvas or without readable tags.
    if (!canvas || !TagsReadable())
        return;
    canvas->Font.Color = platform::clBlue;
    canvas->Pen.Mode = platform::pmCopy;
    canvas->Pen.Color = platform::clBlue;
    canvas->Pen.Style = platform::psSolid;
    canvas->Pen.Width = 1;
    canvas->Brush.Color = platform::clYellow;
    canvas->Brush.Style = platform::bsSolid;
    // Each label stands on the yellow of the brush.
    canvas->BkMode = platform::OPAQUE;
    const util::Rect<int> visible = window.VisibleRect();
    const std::vector<CellParams::Tag>& tags = CellTags();
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (!tag_in_view(visible, tags[i].position))
            continue;
        // The label starts one space after the tag's pixel, and a small square marks the tag at
        // that same corner.
        const Point p = window.View().to_pixel(tags[i].position);
        canvas->TextOut(p.x, p.y, " " + TagLabel(i, tags[i]));
        canvas->Rectangle(p.x, p.y, p.x + 3, p.y + 3);
    }
    // Restored after the loop so that later drawing on the canvas does not get an opaque
    // background.
    canvas->BkMode = platform::TRANSPARENT;
}

// Builds a tag from the X and Y edits and the name edit, then rebuilds the grid, clears the name,
// asks for a redraw and marks the project modified. The rebuild also resets both list choices.
void TagsTab::AddTagBtnClick()
{
    const Point p(util::text_to_int_or_zero(XTagEdit->text().toStdString()),
                  util::text_to_int_or_zero(YTagEdit->text().toStdString()));
    std::vector<CellParams::Tag>& tags = CellTags();
    std::string name = NameEdit->text().toStdString();
    // An empty name takes the tag count before the addition, for example "tag_3" when three tags
    // exist.
    if (name.empty())
        name = default_tag_name(tags.size());
    tags.emplace_back(name, p);
    FillTagGrid();
    NameEdit->clear();
    window.RequestCompose();
    current_project.modified = true;
}

// Does exactly what Add Tag does.
void TagsTab::SetTag1Click()
{
    AddTagBtnClick();
}

void TagsTab::TagRBClick()
{
    window.RequestCompose();
}

// Only rows from 1 and columns from 1 can be current: row 0 holds the headers and column 0 the
// indices.
bool TagsTab::TagGridSelectCell(int column, int row) const
{
    return row >= 1 && column >= 1;
}

void TagsTab::Gotoselectedtag1Click()
{
    const std::vector<CellParams::Tag>& tags = CellTags();
    const int r = TagGrid->currentRow();
    // Grid row r holds tag r - 1. With no tags, the blank row 1 fails this check because the list
    // is empty.
    if (r >= 1 && static_cast<std::size_t>(r) <= tags.size())
        window.CentreView(tags[static_cast<std::size_t>(r) - 1].position);
}

void TagsTab::Deleteselectedtag1Click()
{
    std::vector<CellParams::Tag>& tags = CellTags();
    const int r = TagGrid->currentRow();
    if (r < 1 || static_cast<std::size_t>(r) > tags.size())
        return;
    // After the erase, the rebuild renumbers the indices of the tags that follow.
    tags.erase(tags.begin() + (r - 1));
    FillTagGrid();
    window.RequestCompose();
    current_project.modified = true;
}

void TagsTab::Deletealltags1Click()
{
    CellTags().clear();
    FillTagGrid();
    window.RequestCompose();
    current_project.modified = true;
}

void TagsTab::ComboBox1Change()
{
    UpdateTagDistance();
}

// Runs on every keystroke and stores the value into the tag at once. The grid and the list texts
// are refreshed only by TagGridExit.
void TagsTab::TagGridSetEditText(int column, int row, const std::string& value)
{
    std::vector<CellParams::Tag>& tags = CellTags();
    // Row 0 and the blank row of an empty list store nothing.
    if (row < 1 || static_cast<std::size_t>(row) > tags.size())
        return;
    CellParams::Tag& tag = tags[static_cast<std::size_t>(row) - 1];
    bool changed = false;
    switch (column) {
    case 1:
        if (tag.name != value) {
            tag.name = value;
            changed = true;
        }
        break;
    case 2:
    case 3: {
        // Column 2 writes x and column 3 writes y. Typing "1" and then "12" stores 1 and then 12,
        // and each change marks the project modified and asks for a redraw.
        int& coordinate = column == 2 ? tag.position.x : tag.position.y;
        const int v = util::text_to_int_or_zero(value);
        if (v != coordinate) {
            coordinate = v;
            changed = true;
        }
        break;
    }
    default:
        break; // the index column stores nothing
    }
    // An unchanged value, such as a retyped name, neither marks the project nor redraws.
    if (changed) {
        current_project.modified = true;
        window.RequestCompose();
    }
}

// Rebuilds from the stored tags, so the list entries pick up edited names and any text in the
// blank row disappears.
void TagsTab::TagGridExit()
{
    FillTagGrid();
}

} // namespace TD::Lithoscan
