#pragma once
// The Extraction window ("Extraction"): picks the outside RC extractor and
// its configuration file, shows and edits the configuration text, starts the
// extractor on it and shows the log it leaves beside the configuration.
//
// One instance, `ExtForm`, is made at program start by the main window and
// kept hidden for the whole run; the layout window's RC tab shows it
// modally (`ShowModal`). What the user entered (both names, the editor text)
// persists from one showing to the next; nothing of it is stored.
//
// The extractor runs as a separate process, started from the argument
// vector [executable, configuration path] in the configuration's folder,
// never through a shell. `Timer1` watches it every 200 ms, shown or hidden;
// when it has ended it is reaped and `Running` is 0 before the log is shown
// or its absence reported. The extractor outlives the window.
#include <QDialog>

#include "platform/gui/modal_result.h"
#include "platform/gui/timer.h"
#include "platform/message_box.h"
#include "rc_extraction/extractor_runner.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QToolButton;

class TExtForm : public QDialog {
public:
    explicit TExtForm(QWidget* owner = nullptr);
    // A running extractor is neither stopped nor waited for.
    ~TExtForm() override;
    TExtForm(const TExtForm&) = delete;
    TExtForm& operator=(const TExtForm&) = delete;

    QTabWidget* PageControl1;  // tab 0 "Configuration", tab 1 "Log"
    QWidget* Panel1;           // tool strip along the top
    QWidget* TabSheet1;        // "Configuration"
    QWidget* TabSheet2;        // "Log"
    QToolButton* StartButton;  // "Start Extractor"
    QWidget* Panel2;           // the two file rows of the Configuration tab
    QLabel* Label4;            // "Configuration File:"
    QToolButton* ConfigOpenSB; // picks the configuration file
    QLineEdit* ConfigFileName; // configuration path, read-only to the user
    TD::platform::FileDialogRequest ConfigOpenDialog;
    QPlainTextEdit* ConfigMemo; // the configuration text, editable
    QPlainTextEdit* LogMemo;    // the extractor's log, read-only
    QLabel* Label1;             // "Extractor Executable:"
    QToolButton* PathButton;    // picks the extractor executable
    QLineEdit* PathEdit;        // executable path, read-only to the user
    TD::platform::FileDialogRequest ExOpenDialog;
    TD::platform::TTimer Timer1; // 200 ms, watches the extractor
    QToolButton* SaveConfigSB;   // "Save Config File"
    QPushButton* BitBtn1;        // "Close"

    // 1 while an extractor started here is watched, else 0.
    int Running = 0;
    // The extractor last started, watched until its end is seen.
    TD::Lithoscan::ExtractorRunner ProcessInfo;

    // Event handlers, named after the events of the controls above.
    void FormShow();
    void PathButtonClick();
    void ConfigOpenSBClick();
    void ConfigMemoChange();
    void SaveConfigSBClick();
    void ConfigFileNameChange();
    void PathEditChange();
    void StartButtonClick();
    void Timer1Timer();

    // Shows the window modally until Close: mrCancel.
    TD::platform::TModalResult ShowModal();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void write_configuration(const std::string& file_name);
};

// The one instance, made at program start (null before).
extern TExtForm* ExtForm;
