#include "rc_extraction/ext_parameters.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>
#include <string>

#include "platform/gui/application.h"
#include "rc_extraction/extraction_rules.h"

using namespace TD::platform;
using TD::Lithoscan::ExtractorRunner;

TExtForm* ExtForm = nullptr;

namespace {

constexpr char no_file_name_message[] = "File wasn't saved. No file name given.";
constexpr char config_filter[] = "Config Files (*.cfg)|*.cfg|All Files (*)|*";

std::string text_of(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

// The editor's text exactly as typed or loaded: the document's raw text,
// whose paragraph breaks are the text's line ends (the plain-text view
// would also turn non-breaking spaces into blanks).
std::string text_of(const QPlainTextEdit* memo)
{
    return memo->document()->toRawText().replace(QChar::ParagraphSeparator, QChar('\n')).toStdString();
}

void set_text(QPlainTextEdit* memo, const std::string& text)
{
    memo->setPlainText(QString::fromStdString(text));
}

QToolButton* speed_button(QWidget* parent, QStyle::StandardPixmap picture, const QString& caption, QRect where)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setAutoRaise(true);
    if (!caption.isEmpty()) {
        button->setText(caption);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    button->setGeometry(where);
    return button;
}

QLineEdit* file_name_edit(QWidget* parent, QRect where)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(where);
    edit->setReadOnly(true);
    // The edit's hint, kept without being shown: the pick button beside it
    // is the way to set the name.
    edit->setAccessibleDescription("enter file name");
    return edit;
}

QPlainTextEdit* memo(QWidget* parent, bool read_only)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(read_only);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

} // namespace

TExtForm::TExtForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Timer1(this)
{
    // No caption-bar buttons: the window is closed with its Close button.
    setWindowTitle("Extraction");
    resize(635, 684);
    setMinimumSize(600, 360);
    QFont tahoma("Tahoma");
    tahoma.setPixelSize(11);
    setFont(tahoma);

    auto* window_layout = new QVBoxLayout(this);
    window_layout->setContentsMargins(0, 0, 0, 0);
    window_layout->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(41);
    StartButton = speed_button(Panel1, QStyle::SP_MediaPlay, "Start Extractor", QRect(9, 13, 113, 22));
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "Close", Panel1);
    BitBtn1->setGeometry(176, 13, 113, 22);
    BitBtn1->setAutoDefault(false);
    window_layout->addWidget(Panel1);

    PageControl1 = new QTabWidget(this);
    window_layout->addWidget(PageControl1, 1);

    TabSheet1 = new QWidget;
    auto* config_layout = new QVBoxLayout(TabSheet1);
    config_layout->setContentsMargins(0, 0, 0, 0);
    config_layout->setSpacing(0);
    Panel2 = new QWidget(TabSheet1);
    Panel2->setFixedHeight(97);
    config_layout->addWidget(Panel2);

    Label1 = new QLabel("Extractor Executable:", Panel2);
    Label1->move(5, 22);
    Label1->adjustSize();
    PathEdit = file_name_edit(Panel2, QRect(145, 19, 201, 21));
    PathButton = speed_button(Panel2, QStyle::SP_DirOpenIcon, {}, QRect(352, 19, 23, 22));
    PathButton->setToolTip("pick file name");

    Label4 = new QLabel("Configuration File:", Panel2);
    Label4->move(5, 60);
    Label4->adjustSize();
    ConfigFileName = file_name_edit(Panel2, QRect(145, 57, 201, 21));
    ConfigOpenSB = speed_button(Panel2, QStyle::SP_DirOpenIcon, {}, QRect(352, 57, 23, 22));
    ConfigOpenSB->setToolTip("pick file name");
    SaveConfigSB = speed_button(Panel2, QStyle::SP_DialogSaveButton, "Save Config File", QRect(408, 56, 129, 22));
    SaveConfigSB->setEnabled(false);

    ConfigMemo = memo(TabSheet1, false);
    config_layout->addWidget(ConfigMemo, 1);
    PageControl1->addTab(TabSheet1, "Configuration");

    TabSheet2 = new QWidget;
    auto* log_layout = new QVBoxLayout(TabSheet2);
    log_layout->setContentsMargins(0, 0, 0, 0);
    LogMemo = memo(TabSheet2, true);
    log_layout->addWidget(LogMemo);
    PageControl1->addTab(TabSheet2, "Log");
    PageControl1->setCurrentIndex(0);

    ConfigOpenDialog.kind = FileDialogKind::open;
    ConfigOpenDialog.title = "Open Config File";
    ConfigOpenDialog.filter = config_filter;
    ConfigOpenDialog.default_ext = "cfg";
    // A new configuration name is accepted once the user agreed.
    ConfigOpenDialog.create_prompt = true;

    ExOpenDialog.kind = FileDialogKind::open;
    ExOpenDialog.title = "Extractor Executable";
    ExOpenDialog.filter = "Executable Files (*.exe)|*.exe|All Files (*)|*";
    ExOpenDialog.default_ext = "exe";

    // Changes of the edits and the memo are followed through Qt's change
    // signals, so a name or text set from code fires them as typing does.
    // Each handler shows its exceptions in the exception box, also when a
    // click comes from code.
    connect(StartButton, &QToolButton::clicked, this, guarded([this] { StartButtonClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { reject(); }));
    connect(PathButton, &QToolButton::clicked, this, guarded([this] { PathButtonClick(); }));
    connect(ConfigOpenSB, &QToolButton::clicked, this, guarded([this] { ConfigOpenSBClick(); }));
    connect(SaveConfigSB, &QToolButton::clicked, this, guarded([this] { SaveConfigSBClick(); }));
    connect(PathEdit, &QLineEdit::textChanged, this, guarded([this] { PathEditChange(); }));
    connect(ConfigFileName, &QLineEdit::textChanged, this, guarded([this] { ConfigFileNameChange(); }));
    connect(ConfigMemo, &QPlainTextEdit::textChanged, this, guarded([this] { ConfigMemoChange(); }));

    // Start keeps its designed (enabled) state until the first tick.
    Timer1.SetInterval(200);
    Timer1.SetOnTimer([this] { Timer1Timer(); });
    Timer1.SetEnabled(true);

    Running = 0;
}

