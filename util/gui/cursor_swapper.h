#pragma once
// Shows a cursor application-wide for the life of a scope (the hourglass
// during long drawing, loading and scanning; crDefault while an error box
// interrupts such a job) and restores the one shown before, also when an
// exception leaves the scope. A no-op without a GUI application.
#include "platform/gui/screen_cursor.h"
#include "util/no_copy.h"

namespace TD::util {

using platform::TCursor;

class CursorSwapper : NoCopy {
public:
    explicit CursorSwapper(TCursor cursor);
    ~CursorSwapper();

private:
    TCursor previous;
};

} // namespace TD::util
