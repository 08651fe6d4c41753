/*
 * Reads one ASCII structure. StructureRule runs the header rules, the element list bound to a
 * fresh cell, and ENDSTR as one sequence. It then names the cell, hands a matched one to the file,
 * and logs the name and, on failure, the offset and the failing text. StrnameRule keeps state
 * through the name pointer; the other leaf rules keep none.
 */
#include "gds_ascii/structure.h"

#include <memory>

#include "gds_ascii/element_list.h"
#include "gds_ascii/failure_report.h"
#include "gds_ascii/timestamp.h"
#include "model/cellview.h"
#include "model/gds_file.h"

namespace TD::GdsAsc {

Match BgnstrRule::parse(Iterator first, Iterator last) const
{
    // Local and dropped on return: the date-times are checked for form only.
    TimestampFields fields;
    return TimestampRule("STRUCT", fields).parse(first, last);
}

Match StrnameRule::parse(Iterator first, Iterator last) const
{
    return blank_word(name).parse(first, last);
}

Match StrclassRule::parse(Iterator first, Iterator last) const
{
    return parse_keyword("STRCLASS", first, last);
}

Match EndstrRule::parse(Iterator first, Iterator last) const
{
    return parse_keyword("ENDSTR", first, last);
}

Match StructureRule::parse(Iterator first, Iterator last) const
{
    // The cell exists before the elements are read because ElementRule stores into it as each
    // element matches.
    auto cell = std::make_unique<Lithoscan::CellView>("noname", file);
    std::string name;
    const Match m = sequence(BgnstrRule{}, StrnameRule(&name), util::OptionalRule(StrclassRule{}),
                             make_element_list(ElementRule(cell.get()), util::EmptyRule{}, 0, util::no_maximum),
                             EndstrRule{})
                        .parse(first, last);
    // Named even when the parse failed; a failed cell is destroyed when `cell` goes out of scope.
    cell->cell.name = name;
    if (m.matched)
        file->add_cell(std::move(cell));
    // Nothing is logged while no name has been read.
    if (!name.empty()) {
        file->log << name << '\n';
        if (!m.matched) {
            // The offset counts from the start of this structure, not from the start of the file.
            file->log << "struct record failed at position: " << static_cast<unsigned long long>(m.stop - first)
                      << " from beginning\nBuffer:\n";
            write_failure_text(file->log, m.stop, last);
        }
    }
    return m;
}

} // namespace TD::GdsAsc
