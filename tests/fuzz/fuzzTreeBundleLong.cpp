// Bundles with long file names, plain and with encoded names; entries that
// may be ordinary files (pictures, sounds, text) are told apart and saved;
// the entries' names as the whole-game export's plan makes them into file
// names.
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WalkAndDecode("fuzz.lab", data, size, {"TCommonFileDecoder", "TPlainTextDecoder"});
    fuzz::TSession session("fuzz.lab", data, size);
    fuzz::PlanTheExport(session);
    return 0;
}
