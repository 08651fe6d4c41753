// The RC Extraction tab of the layout window: the extraction window, the
// DSPF file with its parse errors, the nets list, what the overlay shows,
// the capacitance filter and the readout of the resistor and capacitor
// under the mouse; and the overlay drawing the render pass ends with.
//
// The drawing and the texts know no widget (rc_extraction/rc_overlay.h,
// rc_readout.h); this file reads the controls into them and puts their
// results on the tab. The nets list items and the hit lists point into the
// window's document, so they are emptied before it is released.
#include "layout_window/rc_tab.h"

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
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include "dspf/dspf.h"
#include "dspf/subcircuit_match.h"
#include "layout_window/color_box.h"
#include "model/gds_file.h"
#include "platform/gui/application.h"
#include "platform/gui/canvas.h"
#include "rc_extraction/ext_parameters.h"
#include "rc_extraction/rc_readout.h"

namespace TD::Lithoscan {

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

// Where the tab says why a file did not read: a title, the text before the
// stop, and below it a red line.
struct ErrorArea {
    QLabel* title;
    QLabel* before;
    QLabel* red;
    QScrollArea* box;
};

// Shows the title and `before` when `error`, and the red line `red` (below
// `before`, or at the top without an error) when it is not empty.
void show_error_area(const ErrorArea& area, bool error, const std::string& before, const std::string& red)
{
    area.title->setVisible(error);
    area.before->setVisible(error);
    if (error) {
        area.before->setText(from_file_bytes(before));
        fit_to_text(area.before);
    }
    area.red->setVisible(!red.empty());
    if (!red.empty()) {
        area.red->move(area.red->x(), error ? area.before->y() + area.before->height() : 0);
        area.red->setText(from_file_bytes(red));
        fit_to_text(area.red);
        area.box->widget()->resize(std::max(error ? area.before->width() : 0, area.red->width()),
                                   area.red->y() + area.red->height());
    }
}

} // namespace

RcTab::RcTab(WindowFace& face, QWidget* page) : window(face), ExtractionSheet(page)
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
    BitBtn1->setIcon(page->style()->standardIcon(QStyle::SP_MediaPlay));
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
    QObject::connect(BitBtn1, &QPushButton::clicked, &events_, guarded([this] { BitBtn1Click(); }));
    QObject::connect(DsfpOpenSB, &QToolButton::clicked, &events_, guarded([this] { DsfpOpenSBClick(); }));
    for (QCheckBox* b : {ShowRsCB, ShowGndCsCB, ShowCouplingCB})
        QObject::connect(b, &QCheckBox::toggled, &events_, guarded([this] { ShowRsCBClick(); }));
    for (TColorBox* b : {RColorBox, GndCColorBox, CColorBox})
        QObject::connect(b, &QComboBox::currentIndexChanged, &events_, guarded([this] { ShowRsCBClick(); }));
    // Toggled, not clicked: unchecking from CFilterEditChange redraws too.
    QObject::connect(CFilterCB, &QCheckBox::toggled, &events_, guarded([this] { CFilterCBClick(); }));
    QObject::connect(CFilterEdit, &QLineEdit::textChanged, &events_, guarded([this] { CFilterEditChange(); }));
    QObject::connect(NetsCheckAllSB, &QToolButton::clicked, &events_, guarded([this] { NetsCheckAllSBClick(); }));
    QObject::connect(NetsUncheckAllSB, &QToolButton::clicked, &events_, guarded([this] { NetsUncheckAllSBClick(); }));
    // The list's own changes are made with its signals blocked, so only a
    // user's tick arrives here.
    QObject::connect(NetsLB, &QListWidget::itemChanged, &events_, guarded([this] { NetsLBClickCheck(); }));
}

RcTab::~RcTab()
{
    ReleaseDspf();
}

std::string RcTab::CellName() const
{
    return window.Cell1() ? window.Cell1()->cell.name : std::string();
}

void RcTab::ReleaseDspf()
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

const DspfNet* RcTab::NetOfItem(int row) const
{
    if (!rc_state.dspf || !NetsLB->item(row))
        return nullptr;
    const DspfCell* cell = rc_state.dspf->find_cell(CellName());
    if (!cell || row < 0 || static_cast<std::size_t>(row) >= cell->nets.size())
        return nullptr;
    return &cell->nets[static_cast<std::size_t>(row)];
}

void RcTab::BitBtn1Click()
{
    // The one extraction window of the program (none outside the program).
    if (ExtForm)
        ExtForm->ShowModal();
}

void RcTab::DsfpOpenSBClick()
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

