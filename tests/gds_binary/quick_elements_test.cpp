/*
 * Checks that the reader's direct element readers and its grammar-driven path give identical
 * results on every element shape and on hundreds of corrupted variants of each. `read_body` writes
 * the bytes to a file and reads them as a structure body: zero or more `ElementRule`s into a fresh
 * `CellView` "S", with `direct` switched on or off. Each outcome is captured as a `Reading`: match
 * flag, stop position, exception text and a text dump of the model. `expect_same` compares the
 * two. `variants` builds malformed inputs from a well-formed element by walking its records
 * through their length fields. Further tests guard against two equally empty readings and cover
 * elements that straddle File64 window borders.
 */
#include <cstdint>
#include <exception>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gds_binary/element_rule.h"
#include "gds_binary/quick_elements.h"
#include "model/cellview.h"
#include "model/gds_file.h"
#include "tests/gds_binary/load_fixture.h"
#include "util/file64.h"

namespace TD::Lithoscan {
namespace {

namespace gds = TD::Lithoscan::gds;
using test::absolute_rects;
using test::absolute_texts;

// Everything an element can leave behind: the cell read into (layers with
// their rectangles, polygons and texts in stored order, plain and
// transformed placements), the other cells (placeholders), the warnings
// and the log.
std::string model_text(const GdsFile& file, const Cell& cell)
{
    // Every part is printed in a fixed order, so two models are equal exactly when their dumps are
    // equal strings.
    std::ostringstream out;
    for (const auto& [key, layer] : cell.layer_map) {
        out << "layer " << key << "\n";
        for (const Rect& r : absolute_rects(layer))
            out << " rect " << r.x0 << " " << r.y0 << " " << r.x1 << " " << r.y1 << "\n";
        for (std::size_t i = 0; i < layer.polygons.size(); ++i) {
            out << " polygon";
            for (const Point& p : layer.polygons[i])
                out << " " << p.x << "," << p.y;
            out << "\n";
        }
        for (const auto& t : absolute_texts(layer))
            out << " text " << t.position.x << "," << t.position.y << " " << t.text << "\n";
    }
    // Plain placements come first, then transformed ones with their four matrix entries, so a
    // placement filed in the wrong list shows up in the text.
    for (const auto& i : cell.instances)
        out << "place " << i.cell->name << " " << i.offset.x << "," << i.offset.y << "\n";
    for (std::size_t n = 0; n < cell.transformed_instances.size(); ++n) {
        const auto i = cell.transformed_instances[n];
        out << "place " << i.cell->name << " " << i.offset.x << "," << i.offset.y << " [" << i.matrix.m[0][0] << " "
            << i.matrix.m[0][1] << " " << i.matrix.m[1][0] << " " << i.matrix.m[1][1] << "]\n";
    }
    // The cell list includes placeholder cells created for names that an SREF or AREF references.
    for (const auto& [name, view] : file.cells)
        out << "cell " << name << "\n";
    for (unsigned w : file.warnings)
        out << "warning " << w << "\n";
    // The log is compared too, so both readers must write the same messages.
    out << "log " << file.log.str();
    return out.str();
}

// What reading a structure body gave: whether it matched, where it
// stopped, the text of an exception, and the model.
struct Reading {
    bool matched = false;
    // Byte offset where parsing stopped; it stays 0 when an exception is thrown before the match
    // is returned.
    std::int64_t stop = 0;
    std::string error;
    std::string model;
};

std::ostream& operator<<(std::ostream& out, const Reading& r)
{
    return out << "matched " << r.matched << " stop " << r.stop << " error '" << r.error << "'\n" << r.model;
}

bool operator==(const Reading& a, const Reading& b)
{
    return a.matched == b.matched && a.stop == b.stop && a.error == b.error && a.model == b.model;
}

class QuickElements : public test::GdsLoadTest {
protected:
    // The bytes read as the elements of a structure body, with the direct
    // readers on or off.
    Reading read_body(const std::string& bytes, bool direct)
    {
        // The bytes go to a real file because the reader takes its input through `util::File64`
        // opened from a path.
        const auto path = dir_.write("body.gds", bytes);
        GdsFile file(path.string());
        ReadState state(&file);
        CellView view("S", &file);
        state.cell_view = &view;
        // Zero minimum and no maximum: the rule reads as many elements as it can from the body.
        const util::RepeatRule<ElementRule, util::EmptyRule> body(ElementRule(&state, direct), util::EmptyRule{}, 0,
                                                                  util::no_maximum);
        Reading r;
        // A throw is recorded in `error` instead of ending the test, so the two readers must also
        // fail the same way with the same message.
        try {
            util::File64 input(path.string(), true);
            const GdsMatch m = body.parse(input.begin(), input.end());
            r.matched = m.matched;
            r.stop = m.stop.position();
        } catch (const std::exception& e) {
            r.error = e.what();
        }
        // The model is dumped even after an exception, so whatever was stored before the failure
        // must match as well.
        r.model = model_text(file, view.cell);
        return r;
    }

