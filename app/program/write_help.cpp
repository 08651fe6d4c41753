// write_help README OUT: writes the user's guide the viewer's Help opens
// (OUT, normally <program folder>/Help/help.html) from the README's
// "Using Lithoscan" section, and copies the pictures it shows beside it
// (same relative paths as from the README).
//
// The section uses a small part of Markdown, and only that part is read:
// paragraphs, tables, pictures on a line of their own, fenced code, lists,
// "###" headings, and inline `code`, **bold** and [links](...).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_size_signal.h"
#include "project/xml_text.h"

namespace {

namespace fs = std::filesystem;

constexpr char section[] = "## Using Lithoscan";

// Markup characters as the project files write them.
std::string escaped(const std::string& text)
{
    return TD::Lithoscan::escape_text(text);
}

// Inline marks: `code` first (its content is taken as it is), then
// **bold** and [text](address).
std::string inline_html(const std::string& text)
{
    // Example: "see [the `-v` flag](run.html)" gives "see <a href="run.html">the <code>-v</code>
    // flag</a>": the link text is read again by a recursive call, while the address is only
    // escaped.
    std::string out;
    bool bold = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '`') {
            const std::size_t end = text.find('`', i + 1);
            // A backtick with no partner later in the text is not a code mark and falls through to
            // be written as a plain character.
            if (end != std::string::npos) {
                out += "<code>" + escaped(text.substr(i + 1, end - i - 1)) + "</code>";
                i = end + 1;
                continue;
            }
        }
        // Each "**" flips the state, so marks pair up in order; one left open is closed at the end
        // of the text.
        if (text.compare(i, 2, "**") == 0) {
            out += bold ? "</strong>" : "<strong>";
            bold = !bold;
            i += 2;
            continue;
        }
        if (text[i] == '[') {
            const std::size_t close = text.find("](", i);
            const std::size_t end = close == std::string::npos ? close : text.find(')', close);
            if (end != std::string::npos) {
                out += "<a href=\"" + escaped(text.substr(close + 2, end - close - 2)) + "\">" +
                       inline_html(text.substr(i + 1, close - i - 1)) + "</a>";
                i = end + 1;
                continue;
            }
        }
        out += escaped(std::string(1, text[i]));
        ++i;
    }
    if (bold)
        out += "</strong>";
    return out;
}

