/*
 * Reads the coordinates of an element in one of three forms, tried as RECT, then XY list, then
 * bare point, each from the same start. Every form parses into locals and writes the shape into
 * the target only after its whole grammar has matched. A null target turns each form into a pure
 * syntax check. The XY list collects its pairs through an action that copies the two numbers just
 * parsed.
 */
#include "gds_ascii/xy.h"

namespace TD::GdsAsc {

namespace {

using util::CharRule;
using util::space_rule;

// Appends the pair (*x, *y) that the rule before it has just read.
struct PushPointAction {
    util::Polygon<int>* target;
    const int* x;
    const int* y;

    // Reads the locals through pointers, so it must run after the pair's numbers have been parsed
    // and before the next pair overwrites them.
    void operator()(Iterator, Iterator) const { target->emplace_back(*x, *y); }
};

Match parse_rect(Iterator first, Iterator last, Lithoscan::XyShape* target)
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const auto grammar = sequence(keyword_blank("RECT"), CharRule('('), space_rule, signed_int(&x1), space_rule,
                                  signed_int(&y1), space_rule, CharRule(','), space_rule, signed_int(&x2),
                                  space_rule, signed_int(&y2), space_rule, CharRule(')'));
    const Match m = grammar.parse(first, last);
    if (m.matched && target) {
        util::Polygon<int, 4> box;
        // Corner order example: RECT (0 0, 10 5) gives (0,0), (10,0), (10,5), (0,5).
        box.v = {{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}};
        target->set_box(box);
    }
    return m;
}

Match parse_xy(Iterator first, Iterator last, Lithoscan::XyShape* target)
{
    int count = 0, x = 0, y = 0;
    util::Polygon<int> points;
    const auto pair = util::ActionRule(sequence(space_rule, signed_int(&x), space_rule, signed_int(&y)),
                                       PushPointAction{&points, &x, &y});
    // With zero pairs the list can still match, giving an empty polygon.
    const auto grammar = sequence(keyword_blank("XY"), signed_int(&count), space_rule, CharRule('('),
                                  util::make_repeat(pair, CharRule(','), 0, util::no_maximum), space_rule,
                                  CharRule(')'));
    const Match m = grammar.parse(first, last);
    // `points` is moved in only on a full match; a failed list leaves the target untouched.
    if (m.matched && target)
        target->set_polygon(std::move(points));
    return m;
}

Match parse_point(Iterator first, Iterator last, Lithoscan::XyShape* target)
{
    int x = 0, y = 0;
    const auto grammar = sequence(space_rule, CharRule('('), space_rule, signed_int(&x), space_rule,
                                  signed_int(&y), space_rule, CharRule(')'));
    const Match m = grammar.parse(first, last);
    if (m.matched && target)
        target->set_point({x, y});
    return m;
}

} // namespace

Match XyRule::parse(Iterator first, Iterator last) const
{
    // Each form restarts at `first`; a form that fails has written only its own locals, so nothing
    // carries over.
    if (const Match m = parse_rect(first, last, target); m.matched)
        return m;
    if (const Match m = parse_xy(first, last, target); m.matched)
        return m;
    // The last form's result is returned unchanged, so a failure reports where the bare-point
    // attempt stopped.
    return parse_point(first, last, target);
}

} // namespace TD::GdsAsc
