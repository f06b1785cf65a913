// The block description script scanner and compiler on fuzzed scripts; what
// compiles is run over the blocks of a sample file.
#include "fixtureBuilders.h"
#include "fuzzHarness.h"
#include "uSpecScript.h"
#include "uSpecScriptErrors.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const fixtures::Bytes sample = fixtures::ResourceFile();
    const std::string script = fuzz::WriteWorkFile("fuzz.sss", data, size);
    fuzz::TSession session("sample.001", sample.data(), sample.size());
    TSpecScriptManager scripts(session.Files, session.Log, script);
    scripts.Recompile();
    fuzz::Expecting([&] {
        session.ForEachBlock([&](TBlock &block) {
            try {
                scripts.RunBlockScript(session.FileName, block, [](const std::string &, const std::string &) {});
            } catch (const ESpecScriptError &) {
            }
        }, 200);
    });
    return 0;
}
