// The Tags tab: named positions of cell 1 kept in the project's settings
// of the cell, listed and edited in a grid, added from typed coordinates or
// at the pressed point, gone to, deleted, measured against each other, and
// drawn over the layout.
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

#include "project/project_params.h"
#include "layout_window/layout_form.h"
#include "layout_window/tab_widgets.h"
#include "layout_window/tag_rules.h"
#include "util/int_text.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::tab_widgets;

namespace {

// The grid's cell editor: every keystroke is stored at once
// (TagGridSetEditText); the grid itself is rebuilt only when it loses the
// focus.
class TagCellEditor : public QStyledItemDelegate {
public:
    TagCellEditor(TLayoutForm* window, QObject* parent) : QStyledItemDelegate(parent), window_(window) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        const int column = index.column();
        const int row = index.row();
        TLayoutForm* window = window_;
        QObject::connect(editor, &QLineEdit::textEdited, window,
                         platform::guarded([window, column, row](const QString& text) {
                             window->TagGridSetEditText(column, row, text.toStdString());
                         }));
        return editor;
    }

private:
    TLayoutForm* window_;
};

QTableWidgetItem* fixed_item(const std::string& text)
{
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

QTableWidgetItem* editable_item(const std::string& text)
{
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    return item;
}

bool within(const QWidget* widget, const QWidget* area)
{
    return widget && (widget == area || area->isAncestorOf(widget));
}

} // namespace

void TLayoutForm::BuildTagsTab()
{
    auto* row = new QHBoxLayout(TabSheet3);
    TagGrid = new QTableWidget(TabSheet3);
    TagGrid->verticalHeader()->hide();
    TagGrid->horizontalHeader()->hide();
    TagGrid->verticalHeader()->setDefaultSectionSize(16);
    TagGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    TagGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    TagGrid->setItemDelegate(new TagCellEditor(this, TagGrid));
    row->addWidget(TagGrid, 1);

    auto* right = new QVBoxLayout;
    auto* position = new QGridLayout;
    position->addWidget(new QLabel("X:", TabSheet3), 0, 0);
    XTagEdit = new QLineEdit(TabSheet3);
    position->addWidget(XTagEdit, 0, 1);
    position->addWidget(new QLabel("Y:", TabSheet3), 1, 0);
    YTagEdit = new QLineEdit(TabSheet3);
    position->addWidget(YTagEdit, 1, 1);
    position->addWidget(new QLabel("Name:", TabSheet3), 2, 0);
    NameEdit = new QLineEdit(TabSheet3);
    position->addWidget(NameEdit, 2, 1);
    right->addLayout(position);
    AddTagBtn = push_button(TabSheet3, right, "Add Tag");
    AddTagBtn->setDefault(true);
    right->addStretch(1);
    row->addLayout(right);

    auto* display = new QGroupBox("Tag display", TabSheet3);
    auto* buttons = new QVBoxLayout(display);
    TagStrRB = radio(display, buttons, "Show tag names", nullptr, true);
    TagNumRB = radio(display, buttons, "Show tag numbers");
    TagCoordRB = radio(display, buttons, "Show tag coordinates");
    TagDontRB = radio(display, buttons, "Don't show tags");
    buttons->addStretch(1);
    row->addWidget(display);

    auto* measure = new QGroupBox("Measurements", TabSheet3);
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
    connect(TagGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { TagsMenu->popup(TagGrid->viewport()->mapToGlobal(at)); });

    on_click(AddTagBtn, this, [this] { AddTagBtnClick(); });
    for (QLineEdit* e : {XTagEdit, YTagEdit, NameEdit})
        connect(e, &QLineEdit::returnPressed, AddTagBtn, &QPushButton::click);
    for (QRadioButton* b : {TagStrRB, TagNumRB, TagCoordRB, TagDontRB})
        on_click(b, this, [this] { TagRBClick(); });
    connect(Gotoselectedtag1, &QAction::triggered, this, platform::guarded([this] { Gotoselectedtag1Click(); }));
    connect(Deleteselectedtag1, &QAction::triggered, this, platform::guarded([this] { Deleteselectedtag1Click(); }));
    connect(Deletealltags1, &QAction::triggered, this, platform::guarded([this] { Deletealltags1Click(); }));
    for (QComboBox* c : {ComboBox1, ComboBox2})
        connect(c, &QComboBox::currentIndexChanged, this, platform::guarded([this] { ComboBox1Change(); }));
    // The index column and the header row cannot hold the current cell.
    connect(TagGrid, &QTableWidget::currentCellChanged, this,
            [this](int to_row, int to_column, int from_row, int from_column) {
                if (!TagGridSelectCell(to_column, to_row) && TagGridSelectCell(from_column, from_row)) {
                    const QSignalBlocker quiet(TagGrid);
                    TagGrid->setCurrentCell(from_row, from_column);
                }
            });
    connect(qApp, &QApplication::focusChanged, this, platform::guarded([this](QWidget* old, QWidget* now) {
        if (within(old, TagGrid) && !within(now, TagGrid))
            TagGridExit();
    }));
}

