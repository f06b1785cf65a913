// Script blocks of every game version: the first byte picks the version (1
// to 8), the rest is the code of a room's local script, of a global script
// and of an object's verb block (its table of entry points included). Each
// is listed, decompiled, and decompiled as structured source.
#include "decompilerSCUMM.h"
#include "fixtureBuilders.h"
#include "fuzzHarness.h"
#include "uDecoderTable.h"
#include "uSCUMMFile.h"

using fixtures::Chunk;
using fixtures::Concat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t version = uint8_t(data[0] % 8 + 1);
    const fixtures::Bytes code(data + 1, data + size);
    const fixtures::Bytes localNumber = version >= 8 ? fixtures::U32LE(200) : fixtures::Bytes{200};
    const fixtures::Bytes file = Chunk(
        "LECF", Chunk("LFLF", Concat({Chunk("ROOM", Concat({Chunk("RMHD", fixtures::Filled(6, 1)),
                                                             Chunk("LSCR", Concat({localNumber, code})),
                                                             Chunk("OBCD", Chunk("VERB", code))})),
                                      Chunk("SCRP", code)})));
    fuzz::TSession session("fuzz.001", file.data(), file.size());
    session.Files.GetFile(session.FileName)->SetGameVersion(version);
    auto *source = dynamic_cast<TSCUMMDecompiler *>(session.Decoders().FindDecoder("TSCUMMDecompiler"));
    fuzz::Expecting([&] {
        session.ForEachBlock([&](TBlock &block) {
            fuzz::DecodeBlock(session, block, {"TSCUMMDecoder", "TSCUMMDecompiler"});
            source->SetStructured(true);
            fuzz::DecodeBlock(session, block, {"TSCUMMDecompiler"});
            source->SetStructured(false);
        });
    });
    return 0;
}
