// Room and object pictures: strip tables, strip codecs and row-coded pictures.
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WalkAndDecode("fuzz.001", data, size, {"TMMucusDecoder", "TMMucusOldDecoder", "TMMucusObjectDecoder"});
    return 0;
}
