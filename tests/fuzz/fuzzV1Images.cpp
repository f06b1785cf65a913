// Character-map pictures of the earliest games: the cell unpacker on its
// own, then the whole decoder through a room file.
#include "decoderV1Image.h"
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WriteEarlyDirectory();
    if (size < 2)
        return 0;
    UnpackCells(std::span<const uint8_t>(data + 2, size - 2), size_t(data[0]) * data[1]);
    fuzz::WalkAndDecode("01.LFL", data, size, {"TV1ImageDecoder"});
    return 0;
}
