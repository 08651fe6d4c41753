/*
 * Parses a whole ASCII GDS file as one sequence (header, structures, ENDLIB) and copies the header
 * values into the file whether or not the parse succeeded.
 */
#include "gds_ascii/library.h"

#include "gds_ascii/failure_report.h"
#include "gds_ascii/header_records.h"
#include "gds_ascii/structure.h"
#include "model/gds_file.h"

namespace TD::GdsAsc {

Match LibraryRule::parse(Iterator first, Iterator last) const
{
    HeaderValues values;
    // Structures are separated by blanks and may be absent; the repeat stops quietly, leaving
    // ENDLIB to fail on any leftover text.
    const auto structures = util::make_repeat(StructureRule(file_), util::space_rule, 0, util::no_maximum);
    const Match m = sequence(make_header_grammar(values), structures, KeywordRule("ENDLIB")).parse(first, last);

    // Stored before the failure check, so a partial parse keeps what the header read.
    file_->version = static_cast<int>(values.version);
    file_->library_name = values.library_name;
    file_->set_units(values.first_unit, values.second_unit);
    if (!m.matched) {
        file_->log << "parsing error, starting at position " << static_cast<unsigned long long>(m.stop.position())
                   << " from the beginning of the file.\nBuffer:\n";
        write_failure_text(file_->log, m.stop, last);
    }
    return m;
}

} // namespace TD::GdsAsc
