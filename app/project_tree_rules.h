#pragma once
// The project manager's rules that need no widget: the tree's node kinds
// and images, which cells get a node, when a cell counts as empty, and the
// layout extensions that are never handed to the desktop.
#include <string>

namespace TD::Lithoscan {

class Cell;

// What a tree node stands for (TProjectFrame::NodeKind).
enum NodeKindValue : int {
    NoNode = 0,
    ProjectNode = 1,
    OtherFileNode = 2,
    LayoutFileNode = 3,
    CellNode = 4,
};

// Indexes into the tree's image list; icons of other files follow from
// first_shell_icon on.
enum TreeImage : int {
    image_project = 0,
    image_document = 1,
    image_layout_unloaded = 2, // also the dark phase while loading
    image_unused = 3,
    image_layout_loaded = 4,   // also the bright phase while loading
    image_placed_cell = 5,
    image_layout_failed = 6,
    image_empty_cell = 7,
    image_top_cell = 8,
    first_shell_icon = 9,
};

// The root's text for a project that has no file yet.
inline constexpr char unnamed_project[] = "UnnamedProject.lsproject";

// The kind of a file node by the file's content, read anew at every call.
int file_node_kind(const std::string& path);

// The part of `path` from the last '.' after the last '/' or drive ':',
// the dot included; "" when the file name has no dot.
std::string file_extension(const std::string& path);

// True when the extension is exactly (case-sensitively) ".gds", ".gds2",
// ".gdsii", ".gdsasc", ".strm" or ".agf".
bool has_layout_extension(const std::string& path);

// Why a file node whose content is no layout is not opened ("the file does
// not exist", "it is compressed with gzip: ..."), to follow "Cannot open
// <path>: "; empty when the file goes to the desktop. Layout names never go
// there: the desktop would hand them back to this program.
std::string refusal_reason(const std::string& path);

// The image of a cell's node below its file, or -1 when the cell gets no
// node: with show-all, an empty cell (no own layers, no placements of its
// own) 7 and a placed cell 5; a top cell (placed by nobody) always 8;
// without show-all placed cells are left out.
int cell_node_image(const Cell& cell, bool show_all);

// True when the cell's box (computed first when needed) has neither a
// positive width nor a positive height.
bool empty_for_opening(const Cell& cell);

// The next image of a loading file's node: it blinks between 2 and 4.
int blink_image(int image);

} // namespace TD::Lithoscan
