// Format detection and the chunk listings: four- and two-character tags,
// every XOR key, and whatever the listing meets inside.
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WalkAndDecode("fuzz.001", data, size, {});
    return 0;
}
