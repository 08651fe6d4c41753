// The Preferences tab. Cell 1's settings kept in the project: the
// selection maximum, whether frames, names and texts are drawn, and the
// three fonts. The tab shows them when it is shown and stores each edit at
// once; an edit of something drawn asks for a new render.
//
// Each edit stores only the setting it edits: two windows on one cell load
// their controls at different times, and writing every control back would
// undo the other window's edits.
//
// The grid: crosses at every grid point, the cursor cross that follows the
// mouse in not-XOR, and the step (typed, or automatic from the zoom). The
// rules are in grid_rules.h.
#include "layout_window/preferences_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "layout_window/render_plan.h"
#include "layout_window/tab_widgets.h"
#include "platform/gui/application.h"
#include "platform/gui/canvas.h"
#include "platform/message_box.h"
#include "project/project_params.h"
#include "util/int_text.h"

namespace TD::Lithoscan {

using namespace tab_widgets;

namespace {

// Runs `handler` when the watched widget is clicked (released).
class ClickFilter : public QObject {
public:
    // The parent is events_, which owns and deletes the filter with the tab.
    ClickFilter(QObject* parent, std::function<void()> handler) : QObject(parent), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The handler runs once per click, on the release. Returning the base result (false) lets
        // the label still receive the event.
        if (event->type() == QEvent::MouseButtonRelease)
            platform::run_guarded(handler_);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

void cursor_cross(platform::TCanvas* canvas, const util::Point<int>& p)
{
    // Spans p - 4 to p + 5 on each axis, larger than the grid's crosses, so the cursor stands out.
    canvas->MoveTo(p.x - 4, p.y);
    canvas->LineTo(p.x + 5, p.y);
    canvas->MoveTo(p.x, p.y - 4);
    canvas->LineTo(p.x, p.y + 5);
}

} // namespace

void PreferencesTab::ShowEnables()
{
    // The enables follow the check boxes as shown, not the stored settings, so they stay in step
    // with what the user sees even when nothing was stored.
    const PreferenceEnables e =
        preference_enables(ShowBBoxesCB->isChecked(), ShowNamesCB->isChecked(), ShowTextCB->isChecked());
    ShowNamesCB->setEnabled(e.show_names);
    CellFontBtn->setEnabled(e.cell_font);
    TextFontBtn->setEnabled(e.text_font);
    PrintFontBtn->setEnabled(e.print_font);
}

PreferencesTab::PreferencesTab(WindowFace& face, QWidget* page) : window(face)
{
    auto* row = new QHBoxLayout(page);

    BuildCellPreferenceGroups(page, row);

    auto* drawing_group = new QGroupBox("Drawing", page);
    auto* drawing_column = new QVBoxLayout(drawing_group);
    // Auto mode is checked at start; AddToRequest and DrawSpeedRBClick read the three buttons'
    // checked states.
    DrawAutoRB = radio(drawing_group, drawing_column, "auto mode", nullptr, true);
    DrawSpeedRB = radio(drawing_group, drawing_column, "prefer speed");
    DrawDetailRB = radio(drawing_group, drawing_column, "prefer detail");
    auto* acc_row = new QHBoxLayout;
    acc_row->addWidget(new QLabel("Acceleration:", drawing_group));
    AccelerationLabel = new QLabel("10", drawing_group);
    acc_row->addWidget(AccelerationLabel);
    AccHelpLabel = new QLabel("?", drawing_group);
    AccHelpLabel->setStyleSheet("color: red; font-weight: bold;");
    AccHelpLabel->setCursor(Qt::WhatsThisCursor);
    acc_row->addWidget(AccHelpLabel);
    acc_row->addStretch(1);
    drawing_column->addLayout(acc_row);
    AccelerationBar = new QSlider(Qt::Horizontal, drawing_group);
    // The range and start come from kMinAcceleration, kMaxAcceleration and acceleration, and the
    // label shows the same start value.
    AccelerationBar->setRange(kMinAcceleration, kMaxAcceleration);
    AccelerationBar->setValue(acceleration);
    AccelerationLabel->setText(QString::number(acceleration));
    AccelerationBar->setPageStep(1);
    AccelerationBar->setTickInterval(2);
    AccelerationBar->setTickPosition(QSlider::TicksBelow);
    drawing_column->addWidget(AccelerationBar);
    row->addWidget(drawing_group);

    auto* grid = new QGroupBox("Grid", page);
    auto* grid_column = new QVBoxLayout(grid);
    ShowGridCB = check_box(grid, grid_column, "Show Grid", nullptr, false);
    auto* step_group = new QGroupBox("Step Selection", grid);
    auto* step_column = new QVBoxLayout(step_group);
    AutoGridCB = check_box(step_group, step_column, "Automatic", nullptr, true);
    AutoGridCB->setEnabled(false);
    auto* step_row = new QHBoxLayout;
    step_row->addWidget(new QLabel("Step", step_group));
    GridEdit = new QLineEdit("1000", step_group);
    GridEdit->setEnabled(false);
    step_row->addWidget(GridEdit);
    step_column->addLayout(step_row);
    grid_column->addWidget(step_group);
    auto* colour_row = new QHBoxLayout;
    colour_row->addWidget(new QLabel("Grid Color", grid));
    GridColorBox = new QComboBox(grid);
    // Each entry pairs a shown name with a colour value, stored as the item's data as an unsigned;
    // GridColor reads it back with toUInt.
    const std::pair<const char*, platform::TColor> colours[] = {
        {"clBlack", 0x000000},   {"clMaroon", 0x000080}, {"clGreen", 0x008000},  {"clOlive", 0x008080},
        {"clNavy", 0x800000},    {"clPurple", 0x800080}, {"clTeal", 0x808000},   {"clGray", 0x808080},
        {"clSilver", 0xC0C0C0},  {"clRed", 0x0000FF},    {"clLime", 0x00FF00},   {"clYellow", 0x00FFFF},
        {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
        {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0}};
    for (const auto& [name, colour] : colours)
        GridColorBox->addItem(name, QVariant::fromValue(static_cast<unsigned>(colour)));
    // Set before the combo box's signal is connected, so choosing the initial colour asks for no
    // composition.
    GridColorBox->setCurrentIndex(GridColorBox->findText("clBlue"));
    colour_row->addWidget(GridColorBox);
    grid_column->addLayout(colour_row);
    row->addWidget(grid);
    row->addStretch(1);

    // Every signal is connected after the initial states are set, so building the tab runs no
    // handler. All three radio buttons share one handler, which reads which button is checked.
    for (QRadioButton* b : {DrawAutoRB, DrawSpeedRB, DrawDetailRB})
        on_click(b, &events_, [this] { DrawSpeedRBClick(); });
    QObject::connect(AccelerationBar, &QSlider::valueChanged, &events_,
                     platform::guarded([this] { AccelerationBarChange(); }));
    // The label has no click signal, so the filter runs AccHelpLabelClick on a mouse release over
    // it.
    AccHelpLabel->installEventFilter(new ClickFilter(&events_, [this] { AccHelpLabelClick(); }));
    QObject::connect(ShowGridCB, &QCheckBox::toggled, &events_, platform::guarded([this] { ShowGridCBClick(); }));
    QObject::connect(AutoGridCB, &QCheckBox::toggled, &events_, platform::guarded([this] { AutoGridCBClick(); }));
    QObject::connect(GridEdit, &QLineEdit::textChanged, &events_, platform::guarded([this] { GridEditChange(); }));
    QObject::connect(GridColorBox, &QComboBox::currentIndexChanged, &events_,
                     platform::guarded([this] { GridColorBoxChange(); }));
}

void PreferencesTab::BuildCellPreferenceGroups(QWidget* page, QBoxLayout* row)
{
    auto* first = new QVBoxLayout;
    auto* selection = new QGroupBox("Selection", page);
    auto* selection_column = new QVBoxLayout(selection);
    selection_column->addWidget(new QLabel("Maximum number of polys", selection));
    // The initial text is only a placeholder: LoadCellPreferences replaces it with the cell's
    // stored maximum.
    MaxPolyEdit = new QLineEdit("10000", selection);
    MaxPolyEdit->setToolTip("set maximum number of shapes that can be selected");
    selection_column->addWidget(MaxPolyEdit);
    first->addWidget(selection);

    // The shape selection reads the filter choice at each selection.
    auto* filter = new QGroupBox("Size filter", page);
    filter->setToolTip("select filter used for selection");
    auto* filter_column = new QVBoxLayout(filter);
    // Only the screen filter button is kept as a member. The two buttons share a parent and so
    // exclude each other, which makes its checked state the whole choice.
    SelectionFilterRB = radio(filter, filter_column, "screen filter");
    radio(filter, filter_column, "no filter", nullptr, true);
    first->addWidget(filter);
    first->addStretch(1);
    row->addLayout(first);

    auto* second = new QVBoxLayout;
    auto* cells = new QGroupBox("Cells", page);
    cells->setToolTip("select options for drawing cells");
    auto* cell_column = new QVBoxLayout(cells);
    ShowBBoxesCB = check_box(cells, cell_column, "Show Bounding Boxes", nullptr, true);
    ShowNamesCB = check_box(cells, cell_column, "Show Cell Names", nullptr, false);
    CellFontBtn = push_button(cells, cell_column, "Cell Font");
    // The fonts start disabled, matching names and texts starting unchecked; ShowEnables keeps
    // them in step afterwards.
    CellFontBtn->setEnabled(false);
    second->addWidget(cells);

    auto* text = new QGroupBox("Text", page);
    auto* text_column = new QVBoxLayout(text);
    ShowTextCB = check_box(text, text_column, "Show Text", nullptr, false);
    ShowTextCB->setToolTip("check to make TEXT elements visible");
    auto* font_row = new QHBoxLayout;
    TextFontBtn = push_button(text, font_row, "Text Font");
    TextFontBtn->setEnabled(false);
    PrintFontBtn = push_button(text, font_row, "Print Font");
    PrintFontBtn->setEnabled(false);
    text_column->addLayout(font_row);
    second->addWidget(text);
    second->addStretch(1);
    row->addLayout(second);

    // Connected after the initial texts and checks are set, so construction stores nothing.
    QObject::connect(MaxPolyEdit, &QLineEdit::textChanged, &events_, platform::guarded([this] { MaxEditChange(); }));
    on_toggle(ShowBBoxesCB, &events_, [this] { ShowBBoxesCBClick(); });
    on_toggle(ShowNamesCB, &events_, [this] { ShowNamesCBClick(); });
    on_toggle(ShowTextCB, &events_, [this] { ShowTextCBClick(); });
    on_click(CellFontBtn, &events_, [this] { CellFontBtnClick(); });
    on_click(TextFontBtn, &events_, [this] { TextFontBtnClick(); });
    on_click(PrintFontBtn, &events_, [this] { PrintFontBtnClick(); });
}

void PreferencesTab::LoadCellPreferences()
{
    // A window whose file has left the project loads nothing and keeps its
    // guard, so that it stores nothing either.
    if (window.Cell1() && has_file(window.Cell1()->file_name())) {
        // setText and setChecked fire the edit handlers. The guard makes StoreCellPreferences
        // refuse them, so loading writes nothing back and asks for no render.
        loading_preferences = true;
        const CellParams& s = window.CellSettings();
        MaxPolyEdit->setText(QString::fromStdString(util::int_to_text(s.MaxPolySelect)));
        ShowNamesCB->setChecked(s.ShowInstName);
        ShowBBoxesCB->setChecked(s.ShowInstBox);
        ShowTextCB->setChecked(s.ShowTexts);
        // The stored fonts go into the dialogs' fonts, which the dialogs show when opened and
        // which StoreCellPreferences reads back.
        s.CellFont.apply_to_font(&CellFD.Font);
        s.TextFont.apply_to_font(&TextFD.Font);
        s.PrintFont.apply_to_font(&HiResFD.Font);
        loading_preferences = false;
    }
    // Loaded even without a cell, because acceleration is not part of the cell's settings.
    AccelerationBar->setValue(acceleration);
    AccelerationLabel->setText(QString::fromStdString(util::int_to_text(acceleration)));
}

bool PreferencesTab::StoreCellPreferences(PreferenceEdit edit)
{
    // With no cell, or while loading, nothing is stored and no render is asked for.
    if (!window.Cell1() || loading_preferences)
        return false;
    CellParams& stored = window.CellSettings();
    // controls starts as a copy of stored and then takes every control's state; store_preference
    // takes only the field named by edit from it.
    CellParams controls = stored;
    controls.ShowInstName = ShowNamesCB->isChecked();
    controls.ShowInstBox = ShowBBoxesCB->isChecked();
    controls.ShowTexts = ShowTextCB->isChecked();
    controls.CellFont = FontSet(&CellFD.Font);
    controls.TextFont = FontSet(&TextFD.Font);
    controls.PrintFont = FontSet(&HiResFD.Font);
    const StoreOutcome outcome =
        store_preference(stored, controls, edit, util::text_to_int(MaxPolyEdit->text().toStdString()));
    // Either outcome marks the project modified, since either one means stored was overwritten.
    if (outcome.render_due || outcome.modified)
        current_project.modified = true;
    return outcome.render_due;
}

void PreferencesTab::MaxEditChange()
{
    // The result is ignored because the selection maximum is not drawn and never makes a render
    // due.
    StoreCellPreferences(PreferenceEdit::MaxPolySelect);
}

void PreferencesTab::ShowBBoxesCBClick()
{
    if (StoreCellPreferences(PreferenceEdit::ShowInstBox))
        window.RequestRender();
    // The enables are refreshed even when nothing was stored, for example while loading.
    ShowEnables();
}

void PreferencesTab::ShowNamesCBClick()
{
    if (StoreCellPreferences(PreferenceEdit::ShowInstName))
        window.RequestRender();
    ShowEnables();
}

void PreferencesTab::ShowTextCBClick()
{
    if (StoreCellPreferences(PreferenceEdit::ShowTexts))
        window.RequestRender();
    ShowEnables();
}

void PreferencesTab::CellFontBtnClick()
{
    // Execute runs first, so a cancelled dialog stores nothing and a font is read only after the
    // dialog closes.
    if (CellFD.Execute() && StoreCellPreferences(PreferenceEdit::CellFont))
        window.RequestRender();
}

void PreferencesTab::TextFontBtnClick()
{
    if (TextFD.Execute() && StoreCellPreferences(PreferenceEdit::TextFont))
        window.RequestRender();
}

void PreferencesTab::PrintFontBtnClick()
{
    // The print font alone never makes a render due; it still marks the
    // project modified.
    if (HiResFD.Execute() && StoreCellPreferences(PreferenceEdit::PrintFont))
        window.RequestRender();
}

void PreferencesTab::TabSheet4Show()
{
    LoadCellPreferences();
}

void PreferencesTab::DrawSpeedRBClick()
{
    if (!window.Cell1())
        return;
    // Auto mode counts as preferring speed; only "prefer detail" clears it. The auto choice itself
    // reaches the render through AddToRequest.
    window.Cell1()->cell.prefer_speed = DrawSpeedRB->isChecked() || DrawAutoRB->isChecked();
    window.RequestRender();
}

void PreferencesTab::AccelerationBarChange()
{
    // The label shows the raw slider value, while acceleration keeps the value after
    // clamp_acceleration.
    AccelerationLabel->setText(QString::fromStdString(util::int_to_text(AccelerationBar->value())));
    acceleration = clamp_acceleration(AccelerationBar->value());
}

void PreferencesTab::AccHelpLabelClick()
{
    platform::ShowMessage(kAccelerationHelp);
}

platform::TColor PreferencesTab::GridColor() const
{
    return static_cast<platform::TColor>(GridColorBox->currentData().toUInt());
}

void PreferencesTab::DrawGrid(platform::TCanvas* canvas, platform::TColor color)
{
    const CanvasTransform& view = window.View();
    // grid_plan decides the grid points for this view, box size and step. Without a plan, nothing
    // is drawn.
    const auto plan = grid_plan(view, window.BoxSize(), grid_state.grid_step);
    if (!plan)
        return;
    canvas->Pen.Mode = platform::pmCopy;
    canvas->Pen.Color = color;
    canvas->Pen.Style = platform::psSolid;
    canvas->Pen.Width = 1;
    // The bounds are inclusive: rows + 1 by cols + 1 crosses, each spanning p - 3 to p + 4 around
    // its point's pixel.
    for (int i = 0; i <= plan->rows; ++i)
        for (int j = 0; j <= plan->cols; ++j) {
            const Point p = view.to_pixel(plan->point(i, j));
            canvas->MoveTo(p.x - 3, p.y);
            canvas->LineTo(p.x + 4, p.y);
            canvas->MoveTo(p.x, p.y - 3);
            canvas->LineTo(p.x, p.y + 4);
        }
}

void PreferencesTab::UpdateGridCursor(platform::TCanvas* canvas, const Point& pixel)
{
    // The cursor state decides whether the cross moves and whether an old cross is still on
    // screen; without a move nothing is drawn.
    const auto move =
        grid_state.grid_cursor.update(window.View(), pixel, grid_state.grid_step, ShowGridCB->isChecked());
    if (!move)
        return;
    // Not-XOR: drawing the cross twice in one place restores the pixels, so the old cross is
    // erased by drawing it again.
    canvas->Pen.Mode = platform::pmNotXor;
    canvas->Pen.Color = GridColor();
    canvas->Pen.Style = platform::psSolid;
    canvas->Pen.Width = 3;
    // A composition since the last move left no cross to take away; only
    // a cross still on screen is erased (drawn again).
    if (move->erase)
        cursor_cross(canvas, *move->erase);
    DrawGridCursorCross(canvas);
    // The pen is set back to copy mode and width 1 for the canvas's next drawing.
    canvas->Pen.Mode = platform::pmCopy;
    canvas->Pen.Width = 1;
    window.ShowBox();
}

void PreferencesTab::DrawGridCursorCross(platform::TCanvas* canvas)
{
    cursor_cross(canvas, grid_state.grid_cursor.point());
}

void PreferencesTab::UpdateAutoGrid()
{
    // With automatic off, the typed step is taken instead through GridEditChange.
    if (!AutoGridCB->isChecked()) {
        GridEditChange();
        return;
    }
    const auto step = auto_grid_step(window.View().scale);
    // No step for this scale: the current step and the edit's text stay.
    if (!step)
        return;
    grid_state.grid_step = *step;
    // Setting the text fires textChanged, so GridEditChange also runs on the new step.
    GridEdit->setText(QString::fromStdString(util::int_to_text(grid_state.grid_step)));
    window.RequestCompose();
}

void PreferencesTab::GridEditChange()
{
    // grid_edit_changed gives the step to keep, whether a composition is due, and text to put back
    // in the edit when it is due.
    const GridEditOutcome outcome = grid_edit_changed(GridEdit->text().toStdString(), grid_state.grid_step);
    grid_state.grid_step = outcome.step;
    if (outcome.compose)
        window.RequestCompose();
    if (outcome.reset_text)
        GridEdit->setText(QString::fromStdString(*outcome.reset_text));
}

void PreferencesTab::ShowGridCBClick()
{
    const bool shown = ShowGridCB->isChecked();
    const GridEnables enables = grid_enables(shown, AutoGridCB->isChecked());
    AutoGridCB->setEnabled(enables.automatic);
    GridEdit->setEnabled(enables.step_edit);
    // Showing the grid first takes the automatic step for the current zoom, so the crosses use it
    // when composed.
    if (shown)
        UpdateAutoGrid();
    // Composed in both cases: hiding the grid must remove the crosses already drawn.
    window.RequestCompose();
}

void PreferencesTab::GridColorBoxChange()
{
    window.RequestCompose();
}

void PreferencesTab::AutoGridCBClick()
{
    // The step edit's enable depends on both boxes, so it is recomputed whenever automatic
    // changes.
    GridEdit->setEnabled(grid_enables(ShowGridCB->isChecked(), AutoGridCB->isChecked()).step_edit);
    UpdateAutoGrid();
}

void PreferencesTab::AddToRequest(RenderRequest& request) const
{
    // Each render takes the check states at the time it is requested, not the stored cell
    // settings.
    request.auto_detail = DrawAutoRB->isChecked();
    request.texts = ShowTextCB->isChecked();
    request.cell_frames = ShowBBoxesCB->isChecked();
    request.screen_filter = SelectionFilterRB->isChecked();
    request.grid = ShowGridCB->isChecked();
    request.grid_color = GridColor();
}

void PreferencesTab::DrawOverlay(platform::TCanvas* canvas, const RenderRequest& request)
{
    // The grid is drawn only when the request asked for it, in the colour the request carried.
    if (request.grid)
        DrawGrid(canvas, request.grid_color);
}

void PreferencesTab::ViewChanged()
{
    // The automatic step depends on the scale, so each change of view derives it again.
    UpdateAutoGrid();
}

void PreferencesTab::MouseOver(const Point& pixel)
{
    // Each mouse position is handed to the grid cursor on the layout box's canvas.
    UpdateGridCursor(window.BoxCanvas(), pixel);
}

} // namespace TD::Lithoscan
