// The games' own tables read for identification: the first byte picks the
// generation (its low bits) and which file the rest of the bytes are (its top
// bit): the index or directory file, beside a resource file of that
// generation whose blocks it numbers, or the resource file, beside the
// generation's index. The whole-game export's plan names its outputs by
// them.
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
    const size_t pick = (data[0] & 0x7F) % (sizeof(kFlavours) / sizeof(kFlavours[0]));
    const TFlavour &flavour = kFlavours[pick];
    const bool fuzzedResource = data[0] & 0x80;
    static std::vector<fixtures::Game> games;
    if (games.empty())
        for (const TFlavour &f : kFlavours)
            games.push_back(f.Make());
    const fixtures::Game &game = games[pick];
    const fixtures::Bytes rest(data + 1, data + size);
    const fixtures::Bytes &index = fuzzedResource ? game.Index : rest;
    const fixtures::Bytes &resource = fuzzedResource ? rest : game.Resource;
    fuzz::WriteWorkFile(flavour.IndexFile, index.data(), index.size());
    fuzz::TSession session(flavour.ResourceFile, resource.data(), resource.size());
    fuzz::IdentifyEveryBlock(session);
    fuzz::PlanTheExport(session);
    return 0;
}
