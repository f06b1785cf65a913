// Compressed streams: the first byte picks a compression map file (".imc")
// or a gzip member stored as a ".snm" entry of a bundle, which the rest of
// the bytes become.
#include "fixtureBuilders.h"
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const fixtures::Bytes rest(data + 1, data + size);
    if (data[0] & 1) {
        const fixtures::Bytes bundle = fixtures::LongNameBundle({{"movie.snm", rest}}, false);
        fuzz::WalkAndDecode("fuzz.lab", bundle.data(), bundle.size(), {"TGZipDecoder"});
    } else {
        fuzz::WalkAndDecode("fuzz.imc", rest.data(), rest.size(), {"TMCMPDecoder"});
    }
    return 0;
}
