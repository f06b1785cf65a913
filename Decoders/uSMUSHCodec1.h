#pragma once
// SMUSH codecs 1 and 3: run-length coded lines drawn straight into the
// frame, with colour 0 transparent.
#include <cstdint>
#include <span>

// Decodes height lines of codes into frame from its first pixel; the output
// position runs on from line to line. Pixels under colour 0 keep what frame
// held. Returns false when the codes end early or would write past frame.
bool DecodeSMUSHCodec1(std::span<const uint8_t> data, int32_t height, std::span<uint8_t> frame);
