#pragma once
// The project document (".lsproject", root LithoscanProject) and the
// layer-assignment document (".lslayers", root LithoscanLayers).
//
// Both begin with the XML declaration and are written as fixed pieces in a
// fixed order, every piece after the declaration starting with its own line
// break ("\n"); a CR LF on reading counts as one line break. Texts are
// escaped (xml_text.h); numbers are written in the C locale, heights with
// the digits that read back as the same double.
//
// The readers take the whole stream. A document whose root element is
// missing, or has no end tag (a file cut short), throws ProjectFileError
// "invalid project file" or "invalid layer file" and changes nothing. Missing
// inner elements are no error: they read as empty text, and a missing
// number or flag (or one whose text is no number at all) keeps the value
// the record started with. A field that holds a number out of its range
// (an Index or Color past 32 bits or negative, a Position past the int
// range, a height past double) or a number followed by other text is
// never wrapped or zeroed: the document is refused with ProjectFileError
// "invalid project file: " or "invalid layer file: " and the field and
// its text, and nothing changes.
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

#include "project/project_params.h"
#include "project/xml_text.h"

namespace TD::Lithoscan {

// A project or layer-assignment document refused by its reader; what() is
// the text the user sees ("invalid project file", "invalid layer file", or
// either followed by ": " and the field that holds a bad number).
class ProjectFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the project document; clears the project's modified flag when the
// stream took all of it (a failed stream leaves the flag as it was).
void write_project(std::ostream& out, ProjectParams& project);
// Replaces version, memo, temporary folder and files of the project with
// those of the document (each file's kind is decided again from the file)
// and clears its modified flag. Throws "invalid project file".
void read_project(std::istream& in, ProjectParams& project);

void write_layer_document(std::ostream& out, const LayerList& layers);
// Throws "invalid layer file".
LayerList read_layer_document(std::istream& in);

// One File, Layer or Cell element.
void write_file_params(std::ostream& out, const FileParams& file);
void write_layer_params(std::ostream& out, const LayerParams& layer);
void write_cell_params(std::ostream& out, const CellParams& cell);

// Every Layer element of the element's content, in order.
LayerList read_layer_list(const FoundElement& element);
LayerParams read_layer_params(const FoundElement& layer);
// Fills `cell` from a Cell element; fields whose number or flag is missing
// keep their values, the tag list is replaced.
void read_cell_params(const FoundElement& element, CellParams& cell);

} // namespace TD::Lithoscan
