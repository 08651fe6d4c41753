#pragma once
// Test inputs for the ASCII GDS grammars: text written to a temporary file
// and read back through File64, the way the reader sees a layout file.
//
// Expected stop positions are marked in the text with one '|', which is
// removed before the text is used: "RECT (0 0,| 1 1)" expects the stop
// after the comma. A text without '|' expects the stop at its end.
#include <cstdint>
#include <memory>
#include <string>

#include "gds_ascii/keyword.h"
#include "tests/support/test_paths.h"
#include "util/file64.h"

namespace TD::test {

// The text without its '|' marker, and where the marker stood (the text's
// length when there is none).
struct MarkedText {
    std::string text;
    std::int64_t stop;

    explicit MarkedText(const std::string& marked)
    {
        const auto bar = marked.find('|');
        if (bar == std::string::npos) {
            text = marked;
            stop = static_cast<std::int64_t>(marked.size());
        } else {
            text = marked.substr(0, bar) + marked.substr(bar + 1);
            stop = static_cast<std::int64_t>(bar);
        }
    }
};

// A file holding `bytes`, open for reading through File64.
class TextFile {
public:
    explicit TextFile(const std::string& bytes)
        : path_(dir_.write("input.gds", bytes)), file_(std::make_unique<util::File64>(path_.string(), true))
    {
    }

    GdsAsc::Iterator begin() const { return file_->begin(); }
    GdsAsc::Iterator end() const { return file_->end(); }
    const std::filesystem::path& path() const { return path_; }

    // Runs `rule` over the whole file.
    template <class Rule>
    GdsAsc::Match parse(const Rule& rule) const
    {
        return rule.parse(begin(), end());
    }

private:
    TempDir dir_;
    std::filesystem::path path_;
    std::unique_ptr<util::File64> file_;
};

} // namespace TD::test
