/*
 * Writes and reads two tagged text documents: the project, a LithoscanProject root with Memo,
 * TemporaryDir and one File element per layout holding its Layer and Cell settings, and the
 * layer-assignment document, a LithoscanLayers root holding only Layer elements. Writers escape
 * each text and put each element on its own tab-indented line. Readers take the whole stream,
 * refuse a root without its end tag, and walk sibling elements with find_element and after,
 * unescaping text as they go. Unreadable numbers and flags fall back to defaults, and read_project
 * commits to the project only once the document has been read.
 */
#include "app/project/project_document.h"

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
    // The failure text is thrown as a const char*, so callers catch that type; the message tells a
    // project file from a layer file.
    const FoundElement root = find_element(text, name);
    if (!root.found() || !root.closed)
        throw failure;
    return root;
}

std::string text_of(std::string_view content, std::string_view name)
{
    return unescape_text(find_element(content, name).content);
}

void read_number(std::string_view content, std::string_view name, std::uint32_t& value)
{
    read_unsigned(find_element(content, name).content, value);
}

void read_int(std::string_view content, std::string_view name, int& value)
{
    // number starts from the current value and value changes only on a successful read, so a
    // missing element keeps the default. The cast through int32 undoes the writer's cast to
    // unsigned: -1 is written as 4294967295 and read back as -1.
    std::uint32_t number = static_cast<std::uint32_t>(value);
    if (read_unsigned(find_element(content, name).content, number))
        value = static_cast<int>(static_cast<std::int32_t>(number));
}

void read_flag(std::string_view content, std::string_view name, bool& value)
{
    // Any nonzero number reads as true, matching the "1" of flag_text; nothing readable leaves the
    // flag as it was.
    std::uint32_t number = 0;
    if (read_unsigned(find_element(content, name).content, number))
        value = number != 0;
}

FontSet read_font(std::string_view content, std::string_view name)
{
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
    // Two tabs of indent place a layer under a File; a layer document writes the same text
    // directly under its root. Both heights go as two numbers in one Z element.
    out << "\n\t\t<Layer Index=\"" << std::to_string(layer.key) << "\">"
        << "\n\t\t\t<Name>" << escape_text(layer.name) << "</Name>"
        << "\n\t\t\t<Color>" << std::to_string(layer.colour) << "</Color>"
        << "\n\t\t\t<Style>" << std::to_string(layer.style) << "</Style>"
        << "\n\t\t\t<Z>" << format_double(layer.z0) << ' ' << format_double(layer.z1) << "</Z>"
        << "\n\t\t</Layer>";
}

void write_cell_params(std::ostream& out, const CellParams& cell)
{
    out << "\n\t\t<Cell Name=\"" << escape_text(cell.name) << "\">"
        << "\n\t\t\t<MaxPolySelect>" << std::to_string(static_cast<std::uint32_t>(cell.MaxPolySelect)) << "</MaxPolySelect>"
        << "\n\t\t\t<ShowInstName>" << flag_text(cell.ShowInstName) << "</ShowInstName>"
        << "\n\t\t\t<ShowInstBox>" << flag_text(cell.ShowInstBox) << "</ShowInstBox>"
        << "\n\t\t\t<ShowTexts>" << flag_text(cell.ShowTexts) << "</ShowTexts>"
        << "\n\t\t\t<CellFont>" << escape_text(cell.CellFont.text()) << " </CellFont>"
        << "\n\t\t\t<TextFont>" << escape_text(cell.TextFont.text()) << " </TextFont>"
        << "\n\t\t\t<PrintFont>" << escape_text(cell.PrintFont.text()) << " </PrintFont>";
    // Tags follow the three fonts, each with its position as two integers separated by a space.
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
    out << util::xml_declaration << "\n<" << project_root << " Version=\"" << escape_text(project.version) << "\">"
        << "\n<Memo>" << escape_text(project.memo) << "</Memo>"
        << "\n<TemporaryDir Name=\"" << escape_text(project.temporary_dir) << "\"></TemporaryDir>";
    for (const FileParams& file : project.files)
        write_file_params(out, file);
    out << "\n</" << project_root << ">\n";
    out.flush();
    // modified is cleared only when the stream is still good after the flush, so a failed write
    // keeps the project marked as changed; this is why project is not const.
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
    read_unsigned(find_attribute(layer.tag, "Index"), key);
    const std::string name = text_of(layer.content, "Name");
    read_number(layer.content, "Color", colour);
    read_number(layer.content, "Style", style);
    double z0 = 0.0;
    double z1 = 0.0;
    // A missing key, colour or style stays 0; z1 is read only when z0 was, so a Z with one number
    // gives z1 = 0.
    std::string_view heights = find_element(layer.content, "Z").content;
    if (read_double(heights, z0))
        read_double(heights, z1);
    return LayerParams(key, name, colour, style, z0, z1);
}

