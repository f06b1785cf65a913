// Bundles with 8.3 file names.
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WalkAndDecode("fuzz.bun", data, size, {});
    return 0;
}
