// Rooms as the room viewer and export read them (background, objects,
// z-planes, palettes, boxes composed), and walk boxes on their own.
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WalkAndDecode("fuzz.001", data, size, {"TSCUMMRoomDecoder", "TNewBoxDecoder"});
    return 0;
}
