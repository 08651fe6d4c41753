#pragma once
// Makes Qt message boxes the default behind `message_box` (platform/
// message_box.h). The program and the widget tests call it once at start;
// a scripted implementation installed later still takes precedence.
namespace TD::platform {

void use_qt_message_boxes();

} // namespace TD::platform
