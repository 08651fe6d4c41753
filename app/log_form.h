#pragma once
// The log window ("Log"): a read-only memo that the project manager fills
// with a loaded file's messages and shows from its "parsing log" button.
// Made once at start-up and hidden until then.
#include <QPlainTextEdit>
#include <QWidget>

class TLogForm : public QWidget {
public:
    explicit TLogForm(QWidget* owner = nullptr);

    QPlainTextEdit* LogMemo;

protected:
    void showEvent(QShowEvent* event) override;
};

// The one instance made at start-up (null before).
extern TLogForm* LogForm;
