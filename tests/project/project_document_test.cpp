/*
 * Exercises writing a project document and reading it back. It covers round trips of a project
 * using every field, the exact indented layout, tolerance of CRLF and missing whitespace, defaults
 * for missing inner elements, and refusal of documents without a whole root element.
 * ProjectFixture resets the global current_project around each test. rich_project builds the
 * shared sample and writes a real binary layout, so that file's kind reads back as binary_gds.
 * Refusals are checked through thrown_text, and several tests also confirm the target project is
 * untouched afterwards.
 */
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "project/project_document.h"
#include "tests/fuzz/sample_layouts.h"
#include "tests/project/project_fixture.h"

namespace TD::Lithoscan::test {
namespace {

// write_project takes the project by non-const reference because a successful write clears its
// modified flag.
std::string written(ProjectParams& project)
{
    std::ostringstream out;
    write_project(out, project);
    return out.str();
}

// Starts from a project whose version is "unset" and which is marked modified, so a read is seen
// to set the version from the document and to clear the flag.
ProjectParams read_text(const std::string& text)
{
    ProjectParams project("unset");
    project.modified = true;
    std::istringstream in(text);
    read_project(in, project);
    return project;
}

// Compares every saved field, file by file. The modified flag is left out because writing and
// reading each change it.
void expect_same_project(const ProjectParams& a, const ProjectParams& b)
{
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.memo, b.memo);
    EXPECT_EQ(a.temporary_dir, b.temporary_dir);
    ASSERT_EQ(a.files.size(), b.files.size());
    for (std::size_t i = 0; i < a.files.size(); ++i) {
        SCOPED_TRACE(a.files[i].path);
        EXPECT_EQ(a.files[i].path, b.files[i].path);
        EXPECT_EQ(a.files[i].kind, b.files[i].kind);
        EXPECT_EQ(a.files[i].layers, b.files[i].layers);
        EXPECT_EQ(a.files[i].cells, b.files[i].cells);
    }
}

using TD::test::samples::with_crlf;

class ProjectDocument : public ProjectFixture {
protected:
    // A project using every field, with texts holding the document's own
    // delimiters and line breaks.
    ProjectParams rich_project() const
    {
        ProjectParams project("2.1");
        project.memo = "first line\nsecond <line> & \"quoted\"\r\nthird\ttabbed\n";
        project.temporary_dir = "/tmp/thumbs & <x>/";
        // The layout is actually written to the scratch folder, so the file's kind is found from
        // its binary content.
        FileParams binary(layout("chip \"a\".gds", {{1, 0}}));
        binary.layers = {LayerParams(0xFFFFFFFFu, "", 0xFF00FF00u, 95, 0.1, -2.5e-7),
                         LayerParams(5, "metal <1> & \"top\"", 0x123456, 7, 1.0 / 3.0, 1e9),
                         LayerParams(65536, "", 1, 0, 0.0, 0.0)};
        // cell_params appends a cell with default settings when the name is new, and returns it
        // for editing.
        CellParams& top = binary.cell_params("TOP<&>\"");
        top.MaxPolySelect = -5;
        top.ShowInstName = true;
        top.ShowInstBox = false;
        top.ShowTexts = true;
        top.CellFont = FontSet(0xFF000005u, 0, -11, "MS Sans Serif");
        top.CellFont.style = fsBold | fsUnderline;
        top.TextFont = FontSet(255, 204, 14, "Fira & <Sans>");
        top.PrintFont.style = fsStrikeOut;
        // -2147483647 - 1 spells INT_MIN without an out-of-range literal, and both ends of the int
        // range must survive the round trip.
        top.tags = {CellParams::Tag("origin", {0, 0}), CellParams::Tag("a \"quoted\" <tag> &", {-2147483647 - 1, 2147483647})};
        binary.cell_params("EMPTY");
        project.files.push_back(binary);
        // No file exists at these paths, so their kind comes out as other_document.
        FileParams notes("/docs/readme.txt");
        project.files.push_back(notes);
        project.files.push_back(FileParams("/docs/no layers or cells.gds"));
        project.modified = true;
        return project;
    }
};

TEST_F(ProjectDocument, WrittenProjectReadsBackEqual)
{
    ProjectParams project = rich_project();
    const std::string text = written(project);
    // Writing to a good stream is what clears the flag that rich_project set.
    EXPECT_FALSE(project.modified);
    const ProjectParams read = read_text(text);
    expect_same_project(read, project);
    EXPECT_EQ(read.files[0].kind, FileParams::binary_gds);
    EXPECT_FALSE(read.modified);
}

TEST_F(ProjectDocument, FailedStreamLeavesTheProjectModified)
{
    ProjectParams project = rich_project();
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    write_project(out, project);
    EXPECT_TRUE(project.modified);
}

TEST_F(ProjectDocument, CrLfLineBreaksReadTheSame)
{
    ProjectParams project = rich_project();
    const std::string text = written(project);
    expect_same_project(read_text(with_crlf(text)), project);
}

// The memo is replaced because the stripping below removes every tab and every newline before '<'.
// Applied to the original memo, that would change its own text.
TEST_F(ProjectDocument, IndentationAndLineBreaksBetweenElementsDoNotMatter)
{
    ProjectParams project = rich_project();
    project.memo = "no tabs\nand no break before an element";
    std::string flat;
    for (char c : written(project))
        if (c != '\t')
            flat += c;
    // Drop the line breaks between elements but keep those inside the memo.
    std::string compact;
    for (std::size_t i = 0; i < flat.size(); ++i)
        if (!(flat[i] == '\n' && i + 1 < flat.size() && flat[i + 1] == '<'))
            compact += flat[i];
    expect_same_project(read_text(compact), project);
}

// Pins the exact bytes. Memo and TemporaryDir are unindented, each File sits one tab deep and its
// children deeper still. A cell that was only created writes its defaults: MaxPolySelect 100,
// ShowInstBox 1, and each font as " 0 1 10 Arial 0 0 0 0 ". A z1 of 0 is written as 0.
TEST_F(ProjectDocument, PiecesAreLaidOutInTheirFixedForm)
{
    ProjectParams project("2.1");
    project.memo = "m";
    project.temporary_dir = "/t/";
    FileParams file("/x/a.gds");
    file.layers = {LayerParams(65536, "via", 4294967295u, 3, 0.5, 0)};
    file.cell_params("TOP").tags.emplace_back("t", util::Point<int>{-3, 4});
    project.files.push_back(file);
    EXPECT_EQ(written(project),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>"
              "\n<LithoscanProject Version=\"2.1\">"
              "\n<Memo>m</Memo>"
              "\n<TemporaryDir Name=\"/t/\"></TemporaryDir>"
              "\n\t<File Name=\"/x/a.gds\">"
              "\n\t\t<Layer Index=\"65536\">"
              "\n\t\t\t<Name>via</Name>"
              "\n\t\t\t<Color>4294967295</Color>"
              "\n\t\t\t<Style>3</Style>"
              "\n\t\t\t<Z>0.5 0</Z>"
              "\n\t\t</Layer>"
              "\n\t\t<Cell Name=\"TOP\">"
              "\n\t\t\t<MaxPolySelect>100</MaxPolySelect>"
              "\n\t\t\t<ShowInstName>0</ShowInstName>"
              "\n\t\t\t<ShowInstBox>1</ShowInstBox>"
              "\n\t\t\t<ShowTexts>0</ShowTexts>"
              "\n\t\t\t<CellFont> 0 1 10 Arial 0 0 0 0 </CellFont>"
              "\n\t\t\t<TextFont> 0 1 10 Arial 0 0 0 0 </TextFont>"
              "\n\t\t\t<PrintFont> 0 1 10 Arial 0 0 0 0 </PrintFont>"
              "\n\t\t\t<Tag Name=\"t\">"
              "\n\t\t\t\t<Position>-3 4</Position>"
              "\n\t\t\t</Tag>"
              "\n\t\t</Cell>"
              "\n\t</File>"
              "\n</LithoscanProject>\n");
}

TEST_F(ProjectDocument, OlderVersionIsKeptAndWrittenBack)
{
    ProjectParams project("1.0");
    const ProjectParams read = read_text(written(project));
    EXPECT_EQ(read.version, "1.0");
    ProjectParams again = read;
    EXPECT_NE(written(again).find("<LithoscanProject Version=\"1.0\">"), std::string::npos);
}

// Partial content falls back without a refusal. Style 200 becomes 8, Color "x" reads as 0, and a
// single Z number fills z0 only. ShowInstBox "junk" keeps the default true. A missing Position
// gives (0, 0), one number gives (9, 0), and missing layer names are generated from the key.
TEST_F(ProjectDocument, MissingInnerElementsReadAsEmptyOrDefault)
{
    const ProjectParams read = read_text(
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<LithoscanProject Version=\"2.1\">"
        "<File Name=\"f.gds\"><Layer Index=\"65536\"><Style>200</Style></Layer>"
        "<Layer Index=\"3\"><Color>x</Color><Z>5</Z></Layer>"
        "<Cell Name=\"C\"><MaxPolySelect>-1</MaxPolySelect><ShowInstBox>junk</ShowInstBox>"
        "<Tag Name=\"no position\"></Tag><Tag Name=\"half\"><Position>9</Position></Tag></Cell>"
        "</File></LithoscanProject>");
    EXPECT_EQ(read.memo, "");
    EXPECT_EQ(read.temporary_dir, "");
    ASSERT_EQ(read.files.size(), 1u);
    const FileParams& file = read.files[0];
    ASSERT_EQ(file.layers.size(), 2u);
    EXPECT_EQ(file.layers[0], LayerParams(65536, "layer_0/1", 0, 8, 0, 0));
    EXPECT_EQ(file.layers[1], LayerParams(3, "layer_3", 0, 0, 5, 0));
    ASSERT_EQ(file.cells.size(), 1u);
    const CellParams& cell = file.cells[0];
    EXPECT_EQ(cell.MaxPolySelect, -1);
    EXPECT_FALSE(cell.ShowInstName);
    EXPECT_TRUE(cell.ShowInstBox);
    // A missing font element reads as the empty font text.
    const FontSet empty_font(0, 0, 10, "Arial");
    EXPECT_EQ(cell.CellFont, empty_font);
    EXPECT_EQ(cell.PrintFont, empty_font);
    ASSERT_EQ(cell.tags.size(), 2u);
    EXPECT_EQ(cell.tags[0], CellParams::Tag("no position", {0, 0}));
    EXPECT_EQ(cell.tags[1], CellParams::Tag("half", {9, 0}));
}

// Only the root is closed here, yet two files, a then b, are still read, each with its own
// unclosed children.
TEST_F(ProjectDocument, ElementsWithoutEndTagsEndTheirLoops)
{
    const ProjectParams read = read_text(
        "<LithoscanProject Version=\"2.1\"><File Name=\"a\"><Layer Index=\"1\"><Cell Name=\"c\">"
        "<File Name=\"b\"><Cell Name=\"d\"></LithoscanProject>");
    ASSERT_EQ(read.files.size(), 2u);
    EXPECT_EQ(read.files[0].path, "a");
    EXPECT_EQ(read.files[1].path, "b");
}

struct RootCase {
    const char* name;
    const char* text;
};

class MissingRoot : public ProjectFixture, public ::testing::WithParamInterface<RootCase> {
protected:
    // Gives the current project visible content and sets its modified flag, so a refusal can be
    // seen to leave all three alone.
    static void fill_current()
    {
        current_project.memo = "kept";
        current_project.files.push_back(FileParams("kept.gds"));
        current_project.modified = true;
    }
};

TEST_P(MissingRoot, ProjectReaderRefusesAndChangesNothing)
{
    fill_current();
    std::istringstream in(GetParam().text);
    EXPECT_EQ(thrown_text([&] { read_project(in, current_project); }), "invalid project file");
    EXPECT_EQ(current_project.memo, "kept");
    EXPECT_EQ(current_project.files.size(), 1u);
    EXPECT_TRUE(current_project.modified);
}

// Each text lacks a complete LithoscanProject root. The cases are an empty text, a declaration
// alone, an unfinished opening tag, a missing closing tag, a layer root, and a name that only
// starts with LithoscanProject. The last case shows the match is on the whole name.
INSTANTIATE_TEST_SUITE_P(
    Documents, MissingRoot,
    ::testing::Values(
        RootCase{"Empty", ""}, RootCase{"DeclarationOnly", "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"},
        RootCase{"OpeningTagUnclosed", "<LithoscanProject Version=\"2.1\""},
        RootCase{"NoEndTag", "<LithoscanProject Version=\"2.1\">\n<Memo>x</Memo>"},
        RootCase{"OtherKind", "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<LithoscanLayers Version=\"2.1\">\n"
                              "</LithoscanLayers>\n"},
        RootCase{"PrefixOfTheRootName", "<LithoscanProjectX></LithoscanProjectX>"}),
    [](const ::testing::TestParamInfo<RootCase>& case_info) { return std::string(case_info.param.name); });

// A whole project document, an empty text, a layer root without its end and a longer root name are
// all refused with the plain layer message.
TEST_F(ProjectDocument, LayerReaderRefusesDocumentsWithoutItsWholeRoot)
{
    ProjectParams project = rich_project();
    for (const std::string& text :
         {written(project), std::string(), std::string("<LithoscanLayers Version=\"2.1\">\n\t\t<Layer Index=\"1\">"),
          std::string("<LithoscanLayersX></LithoscanLayersX>")}) {
        SCOPED_TRACE(text);
        std::istringstream in(text);
        EXPECT_EQ(thrown_text([&] { read_layer_document(in); }), "invalid layer file");
    }
}

TEST_F(ProjectDocument, EveryCutShortCopyFailsWithTheProjectText)
{
    ProjectParams project = rich_project();
    const std::string text = written(project);
    // whole is the offset just past the closing root tag. Every cut, taken each 37 characters from
    // 0, therefore lacks at least part of that tag.
    const std::size_t whole = text.rfind("</LithoscanProject>") + std::string("</LithoscanProject>").size();
    for (std::size_t cut = 0; cut < whole; cut += 37) {
        SCOPED_TRACE(cut);
        ProjectParams target("kept");
        std::istringstream in(text.substr(0, cut));
        EXPECT_EQ(thrown_text([&] { read_project(in, target); }), "invalid project file");
        // A refused read leaves even the version as it was.
        EXPECT_EQ(target.version, "kept");
    }
}

TEST_F(ProjectDocument, EveryCutShortLayerDocumentFailsWithTheLayerText)
{
    std::ostringstream out;
    write_layer_document(out, rich_project().files[0].layers);
    const std::string text = out.str();
    // Stopping while two characters remain means each cut loses at least the last three
    // characters, which cuts into the closing tag.
    for (std::size_t cut = 0; cut + 2 < text.size(); cut += 37) {
        SCOPED_TRACE(cut);
        std::istringstream in(text.substr(0, cut));
        EXPECT_EQ(thrown_text([&] { read_layer_document(in); }), "invalid layer file");
    }
}

TEST_F(ProjectDocument, LayerDocumentSaysVersionTwoOneAndReadsBack)
{
    const LayerList layers = rich_project().files[0].layers;
    std::ostringstream out;
    write_layer_document(out, layers);
    const std::string text = out.str();
    // Layer documents start their Layer elements two tabs deep. The 20-character tail is the
    // closing root tag between two newlines.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<LithoscanLayers Version=\"2.1\">\n\t\t<Layer", 0),
              0u);
    EXPECT_EQ(text.substr(text.size() - 20), "\n</LithoscanLayers>\n");
    std::istringstream in(with_crlf(text));
    // Read back with CRLF line breaks, the list must still equal what was written.
    EXPECT_EQ(read_layer_document(in), layers);
}

