// Palettes of every block type that has them.
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WalkAndDecode("fuzz.001", data, size, {"TSimplePaletteDecoder"});
    return 0;
}
