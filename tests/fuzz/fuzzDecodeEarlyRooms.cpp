// Rooms and walk boxes of the earliest games' room files, read beside their
// directory file.
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WriteEarlyDirectory();
    fuzz::WalkAndDecode("01.LFL", data, size, {"TV1RoomDecoder", "TV1BoxDecoder"});
    return 0;
}
