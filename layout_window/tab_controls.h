#pragma once
// Small makers of the tab pages' controls, shared by the files that build
// the layout window's tabs.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>

#include "platform/gui/application.h"

namespace TD::Lithoscan::tab_controls {

inline QWidget* page(QTabWidget* tabs, const char* caption)
{
    auto* w = new QWidget(tabs);
    tabs->addTab(w, QString::fromUtf8(caption));
    return w;
}

inline QCheckBox* check_box(QWidget* parent, QLayout* layout, const char* caption, bool ticked)
{
    auto* b = new QCheckBox(QString::fromUtf8(caption), parent);
    b->setChecked(ticked);
    layout->addWidget(b);
    return b;
}

inline QRadioButton* radio(QWidget* parent, QLayout* layout, const char* caption, bool checked = false)
{
    auto* b = new QRadioButton(QString::fromUtf8(caption), parent);
    b->setChecked(checked);
    if (layout)
        layout->addWidget(b);
    return b;
}

inline QPushButton* push_button(QWidget* parent, QLayout* layout, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    if (layout)
        layout->addWidget(b);
    return b;
}

// Runs `handler` when the button becomes checked, also when set from code
// (a click handler of the component library does the same).
inline void on_checked(QAbstractButton* b, QObject* context, std::function<void()> handler)
{
    QObject::connect(b, &QAbstractButton::toggled, context, platform::guarded([handler](bool on) {
        if (on)
            handler();
    }));
}

// Runs `handler` whenever the box's state changes, from the user or from
// code.
inline void on_toggled(QAbstractButton* b, QObject* context, std::function<void()> handler)
{
    QObject::connect(b, &QAbstractButton::toggled, context, platform::guarded([handler](bool) { handler(); }));
}

// Runs `handler` when the button is clicked.
inline void on_clicked(QAbstractButton* b, QObject* context, std::function<void()> handler)
{
    QObject::connect(b, &QAbstractButton::clicked, context, platform::guarded([handler] { handler(); }));
}

} // namespace TD::Lithoscan::tab_controls