    // The body read both ways must give the same; gives the direct reading.
    Reading expect_same(const std::string& bytes, const std::string& what)
    {
        const Reading direct = read_body(bytes, true);
        const Reading grammar = read_body(bytes, false);
        EXPECT_EQ(direct, grammar) << what;
        // On a mismatch the offending bytes are kept in `last_bytes_`.
        if (!(direct == grammar))
            last_bytes_ = bytes;
        return direct;
    }
};

struct Record {
    // Start of the record within the element's bytes.
    std::size_t offset;
    // Whole record length from its header, four header bytes included.
    std::size_t length;
};

// The records of a well-formed element, by their length fields.
std::vector<Record> records_of(const std::string& bytes)
{
    std::vector<Record> out;
    for (std::size_t at = 0; at + 4 <= bytes.size();) {
        // The first two bytes of a record hold its length, high byte first; for example 0x00 0x0C
        // gives 12. The walk stops once fewer than four bytes remain.
        const std::size_t length = (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
        out.push_back({at, length});
        at += length;
    }
    return out;
}

// Writes `length` high byte first into the header at `at`; for example 0x0104 becomes 0x01 then
// 0x04.
void set_length(std::string& bytes, std::size_t at, std::size_t length)
{
    bytes[at] = static_cast<char>((length >> 8) & 0xFF);
    bytes[at + 1] = static_cast<char>(length & 0xFF);
}

// The common shapes of elements, with their rarer records.
std::vector<std::pair<std::string, gds::Writer>> elements()
{
    using W = gds::Writer;
    // Mirror only, all three fields, angle only, and magnification only; an empty field means that
    // record is not written.
    const gds::Strans mirror{0x8000, {}, {}};
    const gds::Strans full{0x8000, 2.5, 90.0};
    const gds::Strans angle_only{0, {}, 45.0};
    const gds::Strans mag_only{0, 0.5, {}};
    // Each element is written once by its own Writer; `variants` later mutates the encoded bytes.
    return {
        {"rectangle", W().rectangle(1, 2, 0, 0, 10, 20)},
        {"rectangle across tiles, negative layer and datatype", W().rectangle(-1, -5, -70000, 5, 70000, 80000)},
        {"tilted box", W().boundary(3, 0, {{0, 0}, {10, 10}, {0, 20}, {-10, 10}, {0, 0}})},
        {"polygon", W().boundary(4, 1, {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}, {0, 0}})},
        {"open polygon", W().boundary(4, 1, {{0, 0}, {30, 0}, {30, 10}, {0, 10}})},
        {"flat polygon", W().boundary(4, 1, {{0, 0}, {30, 0}, {40, 0}, {0, 0}})},
        {"one-point boundary", W().boundary(5, 0, {{7, 7}})},
        {"boundary without points", W().boundary(5, 0, {})},
        {"boundary with ELFLAGS and PLEX",
         W().record(gds::BOUNDARY).i16(gds::ELFLAGS, 1).i32(gds::PLEX, 7).i16(gds::LAYER, 2).i16(gds::DATATYPE, 0)
             .xy({{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}}).endel()},
        {"boundary with a property",
         W().record(gds::BOUNDARY).i16(gds::LAYER, 2).i16(gds::DATATYPE, 0).xy({{0, 0}, {5, 0}, {5, 5}, {0, 0}})
             .property(1, "p").endel()},
        {"path", W().path(6, 0, {}, {}, {{0, 0}, {100, 0}})},
        {"path of type 0 and width", W().path(6, 0, 0, 10, {{0, 0}, {100, 0}})},
        {"path of type 1", W().path(6, 0, 1, 10, {{0, 0}, {0, 100}})},
        {"path of type 2, bent", W().path(6, 2, 2, 10, {{0, 0}, {100, 0}, {100, 100}})},
        {"path of type 4", W().path(6, 0, 4, 10, {{0, 0}, {50, 50}}, 3, -2)},
        {"path of type 4 with BGNEXTN only", W().path(6, 0, 4, 10, {{0, 0}, {50, 0}}, 3)},
        {"path of type 3", W().path(6, 0, 3, 10, {{0, 0}, {100, 0}})},
        {"path of negative width", W().path(6, 0, 2, -10, {{0, 0}, {100, 0}})},
        {"path of odd width", W().path(6, 0, 2, 7, {{0, 0}, {100, 0}})},
        {"zero-length path", W().path(7, 0, 2, 10, {{5, 5}, {5, 5}})},
        {"one-point path", W().path(7, 0, 0, 10, {{5, 5}})},
        {"path without points", W().path(7, 0, 0, 10, {})},
        {"path over a closed box", W().path(7, 0, 0, 4, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})},
        {"path with ELFLAGS and PLEX",
         W().record(gds::PATH).i16(gds::ELFLAGS, 0).i32(gds::PLEX, 1).i16(gds::LAYER, 8).i16(gds::DATATYPE, 1)
             .i16(gds::PATHTYPE, 0).i32(gds::WIDTH, 4).xy({{0, 0}, {0, 10}}).endel()},
        {"sref", W().sref("A", {10, 20})},
        {"sref, long name", W().sref("INVERTER_X1", {-10, 20})},
        {"sref, name padded with NULs", W().record(gds::SREF).record(gds::SNAME, std::string("AB\0\0", 4)).xy({{1, 2}}).endel()},
        {"sref, empty name", W().record(gds::SREF).record(gds::SNAME).xy({{1, 2}}).endel()},
        {"sref, mirrored", W().sref("A", {0, 0}, mirror)},
        {"sref, magnified and turned", W().sref("A", {3, 4}, full)},
        {"sref, turned", W().sref("B", {3, 4}, angle_only)},
        {"sref, magnified", W().sref("B", {3, 4}, mag_only)},
        {"sref, identity STRANS", W().sref("B", {3, 4}, gds::Strans{})},
        {"sref of several points", W().record(gds::SREF).text(gds::SNAME, "A").xy({{1, 2}, {3, 4}, {5, 6}}).endel()},
        {"sref of a closed box", W().record(gds::SREF).text(gds::SNAME, "A").xy({{1, 2}, {3, 2}, {3, 4}, {1, 4}, {1, 2}}).endel()},
        {"sref without points", W().record(gds::SREF).text(gds::SNAME, "A").xy({}).endel()},
        {"sref with ELFLAGS and PLEX",
         W().record(gds::SREF).i16(gds::ELFLAGS, 0).i32(gds::PLEX, 1).text(gds::SNAME, "A").xy({{1, 2}}).endel()},
        {"sref with two properties",
         W().record(gds::SREF).text(gds::SNAME, "A").strans(mirror).xy({{1, 2}}).property(1, "x").property(2, "")
             .endel()},
        {"text with a property",
         W().record(gds::TEXT).i16(gds::LAYER, 2).i16(gds::TEXTTYPE, 0).xy({{4, 5}}).text(gds::STRING, "a")
             .property(1, "x").endel()},
        {"aref", W().aref("A", 2, 3, {0, 0}, {20, 0}, {0, 30})},
        {"text", W().text_element(9, 0, {1, 1}, "hi")},
        {"text, negative layer, odd length", W().text_element(-9, 3, {-1, 1}, "odd")},
        {"text, turned and magnified", W().text_element(9, 0, {1, 1}, "VDD", full)},
        {"text, mirrored", W().text_element(9, 0, {1, 1}, "VDD", mirror)},
        {"text with every optional record",
         W().record(gds::TEXT).i16(gds::ELFLAGS, 0).i32(gds::PLEX, 1).i16(gds::LAYER, 2).i16(gds::TEXTTYPE, 1)
             .i16(gds::PRESENTATION, 5).i16(gds::PATHTYPE, 0).i32(gds::WIDTH, 10).strans(full).xy({{4, 5}})
             .text(gds::STRING, "net").endel()},
        {"text, STRANS after XY",
         W().record(gds::TEXT).i16(gds::LAYER, 2).i16(gds::TEXTTYPE, 0).xy({{4, 5}}).strans(mirror)
             .text(gds::STRING, "net").i32(gds::WIDTH, 3).endel()},
        {"text, PRESENTATION before LAYER",
         W().record(gds::TEXT).i16(gds::PRESENTATION, 5).i16(gds::LAYER, 2).i16(gds::TEXTTYPE, 0).xy({{4, 5}})
             .text(gds::STRING, "net").endel()},
        {"text of several points",
         W().record(gds::TEXT).i16(gds::LAYER, 2).i16(gds::TEXTTYPE, 0).xy({{4, 5}, {6, 7}}).text(gds::STRING, "a").endel()},
        {"text without points",
         W().record(gds::TEXT).i16(gds::LAYER, 2).i16(gds::TEXTTYPE, 0).xy({}).text(gds::STRING, "a").endel()},
        {"text, string with NULs",
         W().record(gds::TEXT).i16(gds::LAYER, 2).i16(gds::TEXTTYPE, 0).xy({{4, 5}})
             .record(gds::STRING, std::string("a\0b\0", 4)).endel()},
        {"text, empty string",
         W().record(gds::TEXT).i16(gds::LAYER, 2).i16(gds::TEXTTYPE, 0).xy({{4, 5}}).record(gds::STRING).endel()},
    };
}

// Variants of an element: every prefix, and each record dropped, doubled,
// swapped with the next, given another record type, data type or length,
// its data bytes set to extremes, a property inserted before it, an XY
// record given a broken last point.
std::vector<std::pair<std::string, std::string>> variants(const std::string& element)
{
    std::vector<std::pair<std::string, std::string>> out;
    out.emplace_back("as written", element);
    // Every strict prefix, from empty up to one byte short, tests an element cut off at each
    // position.
    for (std::size_t n = 0; n < element.size(); ++n)
        out.emplace_back("first " + std::to_string(n) + " bytes", element.substr(0, n));
    // A property record, encoded once, to insert in front of each record.
    const std::string property = gds::Writer().property(3, "value").bytes();
    for (const Record& r : records_of(element)) {
        const std::string at = " of record at " + std::to_string(r.offset);
        const std::string record = element.substr(r.offset, r.length);
        const std::string before = element.substr(0, r.offset);
        const std::string after = element.substr(r.offset + r.length);
        out.emplace_back("drop" + at, before + after);
        if (!after.empty()) {  // swapped with the record after it
            // The next record's length comes from its own header, so the swap moves whole records.
            const std::size_t next_length = records_of(after).front().length;
            out.emplace_back("swap with the next" + at,
                             before + after.substr(0, next_length) + record + after.substr(next_length));
        }
        out.emplace_back("double" + at, before + record + record + after);
        out.emplace_back("property before" + at, before + property + record + after);
        // Header byte 2 is taken as the record type and byte 3 as the data type; each is nudged up
        // and down by one.
        for (int delta : {1, -1}) {
            std::string e = element;
            e[r.offset + 2] = static_cast<char>(e[r.offset + 2] + delta);
            out.emplace_back("record type " + std::to_string(delta) + at, e);
            e = element;
            e[r.offset + 3] = static_cast<char>(e[r.offset + 3] + delta);
            out.emplace_back("data type " + std::to_string(delta) + at, e);
        }
        // Lengths that are too short for a header, just shorter or longer than the real record,
        // and the 16-bit maximum 0xFFFF. Record lengths are at least 4, so r.length - 2 cannot go
        // below 2.
        for (std::size_t length : {std::size_t{0}, std::size_t{2}, std::size_t{3}, r.length - 2, r.length - 1,
                                   r.length + 1, r.length + 2, r.length + 8, std::size_t{0xFFFF}}) {
            std::string e = element;
            set_length(e, r.offset, length);
            out.emplace_back("length " + std::to_string(length) + at, e);
        }
        // Only the data bytes after the four-byte header are filled; the header stays valid.
        for (char fill : {'\x7F', '\x80', '\xFF', '\0'}) {
            std::string e = element;
            for (std::size_t i = r.offset + 4; i < r.offset + r.length; ++i)
                e[i] = fill;
            out.emplace_back("data filled with " + std::to_string(static_cast<unsigned char>(fill)) + at, e);
        }
        if (record[2] == '\x10') {  // XY: a broken last point, kept within the record
            // An XY point takes eight bytes (two 4-byte coordinates), so 2 or 4 extra bytes leave
            // an incomplete last point. The record's length field is rewritten to include them, so
            // the damage stays inside the record.
            for (std::size_t extra : {std::size_t{2}, std::size_t{4}}) {
                std::string longer = record + std::string(extra, '\x01');
                set_length(longer, 0, longer.size());
                out.emplace_back("XY with " + std::to_string(extra) + " more bytes" + at, before + longer + after);
            }
        }
    }
    return out;
}

TEST_F(QuickElements, EveryElementAndVariantReadsAsTheGrammarReadsIt)
{
    // Suffixes placed after each variant: a valid rectangle and an ENDSTR record.
    const std::string next = gds::Writer().rectangle(1, 0, 0, 0, 4, 4).bytes();
    const std::string end_of_structure = gds::Writer().endstr().bytes();
    for (const auto& [name, element] : elements()) {
        for (const auto& [how, bytes] : variants(element.bytes())) {
            const std::string what = name + ", " + how;
            // Alone (the end of the data right after), followed by another
            // element, and followed by the end of the structure.
            expect_same(bytes, what);
            // What follows a broken element shows whether both readers stop at the same byte and
            // whether they go on to read the next element the same way.
            expect_same(bytes + next, what + ", then a rectangle");
            expect_same(bytes + end_of_structure, what + ", then ENDSTR");
        }
    }
}

TEST_F(QuickElements, CommonElementsAreStoredAndReadOn)
{
    // A guard against a table that compares two empty readings: the common
    // shapes do store, and reading goes on past them.
    gds::Writer w;
    // A rectangle on layer 1, a path on layer 2, an SREF of A at (5,5) and a text "t" at (7,8) on
    // layer 3.
    w.rectangle(1, 0, 0, 0, 10, 10).path(2, 0, 0, 4, {{0, 0}, {100, 0}}).sref("A", {5, 5}).text_element(3, 0, {7, 8}, "t");
    const Reading r = expect_same(w.bytes(), "four elements");
    EXPECT_TRUE(r.matched);
    // A stop at the full length means all four elements were consumed and none was left for the
    // empty remainder.
    EXPECT_EQ(r.stop, static_cast<std::int64_t>(w.bytes().size()));
    EXPECT_NE(r.model.find("rect 0 0 10 10"), std::string::npos) << r;
    // The path is stored as a polygon on its layer.
    EXPECT_NE(r.model.find("layer 2\n polygon"), std::string::npos) << r;
    EXPECT_NE(r.model.find("place A 5,5"), std::string::npos) << r;
    EXPECT_NE(r.model.find("layer 3\n text 7,8 t"), std::string::npos) << r;
}

TEST_F(QuickElements, ElementsAcrossTheWindowBorderReadAsTheGrammarReadsThem)
{
    // Elements of uneven sizes, so that some cross each 64 KB window
    // border wherever the windows begin; some with properties.
    gds::Writer w;
    // The loop runs until the stream spans three windows, so several window borders fall inside
    // elements.
    for (int i = 0; w.bytes().size() < 3 * util::File64::window_size; ++i) {
        switch (i % 5) {
        case 0:
            // Coordinates and layer change with `i`, so consecutive rectangles are not
            // byte-identical.
            w.rectangle(i % 7, 0, i, i, i + 10, i + 3);
            break;
        case 1:
            // Path type and width vary, and so does the third point's y, which changes the
            // geometry.
            w.path(2, 0, i % 3, 4 + i % 5, {{i, 0}, {i + 10, 0}, {i + 10, 20 + i % 11}});
            break;
        case 2:
            // Names alternate between short and long. Only i with i % 4 == 1 (i = 17, 37, ...)
            // gets a STRANS, which lengthens the element.
            w.sref(i % 2 ? "A" : "LONGER_NAME", {i, -i}, i % 4 == 1 ? std::optional(gds::Strans{0, 2.0, 90.0}) : std::nullopt);
            break;
        case 3:
            w.record(gds::BOUNDARY).i16(gds::LAYER, 3).i16(gds::DATATYPE, 0).xy({{0, 0}, {i, 0}, {0, i + 1}, {0, 0}})
                .property(1, std::string(static_cast<std::size_t>(i % 9), 'x')).endel();
            break;
        default:
            w.text_element(4, 0, {i, i}, "t");
            break;
        }
    }
    const Reading r = expect_same(w.bytes(), "many elements");
    EXPECT_TRUE(r.matched);
    // The stop must equal the total size, so no element at a window border was cut short or
    // skipped.
    EXPECT_EQ(r.stop, static_cast<std::int64_t>(w.bytes().size()));
}

} // namespace
} // namespace TD::Lithoscan