TExtForm::~TExtForm()
{
    // The watch ends here: the runner hands a still running extractor to the
    // background reaper, which never stops it.
    Timer1.SetEnabled(false);
}

void TExtForm::FormShow()
{
    PageControl1->setCurrentIndex(0);
    LogMemo->clear();
}

void TExtForm::PathButtonClick()
{
    ExOpenDialog.file_name = text_of(PathEdit);
    const FileDialogResult chosen = open_dialog(ExOpenDialog);
    if (chosen.ok())
        PathEdit->setText(QString::fromStdString(chosen.file_name()));
}

void TExtForm::ConfigOpenSBClick()
{
    ConfigOpenDialog.file_name = text_of(ConfigFileName);
    const FileDialogResult chosen = open_dialog(ConfigOpenDialog);
    if (!chosen.ok())
        return;
    const std::string name = chosen.file_name();
    ConfigFileName->setText(QString::fromStdString(name)); // clears the log
    // A name that cannot be read (a new one, or not a file) keeps the editor
    // and the Save button as they were; the name stays shown, so a Save
    // writes the editor's text under it.
    const std::optional<std::string> text = TD::Lithoscan::read_text_file(name);
    if (!text)
        throw std::runtime_error("Cannot open file \"" + name + "\".");
    set_text(ConfigMemo, *text); // enables Save
    // A freshly loaded text counts as saved.
    SaveConfigSB->setEnabled(false);
}

void TExtForm::ConfigMemoChange()
{
    SaveConfigSB->setEnabled(true);
}

void TExtForm::SaveConfigSBClick()
{
    if (!ConfigFileName->text().isEmpty()) {
        write_configuration(text_of(ConfigFileName));
        return;
    }
    // No configuration yet: the text typed in the editor is saved under a
    // name the user gives, which then becomes the configuration. (Running
    // the pick step here would load the chosen file over the typed text.)
    FileDialogRequest target = ConfigOpenDialog;
    target.title = "Save Config File";
    target.file_name.clear();
    target.create_prompt = false;
    target.overwrite_prompt = true;
    const FileDialogResult chosen = save_dialog(target);
    if (!chosen.ok()) {
        ShowMessage(no_file_name_message);
        return;
    }
    write_configuration(chosen.file_name());
    ConfigFileName->setText(QString::fromStdString(chosen.file_name()));
}

void TExtForm::write_configuration(const std::string& file_name)
{
    // A failed write leaves Save enabled: the text is still unsaved.
    if (!TD::Lithoscan::write_text_file(file_name, text_of(ConfigMemo)))
        throw std::runtime_error("Cannot create file \"" + file_name + "\".");
    SaveConfigSB->setEnabled(false);
}

void TExtForm::ConfigFileNameChange()
{
    LogMemo->clear();
}

void TExtForm::PathEditChange()
{
    LogMemo->clear();
}

void TExtForm::StartButtonClick()
{
    // Start follows the timer, so it can still be enabled for one tick after
    // a start: a click then must not start a second extractor (the watch of
    // the first would be lost), nor one without both names.
    const std::string executable = text_of(PathEdit);
    const std::string config_name = text_of(ConfigFileName);
    if (!TD::Lithoscan::extraction_start_enabled(config_name, executable, Running == 1))
        return;
    std::string message;
    switch (ProcessInfo.start(executable, config_name, &message)) {
    case ExtractorRunner::StartResult::started:
        Running = 1;
        break;
    case ExtractorRunner::StartResult::refused:
        // The runner still watches an earlier extractor: so does the window.
        Running = 1;
        break;
    case ExtractorRunner::StartResult::failed:
        Running = 0;
        ShowMessage(message);
        break;
    }
}

void TExtForm::Timer1Timer()
{
    if (Running == 1) {
        // The runner reaps the extractor before it reports the end, and
        // Running is 0 before any box: a tick during the box finds nothing
        // to watch.
        const ExtractorRunner::Watch watch = ProcessInfo.watch();
        if (watch.state != ExtractorRunner::WatchState::running)
            Running = 0;
        try {
            switch (watch.state) {
            case ExtractorRunner::WatchState::log_loaded:
                PageControl1->setCurrentIndex(1);
                set_text(LogMemo, watch.log_text);
                break;
            case ExtractorRunner::WatchState::log_missing:
                ShowMessage(watch.message);
                break;
            default:
                // Still running, nothing watched, or a log that could not be
                // read (dropped without a message).
                break;
            }
        } catch (...) {
            // Whatever fails while the log is handled is dropped; the Start
            // button below is updated as after any tick.
        }
    }
    StartButton->setEnabled(
        TD::Lithoscan::extraction_start_enabled(text_of(ConfigFileName), text_of(PathEdit), Running == 1));
}

TModalResult TExtForm::ShowModal()
{
    return show_modal(*this);
}

void TExtForm::showEvent(QShowEvent* event)
{
    // A window restored by the system is no new showing.
    if (!event->spontaneous()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        FormShow();
    }
    QDialog::showEvent(event);
}
