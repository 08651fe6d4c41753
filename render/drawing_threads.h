#pragma once
// The system threads a drawing runs at once, made ahead.

namespace TD::Lithoscan {

// Starts the system threads a drawing runs at once (a pool thread per
// processor, the picture's whitening, the page backing) to wait idle for
// it: a program that draws calls this as it starts, so that its first
// drawing does not make them, at a tenth of a millisecond or more each on
// a virtual machine, most of it while the drawing waits.
void keep_drawing_threads_ready();

} // namespace TD::Lithoscan
