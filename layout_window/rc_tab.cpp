// The RC Extraction tab of the layout window: the extraction window, the
// DSPF file with its parse errors, the nets list, what the overlay shows,
// the capacitance filter and the readout of the resistor and capacitor
// under the mouse; and the overlay drawing the render pass ends with.
//
// The drawing and the texts know no widget (rc_extraction/rc_overlay.h,
// rc_readout.h); this file reads the controls into them and puts their
// results on the tab. The nets list items and the hit lists point into the
// window's document, so they are emptied before it is released.
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "dspf/dspf.h"
#include "dspf/subcircuit_match.h"
#include "layout_window/color_box.h"
#include "layout_window/layout_form.h"
#include "model/gds_file.h"
#include "platform/gui/application.h"
#include "rc_extraction/ext_parameters.h"
#include "rc_extraction/rc_readout.h"

using namespace TD;
using namespace TD::Lithoscan;

namespace {

// Items of the nets list are 13 pixels high.
class FixedHeightItems : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 13};
    }
};

// Texts from the file are bytes of the local 8-bit code page, shown as
// they are: never read as markup.
QLabel* plain_label(QWidget* parent, const char* caption = "")
{
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString from_file_bytes(const std::string& bytes)
{
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void set_text_colour(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = w->palette();
    palette.setColor(role, colour);
    w->setPalette(palette);
}

QToolButton* glyph_button(QWidget* parent, QStyle::StandardPixmap glyph, const char* hint, bool flat)
{
    auto* b = new QToolButton(parent);
    b->setIcon(parent->style()->standardIcon(glyph));
    b->setToolTip(QString::fromUtf8(hint));
    b->setAutoRaise(flat);
    return b;
}

// A check box with its colour box on one row.
QHBoxLayout* colour_row(QWidget* parent, QCheckBox*& box, const char* caption, TColorBox*& colours,
                        platform::TColor selected)
{
    auto* row = new QHBoxLayout;
    box = new QCheckBox(QString::fromUtf8(caption), parent);
    colours = new TColorBox(parent, selected);
    colours->setToolTip("select color");
    row->addWidget(box, 1);
    row->addWidget(colours);
    return row;
}

// Makes a label as high and wide as its lines.
void fit_to_text(QLabel* label)
{
    label->resize(label->sizeHint());
}

} // namespace

void TLayoutForm::BuildRcTab()
{
    auto* sheet = new QVBoxLayout(ExtractionSheet);
    sheet->setContentsMargins(0, 0, 0, 0);
    ScrollBox3 = new QScrollArea(ExtractionSheet);
    ScrollBox3->setFrameShape(QFrame::NoFrame);
    ScrollBox3->setWidgetResizable(true);
    sheet->addWidget(ScrollBox3);
    auto* contents = new QWidget;
    ScrollBox3->setWidget(contents);
    auto* columns = new QHBoxLayout(contents);

    // Left: the extractor, the file, what the overlay shows, the filter.
    auto* left = new QVBoxLayout;
    BitBtn1 = new QPushButton("   Run RC-Extractor", contents);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    BitBtn1->setToolTip("run external extractor tool");
    left->addWidget(BitBtn1);
    auto* file_row = new QHBoxLayout;
    Label4 = new QLabel("DSPF File:", contents);
    DspfFileName = new QLineEdit(contents);
    DspfFileName->setReadOnly(true);
    DspfFileName->setToolTip("dspf file name");
    DsfpOpenSB = glyph_button(contents, QStyle::SP_DirOpenIcon, "open dspf file", false);
    file_row->addWidget(Label4);
    file_row->addWidget(DspfFileName, 1);
    file_row->addWidget(DsfpOpenSB);
    left->addLayout(file_row);
    left->addLayout(colour_row(contents, ShowRsCB, "Show R's", RColorBox, platform::clRed));
    left->addLayout(colour_row(contents, ShowGndCsCB, "Show ground C's", GndCColorBox, platform::clBlue));
    left->addLayout(colour_row(contents, ShowCouplingCB, "Show coupling C's", CColorBox, platform::clBlue));
    auto* filter_row = new QHBoxLayout;
    CFilterCB = new QCheckBox("C filter: min cap", contents);
    CFilterCB->setToolTip("turn on C filter");
    CFilterEdit = new QLineEdit("0", contents);
    CFilterEdit->setToolTip("min cap to show");
    filter_row->addWidget(CFilterCB);
    filter_row->addWidget(CFilterEdit, 1);
    left->addLayout(filter_row);
    left->addStretch(1);
    columns->addLayout(left, 3);

    // Middle: the nets of the subcircuit named like the cell.
    auto* middle = new QVBoxLayout;
    auto* nets_row = new QHBoxLayout;
    NetsLabel = new QLabel("Nets", contents);
    NetsCheckAllSB = glyph_button(contents, QStyle::SP_DialogApplyButton, "Check all", true);
    NetsUncheckAllSB = glyph_button(contents, QStyle::SP_DialogCancelButton, "Uncheck all", true);
    nets_row->addWidget(NetsLabel);
    nets_row->addStretch(1);
    nets_row->addWidget(NetsCheckAllSB);
    nets_row->addWidget(NetsUncheckAllSB);
    middle->addLayout(nets_row);
    NetsLB = new QListWidget(contents);
    NetsLB->setToolTip("select nets to show");
    NetsLB->setUniformItemSizes(true);
    NetsLB->setItemDelegate(new FixedHeightItems(NetsLB));
    middle->addWidget(NetsLB, 1);
    columns->addLayout(middle, 3);

    // Right: the readouts, then where a file failed to parse.
    auto* right = new QVBoxLayout;
    auto readout = [&](QLabel*& title, const char* caption, const char* hint, QLabel*& value) {
        auto* row = new QHBoxLayout;
        title = new QLabel(QString::fromUtf8(caption), contents);
        title->setToolTip(QString::fromUtf8(hint));
        value = plain_label(contents);
        row->addWidget(title);
        row->addWidget(value, 1);
        right->addLayout(row);
    };
    readout(Label26, "Resistor:", "resitor pointed by mouse", ResLabel);
    readout(Label29, "Capacitor:", "capacitor pointed by mouse", CapLabel);
    ErrLabel = new QLabel("Dspf parsing error:", contents);
    ErrLabel->hide();
    right->addWidget(ErrLabel);
    ScrollBox10 = new QScrollArea(contents);
    ScrollBox10->setFrameShape(QFrame::NoFrame);
    ScrollBox10->setWidgetResizable(false);
    auto* error_area = new QWidget;
    ErrLabel1 = plain_label(error_area);
    ErrLabel2 = plain_label(error_area);
    set_text_colour(ErrLabel2, QPalette::WindowText, Qt::red);
    ErrLabel1->hide();
    ErrLabel2->hide();
    ScrollBox10->setWidget(error_area);
    right->addWidget(ScrollBox10, 1);
    columns->addLayout(right, 4);

    using platform::guarded;
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(DsfpOpenSB, &QToolButton::clicked, this, guarded([this] { DsfpOpenSBClick(); }));
    for (QCheckBox* b : {ShowRsCB, ShowGndCsCB, ShowCouplingCB})
        connect(b, &QCheckBox::toggled, this, guarded([this] { ShowRsCBClick(); }));
    for (TColorBox* b : {RColorBox, GndCColorBox, CColorBox})
        connect(b, &QComboBox::currentIndexChanged, this, guarded([this] { ShowRsCBClick(); }));
    // Toggled, not clicked: unchecking from CFilterEditChange redraws too.
    connect(CFilterCB, &QCheckBox::toggled, this, guarded([this] { CFilterCBClick(); }));
    connect(CFilterEdit, &QLineEdit::textChanged, this, guarded([this] { CFilterEditChange(); }));
    connect(NetsCheckAllSB, &QToolButton::clicked, this, guarded([this] { NetsCheckAllSBClick(); }));
    connect(NetsUncheckAllSB, &QToolButton::clicked, this, guarded([this] { NetsUncheckAllSBClick(); }));
    // The list's own changes are made with its signals blocked, so only a
    // user's tick arrives here.
    connect(NetsLB, &QListWidget::itemChanged, this, guarded([this] { NetsLBClickCheck(); }));
}

void TLayoutForm::ReleaseDspf()
{
    {
        const QSignalBlocker quiet(NetsLB);
        NetsLB->clear();
    }
    rc_state.groundCaps.clear();
    rc_state.couplingCaps.clear();
    rc_state.resistors.clear();
    rc_state.dspf.reset();
}

const DspfNet* TLayoutForm::NetOfItem(int row) const
{
    if (!rc_state.dspf || !NetsLB->item(row))
        return nullptr;
    const DspfCell* cell = rc_state.dspf->find_cell(Cell1Name());
    if (!cell || row < 0 || static_cast<std::size_t>(row) >= cell->nets.size())
        return nullptr;
    return &cell->nets[static_cast<std::size_t>(row)];
}

void TLayoutForm::BitBtn1Click()
{
    // The one extraction window of the program (none outside the program).
    if (ExtForm)
        ExtForm->ShowModal();
}

void TLayoutForm::DsfpOpenSBClick()
{
    FileOpenDialog.kind = platform::FileDialogKind::open;
    // Extractors mostly write ".spf".
    FileOpenDialog.filter = "DSPF files (*.dspf;*.spf)|*.dspf;*.spf|All files (*)|*";
    FileOpenDialog.title = "Select DSPF file";
    const platform::FileDialogResult chosen = platform::open_dialog(FileOpenDialog);
    if (!chosen.ok())
        return;
    OpenDspfFile(chosen.file_name());
}

void TLayoutForm::OpenDspfFile(const std::string& path)
{
    DspfFileName->setText(QString::fromStdString(path));

    // Built before anything is replaced: a failure here leaves the old
    // document, list and labels as they were.
    auto document = std::make_unique<Dspf>(path.c_str());
    ReleaseDspf();
    rc_state.dspf = std::move(document);

    // A damaged file shows where reading stopped. A file that read whole
    // but holds nothing for this cell would otherwise give an empty list
    // and no overlay without a word: the red line says what the file has.
    const bool parse_error = rc_state.dspf->has_error();
    ErrLabel->setVisible(parse_error);
    ErrLabel1->setVisible(parse_error);
    if (parse_error) {
        ErrLabel1->setText(from_file_bytes(rc_state.dspf->error_before));
        fit_to_text(ErrLabel1);
    }
    const std::string red = parse_error ? rc_state.dspf->error_from : subcircuit_mismatch(*rc_state.dspf, Cell1Name());
    ErrLabel2->setVisible(!red.empty());
    if (!red.empty()) {
        ErrLabel2->move(ErrLabel2->x(), parse_error ? ErrLabel1->y() + ErrLabel1->height() : 0);
        ErrLabel2->setText(from_file_bytes(red));
        fit_to_text(ErrLabel2);
        ScrollBox10->widget()->resize(std::max(parse_error ? ErrLabel1->width() : 0, ErrLabel2->width()),
                                      ErrLabel2->y() + ErrLabel2->height());
    }

    if (const DspfCell* cell = rc_state.dspf->find_cell(Cell1Name())) {
        const QSignalBlocker quiet(NetsLB);
        // Item i is the cell's net i: the list carries no pointer into the
        // document.
        for (const DspfNet& net : cell->nets) {
            auto* item = new QListWidgetItem(from_file_bytes(net_item_text(net)));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            NetsLB->addItem(item);
        }
    }
    // Also when no subcircuit matches: the overlay of the previous
    // document must not stay on the picture.
    DrawRcOverlay();
}

void TLayoutForm::ShowRsCBClick()
{
    DrawRcOverlay();
}

void TLayoutForm::NetsLBClickCheck()
{
    DrawRcOverlay();
}

void TLayoutForm::NetsCheckAllSBClick()
{
    {
        const QSignalBlocker quiet(NetsLB);
        for (int i = 0; i < NetsLB->count(); ++i)
            NetsLB->item(i)->setCheckState(Qt::Checked);
    }
    DrawRcOverlay();
}

void TLayoutForm::NetsUncheckAllSBClick()
{
    {
        const QSignalBlocker quiet(NetsLB);
        for (int i = 0; i < NetsLB->count(); ++i)
            NetsLB->item(i)->setCheckState(Qt::Unchecked);
    }
    DrawRcOverlay();
}

void TLayoutForm::CFilterCBClick()
{
    DrawRcOverlay();
}

void TLayoutForm::CFilterEditChange()
{
    // The number is not kept: the overlay reads the text at each drawing.
    const bool valid = read_min_capacitance(CFilterEdit->text().toStdString()).has_value();
    set_text_colour(CFilterEdit, QPalette::Text,
                    valid ? QApplication::palette(CFilterEdit).color(QPalette::Text) : QColor(Qt::red));
    CFilterCB->setEnabled(valid);
    // A new minimum takes effect only when the filter is ticked again;
    // unchecking a checked box redraws without it.
    CFilterCB->setChecked(false);
}

void TLayoutForm::DrawRcOverlay()
{
    std::vector<const DspfNet*> checked;
    for (int i = 0; i < NetsLB->count(); ++i)
        if (NetsLB->item(i)->checkState() == Qt::Checked)
            if (const DspfNet* net = NetOfItem(i))
                checked.push_back(net);

    RcOverlayInput input;
    input.dspf = rc_state.dspf.get();
    input.cellName = Cell1Name();
    input.checkedNets = checked;
    input.view = view;
    // A window without a layout file has no unit: nothing can be placed.
    input.metresPerUnit = cell_view1 && cell_view1->file ? cell_view1->file->db_in_meters
                                                          : std::numeric_limits<double>::quiet_NaN();
    input.showResistors = ShowRsCB->isChecked();
    input.showGroundCaps = ShowGndCsCB->isChecked();
    input.showCouplingCaps = ShowCouplingCB->isChecked();
    input.resistorColor = RColorBox->Selected();
    input.groundCapColor = GndCColorBox->Selected();
    input.couplingCapColor = CColorBox->Selected();
    input.minCapacitance = capacitance_minimum(CFilterCB->isChecked(), CFilterEdit->text().toStdString());

    const Point size = BoxSize();
    RcHitLists hits;
    rc_state.overlay_bitmap = TD::Lithoscan::DrawRcOverlay(size.x, size.y, input, hits);
    rc_state.groundCaps = std::move(hits.groundCaps);
    rc_state.couplingCaps = std::move(hits.couplingCaps);
    rc_state.resistors = std::move(hits.resistors);
    compose_needed = true;
}

void TLayoutForm::ShowRcUnderMouse(const Point& pixel)
{
    if (PageControl1->currentWidget() != ExtractionSheet)
        return;
    const RcUnderMouse found =
        rc_under_mouse(rc_state.groundCaps, rc_state.couplingCaps, rc_state.resistors, pixel, ShowRsCB->isChecked(),
                       ShowGndCsCB->isChecked(), ShowCouplingCB->isChecked());
    CapLabel->setText(from_file_bytes(cap_label_text(found.cap)));
    ResLabel->setText(from_file_bytes(res_label_text(found.res)));
}
