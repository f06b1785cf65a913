// Costumes of both kinds: header, animations, cels.
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WalkAndDecode("fuzz.001", data, size, {"TAKOSCostumeDecoder", "TClassicCostumeDecoder"});
    return 0;
}
