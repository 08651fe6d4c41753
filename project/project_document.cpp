/*
 * Writes and reads the project document and the layer-assignment document as tab-indented XML
 * text, using helpers that find, escape and unescape elements. Reading takes the whole stream,
 * requires a closed root element and walks its File, Layer, Cell and Tag elements in order. A
 * malformed number throws BadNumber deep inside the readers, and refusing_bad_numbers turns it
 * into a ProjectFileError that names the field. read_project builds every file record before it
 * touches the project, so a refused document leaves the project as it was.
 */
#include "project/project_document.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <iterator>
#include <ostream>
#include <utility>

#include "util/file_helpers.h"

namespace TD::Lithoscan {

namespace {

constexpr std::string_view project_root = "LithoscanProject";
constexpr std::string_view layers_root = "LithoscanLayers";
// Layer-assignment documents always carry this version.
constexpr std::string_view layers_version = "2.1";

std::string read_all(std::istream& in)
{
    return normalise_line_breaks(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// The root element, only when it is whole: a document cut short anywhere
// before its end tag is refused rather than read as an empty project.
FoundElement find_root(std::string_view text, std::string_view name, const char* failure)
{
    const FoundElement root = find_element(text, name);
    if (!root.found() || !root.closed)
        throw ProjectFileError(failure);
    return root;
}

std::string text_of(std::string_view content, std::string_view name)
{
    return unescape_text(find_element(content, name).content);
}

// A number field that does not hold what it may: the reader stops and the
// document is refused with `what` named in its message.
struct BadNumber {
    std::string what;
};

// The text of a number field from its first non-blank character.
std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool starts_as_number(std::string_view text)
{
    // Only a field whose first character is a sign or a digit counts as a number; anything else,
    // an empty field included, lets the caller keep its current value.
    return !text.empty() && (text[0] == '-' || text[0] == '+' || (text[0] >= '0' && text[0] <= '9'));
}

[[noreturn]] void bad_number(std::string_view where, std::string_view text)
{
    throw BadNumber{std::string(where) + " \"" + std::string(text) + "\" is not a number of its range"};
}

// t as one whole number of T's range. Unsigned fields take no sign at all:
// "-1" would wrap onto another value.
template <class T>
bool parse_whole(std::string_view t, T& value)
{
    // A minus sign stays in place, and from_chars refuses it for an unsigned T; value is written
    // only after a full, successful parse.
    if (!t.empty() && t[0] == '+')
        t.remove_prefix(1);
    T number{};
    // The whole text must be consumed and in range, so "7x" fails, and so does 4294967296 for
    // std::uint32_t.
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), number);
    if (error != std::errc() || end != t.data() + t.size())
        return false;
    value = number;
    return true;
}

// A field holding no number keeps `value`; one that begins as a number must
// be one whole number of T's range, or the document is refused.
template <class T>
void read_field(std::string_view text, std::string_view where, T& value)
{
    const std::string_view t = trimmed(text);
    if (starts_as_number(t) && !parse_whole(t, value))
        bad_number(where, t);
}

// Written as its unsigned 32 bits; read back as those bits, or as a signed
// value that fits.
void read_int(std::string_view content, std::string_view name, int& value)
{
    const std::string_view t = trimmed(find_element(content, name).content);
    // A minus sign chooses the signed reading, so -5 stays -5. Otherwise the number is read as
    // unsigned 32 bits and reinterpreted, so 4294967295 becomes -1, matching how write_cell_params
    // prints MaxPolySelect.
    if (!t.empty() && t[0] == '-') {
        std::int32_t number = value;
        read_field(t, name, number);
        value = number;
        return;
    }
    std::uint32_t number = static_cast<std::uint32_t>(value);
    read_field(t, name, number);
    value = static_cast<int>(static_cast<std::int32_t>(number));
}

void read_flag(std::string_view content, std::string_view name, bool& value)
{
    // Any nonzero number turns the flag on, and a field with no number keeps the current value;
    // because the field is unsigned, "-1" refuses the document.
    std::uint32_t number = value ? 1 : 0;
    read_field(find_element(content, name).content, name, number);
    value = number != 0;
}

// Up to `count` numbers separated by blanks; numbers not there keep their
// values. A field that begins as a number holds only numbers.
template <class T>
void read_fields(std::string_view text, std::string_view where, T* values, int count)
{
    const std::string_view whole = trimmed(text);
    if (!starts_as_number(whole))
        return;
    std::string_view rest = whole;
    // Each pass parses the text up to the next blank, and the remainder is trimmed so that runs of
    // blanks separate the numbers. For "1.5  2" the heights become 1.5 and 2, while "1.5" alone
    // leaves the second value unchanged.
    for (int i = 0; i < count && !rest.empty(); ++i) {
        const std::size_t blank = rest.find_first_of(" \t\r\n");
        if (!parse_whole(rest.substr(0, blank), values[i]))
            bad_number(where, whole);
        rest = blank == std::string_view::npos ? std::string_view() : trimmed(rest.substr(blank));
    }
    // Text left over after count numbers refuses the whole field, so a Z of "1 2 3" fails.
    if (!rest.empty())
        bad_number(where, whole);
}

FontSet read_font(std::string_view content, std::string_view name)
{
    // The font starts from the defaults, so a font field that does not parse yields colour 0,
    // charset 0 and no style, with height 10 and face Arial.
    FontSet font;
    font.read_text(text_of(content, name));
    return font;
}

const char* flag_text(bool flag)
{
    return flag ? "1" : "0";
}

} // namespace

void write_layer_params(std::ostream& out, const LayerParams& layer)
{
    // Numbers go through std::to_string, so the stream's locale cannot change their digits; the
    // key is stored in the Index attribute.
    out << "\n\t\t<Layer Index=\"" << std::to_string(layer.key) << "\">"
        << "\n\t\t\t<Name>" << escape_text(layer.name) << "</Name>"
        << "\n\t\t\t<Color>" << std::to_string(layer.colour) << "</Color>"
        << "\n\t\t\t<Style>" << std::to_string(layer.style) << "</Style>"
        << "\n\t\t\t<Z>" << format_double(layer.z0) << ' ' << format_double(layer.z1) << "</Z>"
        << "\n\t\t</Layer>";
}

void write_cell_params(std::ostream& out, const CellParams& cell)
{
    // MaxPolySelect is written as its unsigned 32 bits, so -1 comes out as 4294967295, and
    // read_int accepts both forms. The blank before each closing font tag falls after the last
    // flag, and FontSet::read_text splits on white space and ignores it.
    out << "\n\t\t<Cell Name=\"" << escape_text(cell.name) << "\">"
        << "\n\t\t\t<MaxPolySelect>" << std::to_string(static_cast<std::uint32_t>(cell.MaxPolySelect)) << "</MaxPolySelect>"
        << "\n\t\t\t<ShowInstName>" << flag_text(cell.ShowInstName) << "</ShowInstName>"
        << "\n\t\t\t<ShowInstBox>" << flag_text(cell.ShowInstBox) << "</ShowInstBox>"
        << "\n\t\t\t<ShowTexts>" << flag_text(cell.ShowTexts) << "</ShowTexts>"
        << "\n\t\t\t<CellFont>" << escape_text(cell.CellFont.text()) << " </CellFont>"
        << "\n\t\t\t<TextFont>" << escape_text(cell.TextFont.text()) << " </TextFont>"
        << "\n\t\t\t<PrintFont>" << escape_text(cell.PrintFont.text()) << " </PrintFont>";
    for (const CellParams::Tag& tag : cell.tags) {
        out << "\n\t\t\t<Tag Name=\"" << escape_text(tag.name) << "\">"
            << "\n\t\t\t\t<Position>" << std::to_string(tag.position.x) << ' ' << std::to_string(tag.position.y) << "</Position>"
            << "\n\t\t\t</Tag>";
    }
    out << "\n\t\t</Cell>";
}

void write_file_params(std::ostream& out, const FileParams& file)
{
    out << "\n\t<File Name=\"" << escape_text(file.path) << "\">";
    for (const LayerParams& layer : file.layers)
        write_layer_params(out, layer);
    for (const CellParams& cell : file.cells)
        write_cell_params(out, cell);
    out << "\n\t</File>";
}

void write_project(std::ostream& out, ProjectParams& project)
{
    // The version is written as the project holds it, and the temporary directory is kept in a
    // Name attribute with an empty body.
    out << util::xml_declaration << "\n<" << project_root << " Version=\"" << escape_text(project.version) << "\">"
        << "\n<Memo>" << escape_text(project.memo) << "</Memo>"
        << "\n<TemporaryDir Name=\"" << escape_text(project.temporary_dir) << "\"></TemporaryDir>";
    for (const FileParams& file : project.files)
        write_file_params(out, file);
    out << "\n</" << project_root << ">\n";
    // The modified flag is cleared only if the stream is still good after the flush, so a failed
    // write leaves the project marked modified.
    out.flush();
    if (out)
        project.modified = false;
}

void write_layer_document(std::ostream& out, const LayerList& layers)
{
    out << util::xml_declaration << "\n<" << layers_root << " Version=\"" << layers_version << "\">";
    for (const LayerParams& layer : layers)
        write_layer_params(out, layer);
    out << "\n</" << layers_root << ">\n";
    out.flush();
}

LayerParams read_layer_params(const FoundElement& layer)
{
    std::uint32_t key = 0;
    std::uint32_t colour = 0;
    std::uint32_t style = 0;
    // The key is read first so that the messages for the other fields name the layer, as in "Layer
    // 5 Color"; an Index holding no number leaves the key at 0.
    read_field(find_attribute(layer.tag, "Index"), "Layer Index", key);
    const std::string where = "Layer " + std::to_string(key) + " ";
    // An empty Name is replaced by the default name in the LayerParams constructor.
    const std::string name = text_of(layer.content, "Name");
    read_field(find_element(layer.content, "Color").content, where + "Color", colour);
    // A style of 96 or more is reduced modulo 96 by the constructor, so 100 reads back as 4.
    read_field(find_element(layer.content, "Style").content, where + "Style", style);
    double heights[2] = {0.0, 0.0};
    read_fields(find_element(layer.content, "Z").content, where + "Z", heights, 2);
    // from_chars accepts inf and nan for doubles, so a Z such as "-inf 0" or "+nan 1" passes
    // read_fields and has to be refused here.
    if (!std::isfinite(heights[0]) || !std::isfinite(heights[1]))
        bad_number(where + "Z", find_element(layer.content, "Z").content);
    return LayerParams(key, name, colour, style, heights[0], heights[1]);
}

LayerList read_layer_list(const FoundElement& element)
{
    LayerList layers;
    std::string_view rest = element.content;
    // After each Layer is read, rest is narrowed past it, so the next search starts after that
    // element and the layers come out in document order.
    for (FoundElement layer = find_element(rest, "Layer"); layer.found(); layer = find_element(rest, "Layer")) {
        layers.push_back(read_layer_params(layer));
        rest = after(rest, layer);
    }
    return layers;
}

void read_cell_params(const FoundElement& element, CellParams& cell)
{
    const std::string_view content = element.content;
    // Each number and flag field below keeps the cell's current value when its element holds no
    // number, while the fonts are always replaced.
    cell.name = unescape_text(find_attribute(element.tag, "Name"));
    read_int(content, "MaxPolySelect", cell.MaxPolySelect);
    read_flag(content, "ShowInstName", cell.ShowInstName);
    read_flag(content, "ShowInstBox", cell.ShowInstBox);
    read_flag(content, "ShowTexts", cell.ShowTexts);
    cell.CellFont = read_font(content, "CellFont");
    cell.TextFont = read_font(content, "TextFont");
    cell.PrintFont = read_font(content, "PrintFont");
    // The tags are replaced rather than merged, so the cell ends up with exactly the tags of this
    // element.
    cell.tags.clear();
    std::string_view rest = content;
    for (FoundElement tag = find_element(rest, "Tag"); tag.found(); tag = find_element(rest, "Tag")) {
        // Coordinates are signed 32-bit. A Tag without a Position gets 0 0, and one that gives
        // only x gets y 0.
        std::int32_t xy[2] = {0, 0};
        read_fields(find_element(tag.content, "Position").content, "Tag Position", xy, 2);
        cell.tags.emplace_back(unescape_text(find_attribute(tag.tag, "Name")), util::Point<int>(xy[0], xy[1]));
        rest = after(rest, tag);
    }
}

namespace {

// Reads with `read`, turning a bad number into the document's refusal
// (a ProjectFileError whose text begins with `failure`).
template <class Read>
auto refusing_bad_numbers(const char* failure, Read&& read)
{
    // Only BadNumber is converted; a ProjectFileError from find_root and any other exception pass
    // through unchanged.
    try {
        return read();
    } catch (const BadNumber& bad) {
        throw ProjectFileError(std::string(failure) + ": " + bad.what);
    }
}

void read_project_text(const std::string& text, ProjectParams& project);

} // namespace

void read_project(std::istream& in, ProjectParams& project)
{
    const std::string text = read_all(in);
    refusing_bad_numbers("invalid project file", [&] { read_project_text(text, project); });
}

namespace {

void read_project_text(const std::string& text, ProjectParams& project)
{
    const FoundElement root = find_root(text, project_root, "invalid project file");
    const std::string_view content = root.content;

    std::string version = unescape_text(find_attribute(root.tag, "Version"));
    std::string memo = text_of(content, "Memo");
    std::string temporary_dir = unescape_text(find_attribute(find_element(content, "TemporaryDir").tag, "Name"));

    std::vector<FileParams> files;
    std::string_view rest = content;
    for (FoundElement file = find_element(rest, "File"); file.found(); file = find_element(rest, "File")) {
        // The constructor decides the kind from the file's first bytes right away, so reading a
        // project opens each listed file on disk.
        FileParams params(unescape_text(find_attribute(file.tag, "Name")));
        params.layers = read_layer_list(file);
        std::string_view cells = file.content;
        // Cells and layers are each searched across the whole File content on their own, so their
        // order relative to each other in the document does not matter.
        for (FoundElement cell = find_element(cells, "Cell"); cell.found(); cell = find_element(cells, "Cell")) {
            CellParams settings;
            read_cell_params(cell, settings);
            params.cells.push_back(std::move(settings));
            cells = after(cells, cell);
        }
        files.push_back(std::move(params));
        rest = after(rest, file);
    }

    project.version = std::move(version);
    project.memo = std::move(memo);
    project.temporary_dir = std::move(temporary_dir);
    project.files = std::move(files);
    project.modified = false;
}

} // namespace

LayerList read_layer_document(std::istream& in)
{
    const std::string text = read_all(in);
    // A missing or unclosed root and a bad number both raise a ProjectFileError whose text begins
    // with "invalid layer file".
    return refusing_bad_numbers("invalid layer file",
                                [&] { return read_layer_list(find_root(text, layers_root, "invalid layer file")); });
}

void FileParams::export_layers(std::ostream& out) const
{
    write_layer_document(out, layers);
}

bool FileParams::import_layers(std::istream& in)
{
    // The document is parsed in full before the list is compared or assigned, so a read that
    // throws leaves the layers as they were.
    LayerList read = read_layer_document(in);
    if (read == layers)
        return false;
    layers = std::move(read);
    return true;
}

} // namespace TD::Lithoscan