void RcTab::OpenDspfFile(const std::string& path)
{
    const ErrorArea errors{ErrLabel, ErrLabel1, ErrLabel2, ScrollBox10};

    // Built before anything is replaced: a failure here leaves the old
    // document, list, overlay and file name as they were. Memory running
    // out while reading is a reading error, shown where a damaged file's is.
    std::unique_ptr<Dspf> document;
    try {
        document = std::make_unique<Dspf>(path.c_str());
    } catch (const std::bad_alloc&) {
        show_error_area(errors, true, "", Dspf::out_of_memory);
        return;
    }
    DspfFileName->setText(QString::fromStdString(path));
    ReleaseDspf();
    rc_state.dspf = std::move(document);

    // A damaged file shows where reading stopped. A file that read whole
    // but holds nothing for this cell would otherwise give an empty list
    // and no overlay without a word: the red line says what the file has.
    const bool parse_error = rc_state.dspf->has_error();
    show_error_area(errors, parse_error, rc_state.dspf->error_before,
                    parse_error ? rc_state.dspf->error_from : subcircuit_mismatch(*rc_state.dspf, CellName()));

    if (const DspfCell* cell = rc_state.dspf->find_cell(CellName())) {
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

void RcTab::ShowRsCBClick()
{
    DrawRcOverlay();
}

void RcTab::NetsLBClickCheck()
{
    DrawRcOverlay();
}

void RcTab::NetsCheckAllSBClick()
{
    {
        const QSignalBlocker quiet(NetsLB);
        for (int i = 0; i < NetsLB->count(); ++i)
            NetsLB->item(i)->setCheckState(Qt::Checked);
    }
    DrawRcOverlay();
}

void RcTab::NetsUncheckAllSBClick()
{
    {
        const QSignalBlocker quiet(NetsLB);
        for (int i = 0; i < NetsLB->count(); ++i)
            NetsLB->item(i)->setCheckState(Qt::Unchecked);
    }
    DrawRcOverlay();
}

void RcTab::CFilterCBClick()
{
    DrawRcOverlay();
}

void RcTab::CFilterEditChange()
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

void RcTab::DrawRcOverlay()
{
    std::vector<const DspfNet*> checked;
    for (int i = 0; i < NetsLB->count(); ++i)
        if (NetsLB->item(i)->checkState() == Qt::Checked)
            if (const DspfNet* net = NetOfItem(i))
                checked.push_back(net);

    RcOverlayInput input;
    input.dspf = rc_state.dspf.get();
    input.cellName = CellName();
    input.checkedNets = checked;
    input.view = window.View();
    // A window without a layout file has no unit: nothing can be placed.
    const CellView* cell1 = window.Cell1();
    input.metresPerUnit =
        cell1 && cell1->file ? cell1->file->db_in_meters : std::numeric_limits<double>::quiet_NaN();
    input.showResistors = ShowRsCB->isChecked();
    input.showGroundCaps = ShowGndCsCB->isChecked();
    input.showCouplingCaps = ShowCouplingCB->isChecked();
    input.resistorColor = RColorBox->Selected();
    input.groundCapColor = GndCColorBox->Selected();
    input.couplingCapColor = CColorBox->Selected();
    input.minCapacitance = capacitance_minimum(CFilterCB->isChecked(), CFilterEdit->text().toStdString());

    const Point size = window.BoxSize();
    RcHitLists hits;
    rc_state.overlay_bitmap = TD::Lithoscan::DrawRcOverlay(size.x, size.y, input, hits);
    rc_state.groundCaps = std::move(hits.groundCaps);
    rc_state.couplingCaps = std::move(hits.couplingCaps);
    rc_state.resistors = std::move(hits.resistors);
    window.RequestCompose();
}

void RcTab::ShowRcUnderMouse(const Point& pixel)
{
    if (!window.PageShown(ExtractionSheet))
        return;
    const RcUnderMouse found =
        rc_under_mouse(rc_state.groundCaps, rc_state.couplingCaps, rc_state.resistors, pixel, ShowRsCB->isChecked(),
                       ShowGndCsCB->isChecked(), ShowCouplingCB->isChecked());
    CapLabel->setText(from_file_bytes(cap_label_text(found.cap)));
    ResLabel->setText(from_file_bytes(res_label_text(found.res)));
}

void RcTab::MouseOver(const Point& pixel)
{
    ShowRcUnderMouse(pixel);
}

void RcTab::ViewChanged()
{
    DrawRcOverlay();
}

void RcTab::DrawOverlay(platform::TCanvas* canvas, const RenderRequest&)
{
    if (rc_state.overlay_bitmap.get())
        canvas->Draw(0, 0, *rc_state.overlay_bitmap.get());
}

} // namespace TD::Lithoscan
