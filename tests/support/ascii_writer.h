#pragma once
// Builds ASCII GDS text in the dialect the ASCII reader accepts, for tests
// and tools that need layouts without a file on disk. Header-only so that
// bench tools can include it too.
//
// Every element is written on its own line, closed with " ;", in the form
// the exporter writes; coordinates are database units. Nothing is checked:
// a caller that wants malformed text writes it with raw().
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "util/geometry.h"

namespace TD::test {

class AsciiWriter {
public:
    using Point = TD::util::Point<int>;

    // VERSION, LIBRARY with its two date-times and the name, UNITS.
    AsciiWriter& header(const std::string& library = "LIB", unsigned version = 600,
                        const std::string& units = "0.001 1e-09")
    {
        out_ << "VERSION " << version << '\n'
             << "LIBRARY [" << kStamp << ", " << kStamp << "] " << library << '\n'
             << "UNITS " << units << "\n\n";
        return *this;
    }

    AsciiWriter& begin_structure(const std::string& name)
    {
        out_ << "STRUCT [" << kStamp << ", " << kStamp << "] " << name << '\n';
        return *this;
    }

    AsciiWriter& end_structure()
    {
        out_ << "ENDSTR\n";
        return *this;
    }

    AsciiWriter& end_library()
    {
        out_ << "ENDLIB\n";
        return *this;
    }

    AsciiWriter& boundary_rect(int layer, int datatype, const TD::util::Rect<int>& r)
    {
        out_ << "  BOUNDARY " << layer << ' ' << datatype << " RECT " << r << " ;\n";
        return *this;
    }

    AsciiWriter& boundary_xy(int layer, int datatype, const std::vector<Point>& points)
    {
        out_ << "  BOUNDARY " << layer << ' ' << datatype << ' ';
        xy(points);
        out_ << " ;\n";
        return *this;
    }

    AsciiWriter& path(int layer, int datatype, int type, int width, const std::vector<Point>& points)
    {
        out_ << "  PATH " << layer << ' ' << datatype << " PT=" << type << " W=" << width << ' ';
        xy(points);
        out_ << " ;\n";
        return *this;
    }

    // `strans` is the optional group as written, e.g. "STRANS=-32768 A=90";
    // empty for a plain placement.
    AsciiWriter& sref(const std::string& name, const Point& at, const std::string& strans = "")
    {
        out_ << "  SREF " << name << ' ';
        if (!strans.empty())
            out_ << strans << ' ';
        out_ << '(' << at.x << ' ' << at.y << ") ;\n";
        return *this;
    }

    AsciiWriter& aref(const std::string& name, unsigned columns, unsigned rows, const Point& p0, const Point& p1,
                      const Point& p2, const std::string& strans = "")
    {
        out_ << "  AREF " << name << ' ';
        if (!strans.empty())
            out_ << strans << ' ';
        out_ << "COLROW=" << columns << ':' << rows << ' ';
        xy({p0, p1, p2});
        out_ << " ;\n";
        return *this;
    }

    AsciiWriter& text(int layer, const Point& at, const std::string& string)
    {
        out_ << "  TEXT " << layer << " TYPE=0 (" << at.x << ' ' << at.y << ") \"" << string << "\" ;\n";
        return *this;
    }

    AsciiWriter& raw(const std::string& text)
    {
        out_ << text;
        return *this;
    }

    std::string str() const { return out_.str(); }

private:
    static constexpr const char* kStamp = "2011/8/3 9:05:07";

    void xy(const std::vector<Point>& points)
    {
        out_ << "XY " << points.size() << " (";
        for (std::size_t i = 0; i < points.size(); ++i)
            out_ << (i ? ", " : "") << points[i].x << ' ' << points[i].y;
        out_ << ')';
    }

    std::ostringstream out_;
};

// A library whose one structure TOP holds `count` boundaries on a grid of
// 100 x 100-unit cells: three of every four are rectangles (RECT form), the
// fourth a five-vertex polygon (XY form), spread over four layers.
inline std::string ascii_boundary_library(std::size_t count)
{
    AsciiWriter w;
    w.header("GENERATED").begin_structure("TOP");
    const std::size_t columns = 1000;
    for (std::size_t i = 0; i < count; ++i) {
        const int x = static_cast<int>(i % columns) * 100;
        const int y = static_cast<int>(i / columns) * 100;
        const int layer = static_cast<int>(i % 4) + 1;
        if (i % 4 == 3)
            w.boundary_xy(layer, 0, {{x, y}, {x + 80, y}, {x + 80, y + 40}, {x, y + 80}, {x, y}});
        else
            w.boundary_rect(layer, 0, TD::util::Rect<int>(x, y, x + 80, y + 80));
    }
    return w.end_structure().end_library().str();
}

} // namespace TD::test
