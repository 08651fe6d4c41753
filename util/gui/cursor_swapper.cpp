/*
 * Saves the shown cursor, shows another and puts the saved one back on destruction.
 */
#include "util/gui/cursor_swapper.h"

namespace TD::util {

CursorSwapper::CursorSwapper(TCursor cursor) : previous(platform::screen_cursor())
{
    platform::set_screen_cursor(cursor);
}

CursorSwapper::~CursorSwapper()
{
    platform::set_screen_cursor(previous);
}

} // namespace TD::util
