// BM pictures, loose or in a bundle: the first byte picks which.
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::WalkAndDecode(data[0] & 1 ? "fuzz.lab" : "fuzz.bm", data + 1, size - 1, {"TBMDecoder"});
    return 0;
}