// Cells are the pieces between pipes, skipping the row's first character (its leading pipe); a
// pipe inside backticks stays in the cell, and text after the last pipe is dropped. Example: "| a
// | `x|y` |" gives "a" and "`x|y`". Spaces are trimmed from both ends, and a cell of only spaces
// becomes empty.
std::vector<std::string> table_cells(const std::string& row)
{
    std::vector<std::string> cells;
    std::string cell;
    bool in_code = false;
    for (std::size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '`')
            in_code = !in_code;
        if (row[i] == '|' && !in_code) {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    for (std::string& c : cells) {
        c.erase(0, c.find_first_not_of(' '));
        c.erase(c.find_last_not_of(' ') + 1);
    }
    return cells;
}

struct Picture {
    std::string alt, source;
};

// `![alt](source)` alone on its line.
bool picture_line(const std::string& line, Picture& picture)
{
    // add never hands it an empty line, so back() has a character to read. Example: "![Main
    // window](pictures/main.png)" gives alt "Main window" and source "pictures/main.png",
    // everything between "](" and the final ')'.
    if (!line.starts_with("![") || line.back() != ')')
        return false;
    const std::size_t close = line.find("](");
    if (close == std::string::npos)
        return false;
    picture = {line.substr(2, close - 2), line.substr(close + 2, line.size() - close - 3)};
    return true;
}

// html collects the page body block by block; pictures keeps each picture source in the order met,
// repeats included, for main to copy.
class Guide {
public:
    std::string html;
    std::vector<std::string> pictures;

    void add(const std::vector<std::string>& lines)
    {
        for (std::size_t i = 0; i < lines.size();) {
            const std::string& line = lines[i];
            if (line.empty()) {
                ++i;
            } else if (line.starts_with("```")) {
                html += "<pre>";
                for (++i; i < lines.size() && !lines[i].starts_with("```"); ++i)
                    html += escaped(lines[i]) + "\n";
                html += "</pre>\n";
                ++i;
            } else if (line.starts_with('|')) {
                i = table(lines, i);
            } else if (line.starts_with("### ")) {
                html += "<h3>" + inline_html(line.substr(4)) + "</h3>\n";
                ++i;
            } else if (line.starts_with("- ")) {
                html += "<ul>\n";
                for (; i < lines.size() && lines[i].starts_with("- "); ++i)
                    html += "<li>" + inline_html(lines[i].substr(2)) + "</li>\n";
                html += "</ul>\n";
            } else if (Picture p; picture_line(line, p)) {
                pictures.push_back(p.source);
                html += "<figure><img src=\"" + escaped(p.source) + "\" alt=\"" + escaped(p.alt) +
                        "\"><figcaption>" + inline_html(p.alt) + "</figcaption></figure>\n";
                ++i;
            } else {
                // Lines join with single spaces until a blank, table, fence or "![" line; heading
                // and list lines do not end a paragraph, so one written right under paragraph text
                // is joined into it.
                std::string text;
                for (; i < lines.size() && !lines[i].empty() && !lines[i].starts_with('|') &&
                       !lines[i].starts_with("```") && !lines[i].starts_with("!["); ++i)
                    text += (text.empty() ? "" : " ") + lines[i];
                html += "<p>" + inline_html(text) + "</p>\n";
            }
        }
    }

private:
    // The first row that is not a separator line gets th cells, the rest td; the returned index is
    // the first line not starting with a pipe.
    std::size_t table(const std::vector<std::string>& lines, std::size_t i)
    {
        html += "<table>\n";
        for (bool head = true; i < lines.size() && lines[i].starts_with('|'); ++i) {
            if (lines[i].find_first_not_of("|-: ") == std::string::npos)
                continue; // the line under the heads
            const char* cell = head ? "th" : "td";
            html += "<tr>";
            for (const std::string& c : table_cells(lines[i]))
                html += std::string("<") + cell + ">" + inline_html(c) + "</" + cell + ">";
            html += "</tr>\n";
            head = false;
        }
        html += "</table>\n";
        return i;
    }
};

constexpr char page_head[] = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Lithoscan: using the viewer</title>
<style>
body { font-family: sans-serif; max-width: 60em; margin: 2em auto; padding: 0 1em; line-height: 1.45; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #bbb; padding: 0.25em 0.6em; text-align: left; vertical-align: top; }
figure { margin: 1.5em 0; }
img { max-width: 100%; border: 1px solid #ccc; }
figcaption { font-style: italic; color: #444; }
code, pre { background: #f3f3f3; }
</style>
</head>
<body>
<h1>Using Lithoscan</h1>
)";

} // namespace

int main(int argc, char** argv)
{
    TD::platform::ignore_file_size_signal();
    // Exit codes: 2 for wrong usage, 1 when the README cannot be read, has no section, or a
    // picture or the page cannot be written, 0 when done.
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_help README OUT\n");
        return 2;
    }
    const fs::path readme = argv[1];
    const fs::path out = argv[2];
    std::ifstream in(readme);
    if (!in) {
        std::fprintf(stderr, "write_help: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The heading line itself is not kept; collecting stops at the next "## " heading, while
        // "### " subheadings, which do not start with "## ", stay in.
        if (line == section)
            inside = true;
        else if (inside && line.starts_with("## "))
            break;
        else if (inside)
            lines.push_back(line);
    }
    // Also reached when the heading is there but another "## " heading or the end of the file
    // follows it at once; section + 3 prints the title without its "## ".
    if (lines.empty()) {
        std::fprintf(stderr, "write_help: no \"%s\" section in %s\n", section + 3, argv[1]);
        return 1;
    }
    Guide guide;
    guide.add(lines);

    std::error_code error;
    // Errors here are not reported; a folder that could not be made shows up as a failed copy or
    // write below.
    fs::create_directories(out.parent_path(), error);
    for (const std::string& picture : guide.pictures) {
        const fs::path target = out.parent_path() / picture;
        fs::create_directories(target.parent_path(), error);
        // Pictures are read relative to the README's folder and written at the same relative path
        // under OUT's folder, replacing older copies.
        if (!fs::copy_file(readme.parent_path() / picture, target, fs::copy_options::overwrite_existing, error)) {
            std::fprintf(stderr, "write_help: cannot copy %s: %s\n", picture.c_str(), error.message().c_str());
            return 1;
        }
    }
    // The page goes to OUT.part first and is renamed over OUT only when fully written, so a failed
    // run leaves any earlier OUT as it was.
    const fs::path partial = out.string() + ".part";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << page_head << guide.html << "</body>\n</html>\n";
        if (!file.flush()) {
            std::fprintf(stderr, "write_help: cannot write %s\n", partial.c_str());
            fs::remove(partial, error);
            return 1;
        }
    }
    fs::rename(partial, out, error);
    if (error) {
        std::fprintf(stderr, "write_help: cannot write %s: %s\n", argv[2], error.message().c_str());
        fs::remove(partial, error);
        return 1;
    }
    return 0;
}
