#pragma once
// What FFmpeg, a reader of its own, makes of a picture file: blue, green,
// red, opacity of every pixel, rows top first; empty when it cannot be run.
#include "fixtureBuilders.h"

#include <cstdio>
#include <string>

namespace dectest {

inline fixtures::Bytes DecodedByFFmpeg(const std::string &picturePath, size_t expectedBytes)
{
    const std::string command = "ffmpeg -v error -i '" + picturePath + "' -f rawvideo -pix_fmt bgra - 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    fixtures::Bytes out(expectedBytes + 1);
    const size_t got = fread(out.data(), 1, out.size(), pipe);
    pclose(pipe);
    out.resize(got);
    return out;
}

} // namespace dectest
