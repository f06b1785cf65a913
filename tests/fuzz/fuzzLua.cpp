// Compiled Lua files: the undumper, the listing and the decompiler, and the
// string constants collected as the game's texts.
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WalkAndDecode("fuzz.lua", data, size, {"TLuaDecompiler", "TLuaDecoder"});
    fuzz::TSession session("fuzz.lua", data, size);
    fuzz::CollectTexts(session, 0);
    return 0;
}
