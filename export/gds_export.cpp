/*
 * Writes a cell's shapes and texts as binary GDSII records or as their ASCII transcription into a
 * file that replaces the target only when complete. Both constructors do all the work through run:
 * it opens the file, writes the header, makes one LayerIterator per requested key, walks the
 * hierarchy (which calls LayerIterator::put for each shape), walks the texts if asked, writes the
 * trailer and fills result_. Each shape first passes a filter step (export_rectangle,
 * export_polygon, export_box) that drops collapsed shapes, turns axis-parallel boxes into
 * rectangles and clips to export_rect when asked. A write step then picks the binary or ASCII form
 * and counts the element. stop stores an error and throws ExportStopped, which unwinds the walk
 * back to run.
 */
#include "export/gds_export.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>

#include "export/ascii_output.h"
#include "export/export_walk.h"
#include "model/cellview.h"
#include "model/gds_file.h"
#include "model/text_reach.h"
#include "util/clip.h"
#include "util/replacing_file.h"

namespace TD::Lithoscan {

namespace {

// Thrown by GdsExport::stop once the error text is stored.
struct ExportStopped {};

// Four vertices tracing an axis-parallel box whose first edge is
// horizontal: a, b, c, d with a.x = d.x, a.y = b.y, b.x = c.x, c.y = d.y.
template <class Vertices>
bool horizontal_first_box(const Vertices& v)
{
    // Example: (0,0),(4,0),(4,2),(0,2) passes on 0==0, 0==0, 4==4 and 2==2; a box whose four
    // points coincide passes too.
    return v[0].x == v[3].x && v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y;
}

// The same box with its first edge vertical.
bool vertical_first_box(const util::Polygon<int, 4>& b)
{
    const auto& v = b.v;
    // Example: (0,0),(0,2),(4,2),(4,0). A placed box can start with a vertical edge after a
    // quarter turn or a reflection; a plain Poly is only tested the other way.
    return v[0].y == v[3].y && v[0].x == v[1].x && v[1].y == v[2].y && v[2].x == v[3].x;
}

// max of the low edges, min of the high edges; not normalised.
Rect intersection(const Rect& a, const Rect& b)
{
    // Example: (0,0,10,10) with (5,-5,20,8) gives (5,0,10,8); disjoint inputs give x0 > x1 or y0 >
    // y1.
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Neither a positive width nor a positive height.
bool no_extent(const Rect& r) { return width(r) <= 0 && height(r) <= 0; }

// The layer record keeps only the low 16 bits of the key, and the type record takes the caller's
// value: key 0x20005 writes layer 5 and, for a boundary, datatype 2.
void write_layer_records(std::ostream& out, unsigned layer, RecordCode type_code, unsigned type)
{
    write_uint16_record(out, RecordCode::layer, layer & 0xFFFF);
    write_uint16_record(out, type_code, type);
}

// Overloads, so export_clipped chooses polygon or box clipping from the shape's type alone.
Poly clip_to(const Poly& p, const Rect& r) { return util::clip_polygon(p, r); }
Poly clip_to(const util::Polygon<int, 4>& b, const Rect& r) { return util::clip_box(b, r); }

// A string of n bytes, padded to even length, fits one record's data.
bool fits_string_record(std::size_t n) { return n + (n % 2) <= max_record_data; }

} // namespace

bool holds_whole_cell(const Rect& r, const Cell& cell)
{
    const Rect b = cell.box();
    // An empty box counts as covered, so a cell without shapes is decided by its texts alone.
    if (!is_empty_box(b) && !(r.x0 <= b.x0 && b.x1 <= r.x1 && r.y0 <= b.y0 && b.y1 <= r.y1))
        return false;
    // A fresh memo on every call: nothing is cached between calls.
    TextReachMemo memo;
    const TextReach& texts = memo.of(cell);
    return !texts.any || (r.x0 <= texts.x0 && texts.x1 <= r.x1 && r.y0 <= texts.y0 && texts.y1 <= r.y1);
}

// Each put hands its shape to the exporter's filter step for that kind, with the layer key fixed
// when the iterator was made.
void LayerIterator::put(const Rect& r) { exporter->export_rectangle(r, layer); }
void LayerIterator::put(const Poly& p) { exporter->export_polygon(p, layer); }
void LayerIterator::put(const util::Polygon<int, 4>& b) { exporter->export_box(b, layer); }
void LayerIterator::put(const TextRef& t) { exporter->write_text(t, layer); }

GdsExport::GdsExport(const CellView& cell_view, const std::string& file_name, const std::string& cell_name,
                     const std::string& library_name, const Rect& export_rect_, const LayerSet& layers,
                     unsigned depth, const GdsExportOptions& options, ExportClock clock)
    : export_rect(export_rect_), rects(options.rects), polygons(options.polygons), binary(options.binary),
      clip_to_rect(options.clip_to_rect)
{
    // run does all the work, so result_ is final when construction returns.
    run(cell_view, file_name, cell_name, library_name, layers, depth, options.texts, false, clock);
}

GdsExport::GdsExport(const CellView& cell_view, const std::string& file_name, const std::string& cell_name,
                     const std::string& library_name, WholeCell, const LayerSet& layers, unsigned depth,
                     const GdsExportOptions& options, ExportClock clock)
    // Every shape with an area meets the whole plane.
    : export_rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), rects(options.rects), polygons(options.polygons),
      binary(options.binary), clip_to_rect(false)
{
    // whole_cell is true here, so texts are taken by walk_all_texts without any rectangle test.
    run(cell_view, file_name, cell_name, library_name, layers, depth, options.texts, true, clock);
}

void GdsExport::run(const CellView& cell_view, const std::string& file_name, const std::string& cell_name,
                    const std::string& library_name, const LayerSet& layers, unsigned depth, bool texts,
                    bool whole_cell, ExportClock clock)
{
    // The output goes to file.path(), not to file_name; its descriptor is closed so the stream can
    // open that path by itself.
    util::ReplacingFile file(file_name);
    if (file.created()) {
        file.close_fd();
        out.open(file.path(),
                 binary ? std::ios::out | std::ios::trunc | std::ios::binary : std::ios::out | std::ios::trunc);
    }
    result_.opened = out.is_open();
    if (!result_.opened) {
        // Nothing was created, so nothing is written, padded or closed.
        result_.error = "ERROR: cannot create the file \"" + file_name + "\".";
        return;
    }
    // A clock given by the caller sets both header dates; without one the local time is used.
    const ExportTime time = clock ? clock() : local_time_now();

    bool complete = false;
    try {
        write_header(cell_view, cell_name, library_name, time);
        // Filled before the walk, because export_layer throws NoSuchLayer for any key missing
        // here.
        for (unsigned key : layers)
            layer_iterators.emplace(key, LayerIterator(key, this));
        cell_view.cell.walk(this, export_rect, layers, 0, depth, 1);
        // A whole-cell export takes every text wherever it lies; otherwise only texts the walk
        // reaches inside export_rect.
        if (texts && whole_cell)
            cell_view.cell.walk_all_texts(this, layers, depth);
        else if (texts)
            cell_view.cell.walk_texts(this, export_rect, layers, 0, depth);
        write_trailer();
        // Set only after the trailer, so any throw leaves it false.
        complete = true;
    } catch (const ExportStopped&) {
    } catch (const std::exception& e) {
        // Exceptions such as NoSuchLayer become the error text; the partial file is never
        // committed.
        result_.error = std::string("ERROR: ") + e.what();
    }

    // Flushed and closed on every path, but a write failure is reported only for a complete file,
    // since an earlier error already explains the failure.
    out.flush();
    const bool stream_ok = !out.fail();
    out.close();
    result_.closed = !out.fail();
    if (complete && (!stream_ok || !result_.closed))
        result_.error = "ERROR: cannot write the file \"" + file_name + "\".";
    // Padding applies to binary output only, and only while no error is recorded.
    if (result_.error.empty() && binary && !pad_to_block(file.path()))
        result_.error = "ERROR: cannot write the file \"" + file_name + "\".";
    // Only a complete file takes the target's place; anything else is
    // removed with the new file.
    if (result_.error.empty() && !file.commit())
        result_.error = "ERROR: cannot write the file \"" + file_name + "\".";
    // True only when no step at all set an error.
    result_.written = result_.error.empty();
    // The warning stands on its own: a written file can still carry one.
    if (result_.skipped_texts > 0)
        result_.warning = "Warning: " + std::to_string(result_.skipped_texts) +
                          " text(s) left out: ASCII GDS cannot hold an empty text or one with a double quote.";
}

void GdsExport::stop(const std::string& error)
{
    result_.error = error;
    throw ExportStopped{};
}

void GdsExport::write_header(const CellView& cell_view, const std::string& cell_name,
                             const std::string& library_name, const ExportTime& time)
{
    const GdsFile* file = cell_view.file;
    const int version = file ? file->version : 0;
    const double user = file ? file->db_in_user_units : 0.0;
    const double meters = file ? file->db_in_meters : 0.0;
    // Checked before anything is written, so an over-long name stops the export with no records in
    // the file.
    if (binary && (!fits_string_record(library_name.size()) || !fits_string_record(cell_name.size())))
        stop("ERROR: the library or cell name is too long for a GDSII record; the export was stopped.");
    if (!binary) {
        write_ascii_header(out, version, user, meters, library_name, cell_name, time);
        return;
    }
    // Binary records go out in the order HEADER, BGNLIB, LIBNAME, UNITS, BGNSTR, STRNAME.
    write_uint16_record(out, RecordCode::header, static_cast<unsigned>(version));
    FixedRecord<24> bgnlib(RecordCode::bgnlib);
    bgnlib.payload = date_block(time);
    bgnlib.write(out);
    VariableRecord libname(RecordCode::libname);
    libname.append(library_name);
    libname.write(out);
    VariableRecord units(RecordCode::units);
    units.push_bytes(encode_real(user));
    units.push_bytes(encode_real(meters));
    units.write(out);
    FixedRecord<24> bgnstr(RecordCode::bgnstr);
    // Copying the payload gives the structure the same dates as the library.
    bgnstr.payload = bgnlib.payload;
    bgnstr.write(out);
    VariableRecord strname(RecordCode::strname);
    strname.append(cell_name);
    strname.write(out);
}

void GdsExport::write_trailer()
{
    if (!binary) {
        write_ascii_trailer(out);
        return;
    }
    write_empty_record(out, RecordCode::endstr);
    write_empty_record(out, RecordCode::endlib);
}

void GdsExport::export_rectangle(Rect r, unsigned layer)
{
    // The rects option also drops polygons and boxes that were turned into rectangles.
    if (!rects || collapsed_at_range_end(r))
        return;
    if (clip_to_rect) {
        // Tested first, because intersection of rectangles that do not meet would give an inverted
        // one.
        if (!util::meet(r, export_rect))
            return;
        r = intersection(r, export_rect);
    }
    write_rect(r, layer);
}

void GdsExport::export_polygon(const Poly& p, unsigned layer)
{
    if (collapsed_at_range_end(p.data(), p.size()))
        return;
    // A polygon tracing an axis-parallel box goes out as a rectangle, so the rects option rules
    // it, not polygons.
    if (p.size() == 4 && horizontal_first_box(p)) {
        export_rectangle(Rect(p[0], p[2], true), layer);
        return;
    }
    export_clipped(p, layer);
}

void GdsExport::export_box(const util::Polygon<int, 4>& q, unsigned layer)
{
    if (collapsed_at_range_end(q.v.data(), q.v.size()))
        return;
    // A rectangle placed with a quarter turn, a reflection or a
    // magnification is still a rectangle.
    if (horizontal_first_box(q.v) || vertical_first_box(q)) {
        export_rectangle(Rect(q[0], q[2], true), layer);
        return;
    }
    export_clipped(q, layer);
}

void GdsExport::write_whole(const Poly& p, unsigned layer) { write_polygon(p, layer); }
void GdsExport::write_whole(const util::Polygon<int, 4>& b, unsigned layer) { write_box(b, layer); }

template <class Shape>
void GdsExport::export_clipped(const Shape& s, unsigned layer)
{
    if (!clip_to_rect) {
        write_whole(s, layer);
        return;
    }
    const Rect b = s.bounding_box();
    // inside == b means the shape lies wholly within export_rect and goes out unclipped.
    const Rect inside = intersection(b, export_rect);
    // An export rectangle without area cuts nothing out (the clip would
    // solve against a degenerate edge), as export_rectangle does.
    if (no_extent(inside) || is_empty_box(export_rect))
        return;
    if (inside == b) {
        write_whole(s, layer);
        return;
    }
    const Poly c = clip_to(s, export_rect);
    // The clipped piece can be a box again, e.g. a slanted polygon cut down to an axis-parallel
    // part.
    if (c.size() == 4 && horizontal_first_box(c))
        export_rectangle(Rect(c[0], c[2], true), layer);
    else
        write_polygon(c, layer);
}

template <class Vertices>
void GdsExport::write_boundary(const Vertices& vertices, std::size_t n, unsigned layer)
{
    // GDSII boundaries repeat their first point, so an open list of 4 vertices becomes 5 points; a
    // list already closed is written as it is. n must be at least 1.
    const bool closing = !(vertices[n - 1] == vertices[0]);
    const std::size_t points = n + (closing ? 1 : 0);
    // Checked before any record of the element is written, so no element is left half-written.
    if (points > max_xy_points)
        stop("ERROR: a polygon of " + std::to_string(n) + " vertices does not fit in a GDSII XY record (at most " +
             std::to_string(max_xy_points) + " points); the export was stopped.");
    write_empty_record(out, RecordCode::boundary);
    // The datatype is the key's upper part: key 0x20005 gives datatype 2.
    write_layer_records(out, layer, RecordCode::datatype, layer >> 16);
    VariableRecord xy(RecordCode::xy);
    for (std::size_t i = 0; i < n; ++i) {
        xy.push_int32(vertices[i].x);
        xy.push_int32(vertices[i].y);
    }
    if (closing) {
        xy.push_int32(vertices[0].x);
        xy.push_int32(vertices[0].y);
    }
    xy.write(out);
    write_empty_record(out, RecordCode::endel);
}

void GdsExport::write_rect(const Rect& r, unsigned layer)
{
    // In binary a rectangle becomes a four-vertex boundary, which write_boundary closes to 5
    // points.
    if (binary)
        write_boundary(util::Polygon<int, 4>(r).v, 4, layer);
    else
        write_ascii_rect(out, r, layer);
    ++result_.rect_elements;
}

void GdsExport::write_polygon(const Poly& p, unsigned layer)
{
    if (!polygons || p.empty())
        return;
    if (binary)
        write_boundary(p, p.size(), layer);
    else
        write_ascii_polygon(out, p, layer);
    ++result_.polygon_elements;
}

void GdsExport::write_box(const util::Polygon<int, 4>& b, unsigned layer)
{
    if (!polygons)
        return;
    if (binary)
        write_boundary(b.v, 4, layer);
    else
        write_ascii_box(out, b, layer);
    ++result_.polygon_elements;
}

void GdsExport::write_text(const TextRef& t, unsigned layer)
{
    // Texts are clipped by their position only: a text outside export_rect is dropped whole.
    if (clip_to_rect && !util::contains(export_rect, t.position))
        return;
    // A null text counts as empty: ASCII skips it and counts it in skipped_texts, binary writes an
    // empty STRING.
    const char* text = t.text ? t.text : "";
    if (!binary) {
        if (!ascii_text_readable(text)) {
            ++result_.skipped_texts;
            return;
        }
        write_ascii_text(out, TextRef(t.position, text), layer);
        ++result_.text_elements;
        return;
    }
    // Checked before the TEXT record, so a text that is too long leaves no partial element.
    if (!fits_string_record(std::strlen(text)))
        stop("ERROR: a text of " + std::to_string(std::strlen(text)) +
             " bytes does not fit in a GDSII STRING record; the export was stopped.");
    write_empty_record(out, RecordCode::text);
    write_layer_records(out, layer, RecordCode::texttype, 0);
    VariableRecord xy(RecordCode::xy);
    xy.push_int32(t.position.x);
    xy.push_int32(t.position.y);
    xy.write(out);
    VariableRecord body(RecordCode::string);
    body.append(text);
    body.write(out);
    write_empty_record(out, RecordCode::endel);
    ++result_.text_elements;
}

} // namespace TD::Lithoscan
