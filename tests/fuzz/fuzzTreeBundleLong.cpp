// Bundles with long file names, plain and with encoded names; the entries'
// names as the whole-game export's plan makes them into file names.
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WalkAndDecode("fuzz.lab", data, size, {});
    fuzz::TSession session("fuzz.lab", data, size);
    fuzz::PlanTheExport(session);
    return 0;
}
