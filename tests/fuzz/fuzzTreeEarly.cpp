// The earliest games' files: the first byte picks the directory file
// "00.LFL" or a room file "01.LFL" read beside a sound directory file.
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WriteEarlyDirectory();
    if (size == 0)
        return 0;
    // The room file reads "00.LFL" of its folder, so the directory case
    // writes its own folder's name differently: "00.lfl".
    fuzz::WalkAndDecode(data[0] & 1 ? "01.LFL" : "00.lfl", data + 1, size - 1, fuzz::AllDecoders());
    return 0;
}
