// Script blocks of every game version: the first byte picks the version (1
// to 8), the rest is the code of every script of a small game of that
// version's layout, with its index or directory beside it: the global,
// local, entry and exit scripts and each object's verbs (their tables of
// entry points included). Each is listed, decompiled, and decompiled as
// structured source; the texts of the game are collected, and each must give
// back the bytes at its place.
#include "decompilerSCUMM.h"
#include "fuzzHarness.h"
#include "gameFixtures.h"
#include "uDecoderTable.h"
#include "uSCUMMFile.h"

#include <algorithm>
#include <set>

namespace {

// The earliest games' rooms address their scripts in 16 bits.
constexpr size_t kMostCode = 12000;

struct TLayout {
    const char *ResourceFile;
    const char *IndexFile;
};

TLayout layoutOf(int version)
{
    if (version <= 2)
        return {"03.lfl", "00.lfl"};
    if (version == 3)
        return {"03.LFL", "00.LFL"};
    if (version == 4)
        return {"DISK01.LEC", "000.LFL"};
    if (version == 8)
        return {"fuzz.la1", "fuzz.la0"};
    return {"fuzz.001", "fuzz.000"};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t version = uint8_t(data[0] % 8 + 1);
    const fixtures::Bytes code(data + 1, data + std::min(size, kMostCode + 1));
    const fixtures::Game game = fixtures::GameOfVersion(version, fixtures::ScriptCode(code));
    const TLayout layout = layoutOf(version);
    fuzz::WriteWorkFile(layout.IndexFile, game.Index.data(), game.Index.size());
    fuzz::TSession session(layout.ResourceFile, game.Resource.data(), game.Resource.size());
    session.Files.GetFile(session.FileName)->SetGameVersion(version);
    auto *source = dynamic_cast<TSCUMMDecompiler *>(session.Decoders().FindDecoder("TSCUMMDecompiler"));
    // Every script holds the same code: one block of each kind is enough.
    std::set<uint8_t> decoded;
    fuzz::Expecting([&] {
        session.ForEachBlock([&](TBlock &block) {
            if (block.Spec && !decoded.insert(block.Spec->Index).second)
                return;
            fuzz::DecodeBlock(session, block, {"TSCUMMDecoder", "TSCUMMDecompiler"});
            source->SetStructured(true);
            fuzz::DecodeBlock(session, block, {"TSCUMMDecompiler"});
            source->SetStructured(false);
        });
    });
    fuzz::CollectTexts(session, version);
    return 0;
}
