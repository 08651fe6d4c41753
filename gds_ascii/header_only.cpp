/*
 * Runs the library-level header grammar over a memory buffer and accepts only a header with
 * plausible values.
 */
#include "gds_ascii/header_only.h"

#include "gds_ascii/header_records.h"

namespace TD::GdsAsc {

bool match_header(const char* first, const char* last)
{
    HeaderValues values;
    const auto header = make_header_grammar(values);
    if (!header.parse(first, last).matched)
        return false;
    // A header that matched its syntax is still rejected for version 0 or a unit of 0 or less.
    return values.version != 0 && values.first_unit > 0.0 && values.second_unit > 0.0;
}

} // namespace TD::GdsAsc
