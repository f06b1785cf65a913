// Video files: frames played in order and reached by jumping, palettes and
// the frames' sound, as the video viewer and the AVI export read them.
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WalkAndDecode("fuzz.san", data, size, {"TSMUSH_CMIDecoder"});
    return 0;
}
