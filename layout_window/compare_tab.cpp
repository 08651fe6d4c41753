// The Compare tab: cell names and the raster operation of a comparison.
#include "layout_window/compare_tab.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "layout_window/tab_widgets.h"

namespace TD::Lithoscan {

using namespace tab_widgets;

// Every radio button's click only asks the window to recompose, so the checked operation is read
// later, by AddToRequest. Binding the handlers to events_ makes them end with the tab.
CompareTab::CompareTab(WindowFace& face, QWidget* page) : window(face)
{
    auto* column = new QVBoxLayout(page);
    Cell1Label = new QLabel("Cell 1:", page);
    Cell2Label = new QLabel("Cell 2:", page);
    column->addWidget(Cell1Label);
    column->addWidget(Cell2Label);
    RasterOpGB = new QGroupBox("Raster Operation", page);
    auto* buttons = new QHBoxLayout(RasterOpGB);
    // AND starts checked, so a fresh tab already names an operation.
    AndRB = radio(RasterOpGB, buttons, "AND", nullptr, true);
    XorNotRB = radio(RasterOpGB, buttons, "XOR-NOT");
    OrRB = radio(RasterOpGB, buttons, "OR");
    Sub12RB = radio(RasterOpGB, buttons, "SUB 1-2");
    Sub21RB = radio(RasterOpGB, buttons, "SUB 2-1");
    ShowCell1RB = radio(RasterOpGB, buttons, "Show Cell1");
    ShowCell2RB = radio(RasterOpGB, buttons, "Show Cell2");
    column->addWidget(RasterOpGB);
    // The stretch keeps the labels and buttons at the top of the page.
    column->addStretch(1);
    for (QRadioButton* b : {AndRB, XorNotRB, OrRB, Sub12RB, Sub21RB, ShowCell1RB, ShowCell2RB})
        on_click(b, &events_, [this] { AndRBClick(); });
}

void CompareTab::AddToRequest(RenderRequest& request) const
{
    // The first checked button in this list wins; the seven share one parent group box, so as
    // auto-exclusive radio buttons at most one is checked at a time.
    const std::pair<QRadioButton*, CompareButton> order[] = {
        {AndRB, CompareButton::And},         {XorNotRB, CompareButton::XorNot},   {OrRB, CompareButton::Or},
        {Sub12RB, CompareButton::Sub12},     {Sub21RB, CompareButton::Sub21},     {ShowCell2RB, CompareButton::ShowCell2},
        {ShowCell1RB, CompareButton::ShowCell1}};
    // None is kept only when no button is checked.
    request.compare = CompareButton::None;
    for (const auto& [button, which] : order)
        if (button->isChecked()) {
            request.compare = which;
            return;
        }
}

void CompareTab::AndRBClick()
{
    window.RequestCompose();
}

void CompareTab::TabSheet7Show()
{
    const CellView* cell1 = window.Cell1();
    const CellView* cell2 = window.Cell2();
    // Each missing cell passes null for both its name and its path, so compare_cell_label must
    // handle the absent case.
    const std::string* name1 = cell1 ? &cell1->cell.name : nullptr;
    const std::string* name2 = cell2 ? &cell2->cell.name : nullptr;
    const std::string* path1 = cell1 ? &cell1->file_name() : nullptr;
    const std::string* path2 = cell2 ? &cell2->file_name() : nullptr;
    Cell1Label->setText(QString::fromStdString(compare_cell_label("Cell 1: ", name1, path1)));
    Cell2Label->setText(QString::fromStdString(compare_cell_label("Cell 2: ", name2, path2)));
    // The operation needs a second cell; with only cell 1 the group and every button are disabled.
    const bool two = cell2 != nullptr;
    RasterOpGB->setEnabled(two);
    for (QRadioButton* b : {AndRB, XorNotRB, OrRB, Sub12RB, Sub21RB, ShowCell1RB, ShowCell2RB})
        b->setEnabled(two);
}

} // namespace TD::Lithoscan