std::vector<CellParams::Tag>& TLayoutForm::CellTags()
{
    return CellSettings().tags;
}

std::string TLayoutForm::TagLabel(std::size_t index, const CellParams::Tag& tag) const
{
    TagDisplay display = TagDisplay::Names;
    if (TagNumRB->isChecked())
        display = TagDisplay::Numbers;
    else if (TagCoordRB->isChecked())
        display = TagDisplay::Coordinates;
    return tag_label(display, index, tag.name, tag.position);
}

void TLayoutForm::FillTagGrid()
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
    const std::vector<CellParams::Tag>& tags =
        cell_view1 && has_file(Cell1FileName()) ? CellTags() : none;

    const QSignalBlocker quiet(TagGrid);
    const char* heads[] = {"index", "name", "X", "Y"};
    const std::size_t n = tags.size();
    TagGrid->setRowCount(n >= 1 ? static_cast<int>(n) + 1 : 2);
    for (int c = 0; c < 4; ++c)
        TagGrid->setItem(0, c, fixed_item(heads[c]));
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
    UpdateTagDistance();
}

void TLayoutForm::UpdateTagDistance()
{
    const int a = ComboBox1->currentIndex();
    const int b = ComboBox2->currentIndex();
    TagDistanceTexts texts;
    if (a >= 0 && b >= 0 && cell_view1 && has_file(Cell1FileName())) {
        const std::vector<CellParams::Tag>& tags = CellTags();
        if (static_cast<std::size_t>(a) < tags.size() && static_cast<std::size_t>(b) < tags.size())
            texts = tag_distance_texts(tags[a].position, tags[b].position);
    }
    dXText->setText(QString::fromStdString(texts.dx));
    dYText->setText(QString::fromStdString(texts.dy));
    DiagonalText->setText(QString::fromStdString(texts.diagonal));
    AngleText->setText(QString::fromStdString(texts.angle));
}

void TLayoutForm::DrawTags(platform::TCanvas* canvas)
{
    if (!canvas || !cell_view1 || !has_file(Cell1FileName()))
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
    const Rect visible = VisibleRect();
    const std::vector<CellParams::Tag>& tags = CellTags();
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (!tag_in_view(visible, tags[i].position))
            continue;
        const Point p = view.to_pixel(tags[i].position);
        canvas->TextOut(p.x, p.y, " " + TagLabel(i, tags[i]));
        canvas->Rectangle(p.x, p.y, p.x + 3, p.y + 3);
    }
    canvas->BkMode = platform::TRANSPARENT;
}

void TLayoutForm::AddTagBtnClick()
{
    const Point p(util::text_to_int_or_zero(XTagEdit->text().toStdString()),
                  util::text_to_int_or_zero(YTagEdit->text().toStdString()));
    std::vector<CellParams::Tag>& tags = CellTags();
    std::string name = NameEdit->text().toStdString();
    if (name.empty())
        name = default_tag_name(tags.size());
    tags.emplace_back(name, p);
    FillTagGrid();
    NameEdit->clear();
    compose_needed = true;
    current_project.modified = true;
}

void TLayoutForm::SetTag1Click()
{
    AddTagBtnClick();
}

void TLayoutForm::TagRBClick()
{
    compose_needed = true;
}

bool TLayoutForm::TagGridSelectCell(int column, int row) const
{
    return row >= 1 && column >= 1;
}

void TLayoutForm::Gotoselectedtag1Click()
{
    const std::vector<CellParams::Tag>& tags = CellTags();
    const int r = TagGrid->currentRow();
    if (r >= 1 && static_cast<std::size_t>(r) <= tags.size())
        CentreView(tags[static_cast<std::size_t>(r) - 1].position);
}

void TLayoutForm::Deleteselectedtag1Click()
{
    std::vector<CellParams::Tag>& tags = CellTags();
    const int r = TagGrid->currentRow();
    if (r < 1 || static_cast<std::size_t>(r) > tags.size())
        return;
    tags.erase(tags.begin() + (r - 1));
    FillTagGrid();
    compose_needed = true;
    current_project.modified = true;
}

void TLayoutForm::Deletealltags1Click()
{
    CellTags().clear();
    FillTagGrid();
    compose_needed = true;
    current_project.modified = true;
}

void TLayoutForm::ComboBox1Change()
{
    UpdateTagDistance();
}

void TLayoutForm::TagGridSetEditText(int column, int row, const std::string& value)
{
    std::vector<CellParams::Tag>& tags = CellTags();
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
    if (changed) {
        current_project.modified = true;
        compose_needed = true;
    }
}

void TLayoutForm::TagGridExit()
{
    FillTagGrid();
}
