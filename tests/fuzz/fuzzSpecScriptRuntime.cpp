// The shipped block description script run over every block of a fuzzed file.
#include "fuzzHarness.h"
#include "uSpecScript.h"
#include "uSpecScriptErrors.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Compiled once: the script's own registry opens each fuzzed file.
    static TSCUMMFileHandler files;
    static TLogger log;
    static TSpecScriptManager &scripts = *[] {
        auto *compiled = new TSpecScriptManager(files, log, DELVORIN_SHIPPED_SCRIPT);
        compiled->Recompile();
        if (compiled->LastCompileError() || compiled->CompiledBlocks().empty())
            std::abort();  // the shipped script must compile
        return compiled;
    }();
    fuzz::TSession session("fuzz.001", data, size);
    files.OpenFile(session.FileName);
    fuzz::Expecting([&] {
        session.ForEachBlock([&](TBlock &block) {
            try {
                scripts.RunBlockScript(session.FileName, block, [](const std::string &, const std::string &) {});
            } catch (const ESpecScriptError &) {
                // A row the block's bytes cannot give: logged by the program.
            }
        }, 500);
    });
    files.CloseFile(session.FileName);
    return 0;
}
