/*
 * Reads a whole binary GDSII library. LibraryRule builds the header, mask, structure and ENDLIB
 * grammar around one heap-allocated ReadState, runs it inside a catch-all, and then stores the
 * version, name and units into the file. StructureRule reads each structure's header, binds a
 * fresh CellView into the state for the body, checks ENDSTR, and either hands the cell to the file
 * or logs a hex dump from the failure. The element rules find their target only through
 * ReadState::cell_view, so it must be set for the body and cleared afterwards.
 */
#include "gds_binary/library_rule.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "gds_binary/rule_builders.h"
#include "model/cellview.h"
#include "model/gds_file.h"
#include "util/hex.h"

namespace TD::Lithoscan {

using namespace binary_grammar;

namespace {

// Bytes shown after a structure's failing record.
constexpr std::int64_t dump_limit = 2048;

// The structure being filled, published to the element rules for exactly
// the time of its body, exceptions included.
class BoundCellView {
public:
    BoundCellView(ReadState* state, CellView* view) : state_(state) { state_->cell_view = view; }
    // Runs on every exit, exceptions too, so element rules never keep a pointer to a view that is
    // moved away or destroyed.
    ~BoundCellView() { state_->cell_view = nullptr; }
    // Not copyable, so exactly one binding clears the pointer.
    BoundCellView(const BoundCellView&) = delete;
    BoundCellView& operator=(const BoundCellView&) = delete;

private:
    ReadState* state_;
};

void report_structure_failure(std::ostream& log, GdsIterator first, GdsIterator stop, GdsIterator last)
{
    // The offset counts from this structure's BGNSTR.
    log << "struct record failed at position: " << static_cast<std::uint64_t>(stop - first)
        << " from beginning\n";
    std::vector<unsigned char> bytes;
    GdsIterator pos = stop;
    // Stops after 2048 bytes or at the end; with 100 bytes left, all 100 are shown.
    while (!(pos == last) && static_cast<std::int64_t>(bytes.size()) < dump_limit) {
        bytes.push_back(*pos);
        ++pos;
    }
    log << "Buffer at failed position: \n" << util::to_hex(bytes, true) << "\n";
    // Also true when exactly 2048 bytes remained, since the loop then ends at `last`.
    if (pos == last)
        log << "End of file\n";
}

} // namespace

StructureRule::StructureRule(GdsFile* file_, ReadState* state_)
    : file(file_), state(state_), body(make_element_repeat(state_))
{
}

GdsMatch StructureRule::parse(GdsIterator first, GdsIterator last) const
{
    // Created before the header so the body has a target; destroyed on return unless handed to the
    // file.
    auto view = std::make_unique<CellView>("noname", file);
    std::string name;
    const auto header = sequence(FixedRecordRule<24>(RecordCode::bgnstr), StrnameRule(&name, &state->buffer),
                                 optional(VariableRecordRule(RecordCode::strclass, &state->buffer)));
    GdsMatch r = header.parse(first, last);
    // Logged before the body is read, and also when the header failed after STRNAME.
    if (!name.empty())
        file->log << name << "\n";
    if (r.matched) {
        // The binding covers only the body and ENDSTR; its destructor clears the state's view
        // before the cell is moved to the file.
        BoundCellView bound(state, view.get());
        // The repeat always matches; a broken element just ends it, and the failure shows up when
        // ENDSTR is not found there.
        r = body.parse(r.stop, last);
        r = EmptyRecordRule(RecordCode::endstr).parse(r.stop, last);
    }
    // Named on both paths; a failed cell is destroyed with `view`.
    view->cell.name = name;
    if (r.matched)
        file->add_cell(std::move(view));
    else if (!name.empty())
        report_structure_failure(file->log, first, r.stop, last);
    return r;
}

GdsMatch LibraryRule::parse(GdsIterator first, GdsIterator last) const
{
    int version = 0;
    std::string library_name;
    double user_unit = 0.0, meter_unit = 0.0;
    GdsMatch r{false, first};
    try {
        // The record buffer and working values live on the heap, once per
        // read; the grammar around them is small and built once.
        auto state = std::make_unique<ReadState>(file);
        RecordBuffer* buffer = &state->buffer;
        // At least one MASK, then ENDMASKS, and the whole group is accepted only after FORMAT.
        const auto masks = sequence(util::RepeatRule<VariableRecordRule, util::EmptyRule>(
                                        VariableRecordRule(RecordCode::mask, buffer), util::EmptyRule{}, 1,
                                        util::RepeatRule<VariableRecordRule, util::EmptyRule>::unbounded),
                                    EmptyRecordRule(RecordCode::endmasks));
        // One StructureRule, built here, serves every structure; its element grammar points into
        // `state`.
        const auto structures = util::RepeatRule<StructureRule, util::EmptyRule>(
            StructureRule(file, state.get()), util::EmptyRule{}, 0,
            util::RepeatRule<StructureRule, util::EmptyRule>::unbounded);
        const auto library = sequence(
            HeaderRule(&version), FixedRecordRule<24>(RecordCode::bgnlib),
            optional(FixedRecordRule<2>(RecordCode::libdirsize)), optional(VariableRecordRule(RecordCode::srfname, buffer)),
            optional(FixedRecordRule<2>(RecordCode::libsecur)), LibnameRule(&library_name, buffer),
            optional(VariableRecordRule(RecordCode::reflibs, buffer)), optional(VariableRecordRule(RecordCode::fonts, buffer)),
            optional(VariableRecordRule(RecordCode::attrtable, buffer)),
            optional(FixedRecordRule<2>(RecordCode::generations)),
            optional(sequence(FixedRecordRule<2>(RecordCode::format), optional(masks))),
            UnitsRule(&user_unit, &meter_unit), structures, EmptyRecordRule(RecordCode::endlib));
        // If this throws, `r` keeps its initial no-match value and the handlers return at once.
        r = library.parse(first, last);
    } catch (const std::bad_alloc&) {
        // Caught before std::exception, which bad_alloc derives from, so memory failures get their
        // own line.
        file->log << "Error: out of memory\n";
        return {false, first};
    } catch (const std::exception& e) {
        file->log << "Error: " << e.what() << "\n";
        return {false, first};
    } catch (...) {
        file->log << "Internal Error\n";
        return {false, first};
    }
    // Written after a match and after a grammar failure alike, so header values read before the
    // failure still reach the file; absent ones stay 0, empty and 0.0.
    file->version = version;
    file->library_name = library_name;
    file->set_units(user_unit, meter_unit);
    if (!r.matched)
        file->log << "parsing error, starting at position " << static_cast<std::uint64_t>(r.stop - first)
                  << " from the beginning of the file.\n";
    return r;
}

} // namespace TD::Lithoscan
