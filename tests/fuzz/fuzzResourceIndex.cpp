// The games' own tables read for identification: the first byte picks the
// generation, the rest is its index or directory file, beside a resource file
// of that generation whose blocks it numbers; the whole-game export's plan
// names its outputs by them.
#include "fuzzHarness.h"
#include "gameFixtures.h"

namespace {

struct TFlavour {
    const char *ResourceFile;
    const char *IndexFile;
    fixtures::Game (*Make)();
};

fixtures::Game version6() { return fixtures::ChunkedGame(6); }
fixtures::Game version8() { return fixtures::ChunkedGame(8); }

const TFlavour kFlavours[] = {
    {"fuzz.001", "fuzz.000", version6},
    {"fuzz.la1", "fuzz.la0", version8},
    {"DISK01.LEC", "000.LFL", fixtures::LecGame},
    {"03.LFL", "00.LFL", fixtures::OldRoomGame},
    {"03.lfl", "00.lfl", fixtures::EarlyGame},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const TFlavour &flavour = kFlavours[data[0] % (sizeof(kFlavours) / sizeof(kFlavours[0]))];
    // The resource file stays as made; only the tables are the fuzzer's.
    static std::vector<fixtures::Bytes> resources;
    if (resources.empty())
        for (const TFlavour &f : kFlavours)
            resources.push_back(f.Make().Resource);
    const fixtures::Bytes &resource = resources[size_t(&flavour - kFlavours)];
    fuzz::WriteWorkFile(flavour.IndexFile, data + 1, size - 1);
    fuzz::TSession session(flavour.ResourceFile, resource.data(), resource.size());
    fuzz::IdentifyEveryBlock(session);
    fuzz::PlanTheExport(session);
    return 0;
}
