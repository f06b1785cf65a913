/*
 * Loads a compiled Lua chunk and reports its functions as JSON. The undumper parses and checks the
 * chunk, then describeFunction walks the function tree, filling one flat list and adding to shared
 * totals.
 */
#include "uLuaDescribe.h"

#include "uJson.h"
#include "uLuaUndump.h"

namespace {

struct TTotals {
    int64_t Instructions = 0;
    int64_t Constants = 0;
    int64_t CodeBytes = 0;
};

void describeFunction(const TLuaProtoFunc &f, TJson &list, TTotals &totals)
{
    TJson &entry = list.Push(TJson::Object());
    entry["line"] = int32_t(f.LineDefined);
    entry["offset"] = f.CodeOffset;
    entry["parameters"] = f.ParamCount();
    entry["varargs"] = f.HasVarArgs();
    entry["codeBytes"] = f.CodeSize;
    entry["instructions"] = int64_t(f.InstructionCount);
    entry["constants"] = int64_t(f.Constants.size());
    entry["locals"] = int64_t(f.Locals.size());
    totals.Instructions += f.InstructionCount;
    totals.Constants += int64_t(f.Constants.size());
    totals.CodeBytes += f.CodeSize;
    // Recursion comes last because its Push may move the list's elements and leave entry dangling.
    // A constant without a function body is passed over.
    for (const TLuaObject &constant : f.Constants)
        if (constant.Func)
            describeFunction(*constant.Func, list, totals);
}

} // namespace

void DescribeLuaChunk(std::span<const uint8_t> bytes, int64_t offset, TJson &out)
{
    TLuaUndumper undumper;
    // Raises on a malformed chunk, before out has been touched.
    undumper.LoadChunk(bytes, offset);
    TJson list = TJson::Array();
    TTotals totals;
    describeFunction(undumper.Main(), list, totals);
    out["source"] = undumper.Main().SourceName;
    out["numbers"] = undumper.FloatsLittleEndian() ? "little-endian" : "big-endian";
    out["lineRecords"] = LuaHasLineRecords(undumper.Main());
    out["instructions"] = totals.Instructions;
    out["constants"] = totals.Constants;
    out["codeBytes"] = totals.CodeBytes;
    out["functions"] = std::move(list);
}
