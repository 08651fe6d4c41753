// The Navigation tab's "Select Location" group: going to a typed layout
// point at the current zoom. Find text goes to what it found through it.
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "layout_window/layout_form.h"
#include "layout_window/tab_controls.h"
#include "util/int_text.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::tab_controls;

QWidget* TLayoutForm::BuildSelectLocationGroup(QWidget* page)
{
    auto* group = new QGroupBox("Select Location", page);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("X:", group), 0, 0);
    XNavEdit = new QLineEdit("0", group);
    grid->addWidget(XNavEdit, 0, 1);
    grid->addWidget(new QLabel("Y:", group), 1, 0);
    YNavEdit = new QLineEdit("0", group);
    grid->addWidget(YNavEdit, 1, 1);
    GotoBtn = new QPushButton("Go To", group);
    grid->addWidget(GotoBtn, 2, 0, 1, 2);
    on_clicked(GotoBtn, this, [this] { GotoBtnClick(); });
    return group;
}

void TLayoutForm::GotoBtnClick()
{
    if (!cell_view1)
        return;
    const Point p(util::text_to_int_or_zero(XNavEdit->text().toStdString()),
                  util::text_to_int_or_zero(YNavEdit->text().toStdString()));
    const Rect& box = CellBox();
    if (p.x < box.x0 || p.x >= box.x1 || p.y < box.y0 || p.y >= box.y1)
        return;
    // Inside the box the centring is never refused.
    if (centre_view(view, history, box, BoxSize(), p))
        UpdateScrollBars();
}
