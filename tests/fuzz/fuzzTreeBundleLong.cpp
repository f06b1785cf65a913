// Bundles with long file names, plain and with encoded names.
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WalkAndDecode("fuzz.lab", data, size, {});
    return 0;
}
