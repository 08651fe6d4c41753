#pragma once
// Small builders for the controls of the layout window's tabs: pages,
// captioned controls with their hints placed in a layout (none when the
// layout is null), and the click of a radio button, which runs when the
// button becomes selected, also when code selects it (as a click handler of
// the component library does).
#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

#include "platform/gui/application.h"

namespace TD::Lithoscan::tab_widgets {

// A new page of the tab control, added last.
inline QWidget* page(QTabWidget* tabs, const char* caption)
{
    auto* w = new QWidget(tabs);
    tabs->addTab(w, QString::fromUtf8(caption));
    return w;
}

inline QRadioButton* radio(QWidget* parent, QLayout* layout, const char* caption, const char* hint = nullptr,
                           bool checked = false)
{
    auto* b = new QRadioButton(QString::fromUtf8(caption), parent);
    if (hint)
        b->setToolTip(QString::fromUtf8(hint));
    b->setChecked(checked);
    if (layout)
        layout->addWidget(b);
    return b;
}

inline QCheckBox* check_box(QWidget* parent, QLayout* layout, const char* caption, const char* hint, bool ticked)
{
    auto* b = new QCheckBox(QString::fromUtf8(caption), parent);
    if (hint)
        b->setToolTip(QString::fromUtf8(hint));
    b->setChecked(ticked);
    layout->addWidget(b);
    return b;
}

inline QPushButton* push_button(QWidget* parent, QLayout* layout, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    layout->addWidget(b);
    return b;
}

inline QLineEdit* edit(QWidget* parent, QLayout* layout, const char* hint, const char* text = "")
{
    auto* e = new QLineEdit(QString::fromUtf8(text), parent);
    if (hint)
        e->setToolTip(QString::fromUtf8(hint));
    layout->addWidget(e);
    return e;
}

inline QToolButton* speed_button(QWidget* parent, QLayout* layout, const char* caption, const char* hint)
{
    auto* b = new QToolButton(parent);
    b->setText(QString::fromUtf8(caption));
    if (hint)
        b->setToolTip(QString::fromUtf8(hint));
    layout->addWidget(b);
    return b;
}

// The two groups both tabs share, stacked in a column added to `row`:
// "Clipping Options" (no clipping, selected / clip by grid lines) and
// "Source" (window, selected / selection).
struct ClipAndSource {
    QGroupBox *clipping, *source;
    QRadioButton *no_clip, *clip, *window, *selection;
};

inline ClipAndSource clip_and_source(QWidget* parent, QBoxLayout* row)
{
    ClipAndSource g;
    auto* column = new QVBoxLayout;
    g.clipping = new QGroupBox("Clipping Options", parent);
    auto* clipping = new QVBoxLayout(g.clipping);
    g.no_clip = radio(g.clipping, clipping, "no clipping", "don't clip the shapes", true);
    g.clip = radio(g.clipping, clipping, "clip by grid lines", "clipping causes rounding to nearest integer");
    column->addWidget(g.clipping);
    g.source = new QGroupBox("Source", parent);
    auto* source = new QVBoxLayout(g.source);
    g.window = radio(g.source, source, "window", "export window", true);
    g.selection = radio(g.source, source, "selection", "export current selection");
    column->addWidget(g.source);
    column->addStretch(1);
    row->addLayout(column);
    return g;
}

// `handler` runs, guarded, whenever `b` becomes selected.
inline void on_click(QRadioButton* b, QObject* context, std::function<void()> handler)
{
    QObject::connect(b, &QRadioButton::toggled, context, platform::guarded([handler](bool on) {
                         if (on)
                             handler();
                     }));
}

// `handler` runs, guarded, on every click of `b`.
inline void on_click(QAbstractButton* b, QObject* context, std::function<void()> handler)
{
    QObject::connect(b, &QAbstractButton::clicked, context, platform::guarded([handler] { handler(); }));
}

// `handler` runs, guarded, whenever the check state of `b` changes, from the
// user or from code.
inline void on_toggle(QAbstractButton* b, QObject* context, std::function<void()> handler)
{
    QObject::connect(b, &QAbstractButton::toggled, context, platform::guarded([handler](bool) { handler(); }));
}

// `handler` runs, guarded, on every change of the edit's text, also by code.
inline void on_change(QLineEdit* e, QObject* context, std::function<void()> handler)
{
    QObject::connect(e, &QLineEdit::textChanged, context, platform::guarded([handler] { handler(); }));
}

} // namespace TD::Lithoscan::tab_widgets
