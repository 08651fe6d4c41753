#pragma once
// The grammars of the DSPF record lines: capacitor and resistor lines of a
// subcircuit body, pin lines of a net block.
//
// Each is bound to the record it fills, to the multiplier its value's scale
// letter writes, and to the name pool its names go into; the caller starts
// every attempt on a fresh record and multiplier, and multiplies the value
// by the multiplier once the whole line matched. The node names read the
// header characters when the grammar is made.
#include <cstddef>
#include <string_view>

#include "dspf/line_rules.h"
#include "dspf/records.h"
#include "dspf/value_rules.h"
#include "grammar/composite_rules.h"
#include "grammar/leaf_rules.h"
#include "grammar/makers.h"
#include "grammar/number_rules.h"
#include "grammar/skip_past_rule.h"

namespace TD::Lithoscan {

namespace record_lines_detail {

// A capacitor's or resistor's own name: stored without looking for an
// equal recent one, as these names do not recur.
inline auto element_name_into(DspfName* target, DspfNamePool* pool)
{
    return util::ActionRule(util::IdentifierRule{}, AssignNameAction(target, pool, false));
}

inline auto capacitance(double* value, double* multiplier)
{
    return make_dspf_value(value, multiplier, 'F');
}

// The optional coordinate pair: both numbers or nothing consumed.
inline auto position(double* x, double* y)
{
    using util::SpaceRule;
    return util::OptionalRule(util::make_sequence(SpaceRule{}, util::RealRule(x), SpaceRule{}, util::RealRule(y)));
}

// Sets `*target` to the matched bytes, which stay in the text being read.
struct ViewAction {
    std::string_view* target = nullptr;

    explicit ViewAction(std::string_view* target_) : target(target_) {}

    void operator()(const char* first, const char* stop) const
    {
        *target = {first, static_cast<std::size_t>(stop - first)};
    }
};

// A resistor's annotations after blanks, "$_#3#4 $SN=M1", stored as one
// pair once it is known how much of them the line has: both when the whole
// matched; when the line breaks off after the first, that one alone (what
// matched before a break stays assigned) and the rule fails.
struct AnnotationsRule {
    DspfNamePair* target = nullptr;
    DspfNamePool* pool = nullptr;

    AnnotationsRule(DspfNamePair* target_, DspfNamePool* pool_) : target(target_), pool(pool_) {}

    util::Match<const char*> parse(const char* first, const char* last) const
    {
        using util::ActionRule;
        using util::LiteralRule;
        const util::SpaceRule blanks;
        std::string_view first_note;
        std::string_view second_note;
        const util::Match<const char*> head = util::make_sequence(
            blanks, LiteralRule("$_#"),
            ActionRule(util::RepeatRule(util::IdentifierRule{}, util::CharRule('#'), 0, util::no_maximum),
                       ViewAction(&first_note))).parse(first, last);
        if (!head.matched)
            return head;
        const util::Match<const char*> tail =
            util::make_sequence(blanks, LiteralRule("$SN"), blanks, util::CharRule('='), blanks,
                                ActionRule(util::IdentifierRule{}, ViewAction(&second_note)))
                .parse(head.stop, last);
        *target = pool->add_pair(first_note.data(), first_note.size(), second_note.data(), second_note.size());
        return tail;
    }
};

} // namespace record_lines_detail

// "C" name, node, node, value with "F" as its unit, each after blanks, and
// the blanks after it (line ends included).
inline auto capacitor_line(DspfCap* cap, double* multiplier, DspfNamePool* pool)
{
    using namespace record_lines_detail;
    const util::SpaceRule blanks;
    return util::make_sequence(DspfSkipLineRule{}, util::CharRule('C'), element_name_into(&cap->name, pool), blanks,
                               DspfNodeNameRule(&cap->node1, pool), blanks, DspfNodeNameRule(&cap->node2, pool),
                               blanks, make_dspf_value(&cap->value, multiplier, 'F'), blanks);
}

// "R" name, node, node, value with "O" as its unit, optionally the
// annotations, then everything up to and including the next line feed.
// "$_#3#4 $SN=M1": either whole, or the position stays after the value;
// what matched before a break stays assigned.
inline auto resistor_line(DspfRes* res, double* multiplier, DspfNamePool* pool)
{
    using namespace record_lines_detail;
    const util::SpaceRule blanks;
    return util::make_sequence(DspfSkipLineRule{}, util::CharRule('R'), element_name_into(&res->name, pool), blanks,
                               DspfNodeNameRule(&res->node1, pool), blanks, DspfNodeNameRule(&res->node2, pool),
                               blanks, make_dspf_value(&res->value, multiplier, 'O'),
                               util::OptionalRule(AnnotationsRule(&res->annotations, pool)),
                               util::SkipPastRule(util::LiteralRule("\n")));
}

// "*|P (name type capacitance [x y])". Each attempt starts with both
// coordinates at `dspf_no_position`, which stay when the line has none.
inline auto pin_line(DspfPin* pin, double* multiplier, DspfNamePool* pool)
{
    using namespace record_lines_detail;
    using util::CharRule;
    const util::SpaceRule blanks;
    return util::make_sequence(DspfSkipLineRule{}, util::LiteralRule("*|P"), blanks, CharRule('('), blanks,
                               DspfNodeNameRule(&pin->name, pool), blanks, util::AnyCharRule(&pin->type), blanks,
                               capacitance(&pin->capacitance, multiplier), position(&pin->x, &pin->y), blanks,
                               CharRule(')'), blanks);
}

// "*|I (name instance pin type capacitance [x y])": the instance name and
// the pin name on the instance are read, not kept.
inline auto inst_pin_line(DspfInstPin* pin, double* multiplier, DspfNamePool* pool)
{
    using namespace record_lines_detail;
    using util::CharRule;
    const util::SpaceRule blanks;
    return util::make_sequence(DspfSkipLineRule{}, util::LiteralRule("*|I"), blanks, CharRule('('), blanks,
                               DspfNodeNameRule(&pin->name, pool), blanks, DspfNodeNameRule(), blanks,
                               util::IdentifierRule{}, blanks, util::AnyCharRule(&pin->type), blanks,
                               capacitance(&pin->capacitance, multiplier), position(&pin->x, &pin->y), blanks,
                               CharRule(')'), blanks);
}

// "*|S (name [x y])": the position brings its own blanks, none between
// name and position.
inline auto sub_node_line(DspfSPin* pin, DspfNamePool* pool)
{
    using namespace record_lines_detail;
    using util::CharRule;
    const util::SpaceRule blanks;
    return util::make_sequence(DspfSkipLineRule{}, util::LiteralRule("*|S"), blanks, CharRule('('), blanks,
                               DspfNodeNameRule(&pin->name, pool), position(&pin->x, &pin->y), blanks, CharRule(')'),
                               blanks);
}

} // namespace TD::Lithoscan
