// Costumes of both kinds: header, animations, cels, and the sequences of
// the newer kind.
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WalkAndDecode("fuzz.001", data, size, {"TAKOSCostumeDecoder", "TClassicCostumeDecoder", "TAKSQDisassembler"});
    return 0;
}