// import_layers returns whether the list changed. An equal list gives false, while a changed field
// or a shorter list gives true and replaces the list. current_project's modified flag stays false
// throughout.
TEST_F(ProjectDocument, ImportReplacesOnlyADifferentList)
{
    FileParams file("f.gds");
    file.layers = {LayerParams(1, "a", 10, 2, 0.5, 1.0), LayerParams(2, "b")};
    current_project.modified = false;

    std::ostringstream same;
    file.export_layers(same);
    std::istringstream same_in(same.str());
    EXPECT_FALSE(file.import_layers(same_in));

    LayerList other = file.layers;
    other[0].z1 = 1.25;
    std::ostringstream changed;
    write_layer_document(changed, other);
    std::istringstream changed_in(changed.str());
    EXPECT_TRUE(file.import_layers(changed_in));
    EXPECT_EQ(file.layers, other);

    std::ostringstream shorter;
    write_layer_document(shorter, LayerList{other[1]});
    std::istringstream shorter_in(shorter.str());
    EXPECT_TRUE(file.import_layers(shorter_in));
    EXPECT_EQ(file.layers, LayerList{other[1]});
    EXPECT_FALSE(current_project.modified);

    std::istringstream bad("<LithoscanProject></LithoscanProject>");
    // A refused import throws the layer message and keeps the list as it was.
    EXPECT_EQ(thrown_text([&] { file.import_layers(bad); }), "invalid layer file");
    EXPECT_EQ(file.layers, LayerList{other[1]});
}

} // namespace
} // namespace TD::Lithoscan::test
