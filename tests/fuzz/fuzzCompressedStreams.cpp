// Compressed streams: the first byte picks what the rest of the bytes
// become: a compression map file (".imc", its map and its unpacked sound), a
// gzip member stored as a ".snm" entry of a bundle, or a "COMP" sound stored
// as an entry of a bundle of short names.
#include "fixtureBuilders.h"
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const fixtures::Bytes rest(data + 1, data + size);
    switch (data[0] % 4) {
    case 1:
    case 3: {
        const fixtures::Bytes bundle = fixtures::LongNameBundle({{"movie.snm", rest}}, false);
        fuzz::WalkAndDecode("fuzz.lab", bundle.data(), bundle.size(), {"TGZipDecoder"});
        break;
    }
    case 2: {
        const fixtures::Bytes bundle = fixtures::ShortNameBundle({{"MUSIC.IMU", rest}});
        fuzz::WalkAndDecode("fuzz.bun", bundle.data(), bundle.size(), {"TiMUSEDecoder"});
        break;
    }
    default:
        fuzz::WalkAndDecode("fuzz.imc", rest.data(), rest.size(), {"TMCMPDecoder", "TiMUSEDecoder"});
    }
    return 0;
}
