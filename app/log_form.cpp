/*
 * Defines the log window, a top-level window filled by one read-only text memo, and the global
 * pointer to its single instance.
 */
#include "app/log_form.h"

#include <QVBoxLayout>

#include "platform/gui/centre.h"

TLogForm* LogForm = nullptr;

TLogForm::TLogForm(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setWindowTitle("Log");
    resize(514, 538);
    setMinimumSize(200, 100);
    LogMemo = new QPlainTextEdit(this);
    LogMemo->setReadOnly(true);
    LogMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LogMemo);
}

void TLogForm::showEvent(QShowEvent* event)
{
    // Centring runs on every show, so the window reappears over the main window each time.
    TD::platform::centre_on_main_window(*this);
    QWidget::showEvent(event);
}
