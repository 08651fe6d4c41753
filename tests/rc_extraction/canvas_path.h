#pragma once
// Recorded canvas calls as one short line, so that a table row can state a
// whole drawing: "M0,0 L34,0" for MoveTo and LineTo, "R-2,-2,2,2" for a
// rectangle; other calls by name.
#include <string>
#include <vector>

#include "platform/gui/recording_canvas.h"

namespace TD::test {

inline std::string path_of(const std::vector<platform::CanvasCall>& calls)
{
    std::string out;
    for (const platform::CanvasCall& call : calls) {
        if (!out.empty())
            out += ' ';
        if (call.name == "MoveTo")
            out += 'M';
        else if (call.name == "LineTo")
            out += 'L';
        else if (call.name == "Rectangle")
            out += 'R';
        else
            out += call.name + ':';
        for (std::size_t i = 0; i < call.args.size(); ++i)
            out += (i ? "," : "") + std::to_string(call.args[i]);
    }
    return out;
}

inline std::string path_of(const platform::RecordingCanvas& canvas)
{
    return path_of(canvas.calls());
}

} // namespace TD::test
