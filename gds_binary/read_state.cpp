/*
 * Returns an element's working values to their defaults, so absent optional records read as zero,
 * empty or not present.
 */
#include "gds_binary/read_state.h"

namespace TD::Lithoscan {

void TextbodyRec::reset()
{
    strans = StransRec();
    position.release();
    text.clear();
    irregular = false;
}

void ElementValues::reset()
{
    layer = datatype = pathtype = width = bgnextn = endextn = 0;
    xy.release();
    strans = StransRec();
    colrow = ColRow();
    name.clear();
    text.reset();
}

} // namespace TD::Lithoscan
