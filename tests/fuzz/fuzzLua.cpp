// Compiled Lua files: the undumper, the listing and the decompiler.
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WalkAndDecode("fuzz.lua", data, size, {"TLuaDecompiler", "TLuaDecoder"});
    return 0;
}