LayerList read_layer_list(const FoundElement& element)
{
    LayerList layers;
    std::string_view rest = element.content;
    // The same walk serves a File's content and a layer document's root; after moves rest past
    // each found Layer so the next search starts behind it.
    for (FoundElement layer = find_element(rest, "Layer"); layer.found(); layer = find_element(rest, "Layer")) {
        layers.push_back(read_layer_params(layer));
        rest = after(rest, layer);
    }
    return layers;
}

void read_cell_params(const FoundElement& element, CellParams& cell)
{
    const std::string_view content = element.content;
    cell.name = unescape_text(find_attribute(element.tag, "Name"));
    read_int(content, "MaxPolySelect", cell.MaxPolySelect);
    read_flag(content, "ShowInstName", cell.ShowInstName);
    read_flag(content, "ShowInstBox", cell.ShowInstBox);
    read_flag(content, "ShowTexts", cell.ShowTexts);
    cell.CellFont = read_font(content, "CellFont");
    cell.TextFont = read_font(content, "TextFont");
    cell.PrintFont = read_font(content, "PrintFont");
    // Tags are cleared first so reading into a used CellParams replaces its tags, while a missing
    // number or flag keeps the value it had.
    cell.tags.clear();
    std::string_view rest = content;
    for (FoundElement tag = find_element(rest, "Tag"); tag.found(); tag = find_element(rest, "Tag")) {
        util::Point<int> position{0, 0};
        std::string_view numbers = find_element(tag.content, "Position").content;
        std::int32_t x = 0;
        std::int32_t y = 0;
        // y is read only when x was; a Position with one number gives y = 0.
        if (read_signed(numbers, x)) {
            position.x = x;
            if (read_signed(numbers, y))
                position.y = y;
        }
        cell.tags.emplace_back(unescape_text(find_attribute(tag.tag, "Name")), position);
        rest = after(rest, tag);
    }
}

void read_project(std::istream& in, ProjectParams& project)
{
    const std::string text = read_all(in);
    // Everything is read into locals, so if find_root throws the project is left as it was; the
    // fields are assigned together at the end.
    const FoundElement root = find_root(text, project_root, "invalid project file");
    const std::string_view content = root.content;

    std::string version = unescape_text(find_attribute(root.tag, "Version"));
    std::string memo = text_of(content, "Memo");
    std::string temporary_dir = unescape_text(find_attribute(find_element(content, "TemporaryDir").tag, "Name"));

    std::vector<FileParams> files;
    std::string_view rest = content;
    for (FoundElement file = find_element(rest, "File"); file.found(); file = find_element(rest, "File")) {
        FileParams params(unescape_text(find_attribute(file.tag, "Name")));
        params.layers = read_layer_list(file);
        std::string_view cells = file.content;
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

LayerList read_layer_document(std::istream& in)
{
    const std::string text = read_all(in);
    // Throws "invalid layer file" when the LithoscanLayers root is missing or not closed.
    return read_layer_list(find_root(text, layers_root, "invalid layer file"));
}

void FileParams::export_layers(std::ostream& out) const
{
    write_layer_document(out, layers);
}

bool FileParams::import_layers(std::istream& in)
{
    // Returns false and keeps the layers when the document holds exactly the current list, true
    // after replacing them; a refused document throws before layers is touched.
    LayerList read = read_layer_document(in);
    if (read == layers)
        return false;
    layers = std::move(read);
    return true;
}

} // namespace TD::Lithoscan
