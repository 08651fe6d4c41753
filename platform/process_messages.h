#pragma once
// Lets pending window messages run (the component library's
// Application->ProcessMessages), so windows repaint during a long job on the
// GUI thread. Does nothing without an application or off its thread.
namespace TD::platform {

void process_messages();

} // namespace TD::platform
