// Z-planes of rooms and objects.
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WalkAndDecode("fuzz.001", data, size, {"TMMucusZPlaneDecoder"});
    return 0;
}
