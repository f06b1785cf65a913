// Rooms and walk boxes of the earliest games' room files, read beside their
// directory file.
#include "fixtureBuilders.h"
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool directoryWritten = [] {
        const fixtures::Bytes directory = fixtures::EarlyDirectoryFile(fixtures::EarlyLayout::FirstReleaseA);
        fuzz::WriteWorkFile("00.LFL", directory.data(), directory.size());
        return true;
    }();
    (void)directoryWritten;
    fuzz::WalkAndDecode("01.LFL", data, size, {"TV1RoomDecoder", "TV1BoxDecoder"});
    return 0;
}
