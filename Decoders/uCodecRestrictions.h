#pragma once
// What a video encoder's size restrictions are, found by asking it about
// frames of common sizes and depths, as the lines the video compression
// dialog lists under "Format restrictions:".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Whether the encoder takes frames of width x height at depth bits per pixel.
using TFormatQuery = std::function<bool(int32_t width, int32_t height, int32_t depth)>;

std::vector<std::string> ProbeRestrictions(const TFormatQuery &accepts);

// The query for an FFmpeg encoder: it opens for frames of that size, fed
// from pixels of that depth through the export's converter.
TFormatQuery EncoderFormatQuery(const std::string &encoder);
