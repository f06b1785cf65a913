// Script blocks of every game version: the first byte picks the version (1
// to 8), the rest is the code of a room's local script, of a global script
// and of an object's verb block (its table of entry points included). Each
// is listed, decompiled, and decompiled as structured source; the texts of
// the file are collected, and each must give back the bytes at its place.
#include "decompilerSCUMM.h"
#include "fixtureBuilders.h"
#include "fuzzHarness.h"
#include "uDecoderTable.h"
#include "uGameTextForm.h"
#include "uGameTexts.h"
#include "uSCUMMFile.h"

#include <cstring>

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
    fuzz::Expecting([&] {
        TGameTexts texts(TDecoderContext{session.Files, session.Analyzer, session.Log});
        texts.Collect(session.FileName, nullptr, [&](const TGameText &text) {
            // The first games' letters and blanks come back compressed.
            if (version <= 2)
                return;
            const std::string bytes = GameTextBytes(text.Text, version);
            const int64_t at = text.Block + text.Offset;
            if (at < 0 || size_t(at) + bytes.size() > file.size() || std::memcmp(file.data() + at, bytes.data(), bytes.size()))
                __builtin_trap();
        });
    });
    return 0;
}
