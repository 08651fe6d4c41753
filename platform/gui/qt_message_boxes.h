#pragma once
// Makes Qt message boxes the default behind `message_box` (platform/
// message_box.h). The program and the widget tests call it once at start;
// a scripted implementation installed later still takes precedence.
#include <QStringList>
#include <string>

namespace TD::platform {

void use_qt_message_boxes();

// A dialog filter ("Layouts (*.gds)|*.gds;*.gds2|All files|*") as the Qt
// file dialog's name filters: "Layouts (*.gds *.gds2)", "All files (*)".
QStringList qt_filters(const std::string& filter);

} // namespace TD::platform
