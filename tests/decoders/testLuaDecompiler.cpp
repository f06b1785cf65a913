// The Lua decompiler: every real chunk and every source of ours compiles
// back, with the peer compiler of the later engine, to the instructions it
// was decompiled from; damaged and hostile chunks fail cleanly.
#include "luaTestSupport.h"

#include "decoderLua.h"
#include "decompilerLua.h"
#include "uBlockTypeIndex.h"
#include "uDecoderMan.h"
#include "uDecoderTable.h"
#include "uLuaText.h"

#include <limits>
#include <random>

using namespace dectest;
using namespace luatest;

namespace {

const std::string kOurSources = DELVORIN_LUA_SOURCES;

// Decompiles the chunk, compiles the text again (with line records when the
// chunk has them) and expects the same code.
void expectRoundTrip(const Bytes &chunk, const std::string &name)
{
    const testing::TestResult &result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    const int failuresBefore = result.total_part_count();
    TLuaUndumper original;
    original.LoadChunk(chunk, 0);
    const bool lines = LuaHasLineRecords(original.Main());
    const std::string text = JoinLines(TLuaDecompiler::DecompileChunk(chunk));
    const Bytes again = CompileLua(text, name + ".decompiled.lua", lines);
    if (again.empty())
        return;
    TLuaUndumper recompiled;
    recompiled.LoadChunk(again, 0);
    ExpectSameCode(original.Main(), recompiled.Main(), lines, name);
    if (result.total_part_count() != failuresBefore)
        ADD_FAILURE() << "decompiled text of " << name << ":\n" << text;
}

std::string readText(const std::string &path)
{
    const Bytes bytes = ReadAll(path);
    return std::string(bytes.begin(), bytes.end());
}

// A function of levels ifs, one inside the other.
TChunkFunction nestedIfs(int levels)
{
    TChunkFunction f;
    f.Code = {1, 0};
    const int end = 2 + 4 * levels;
    for (int k = 0; k < levels; ++k) {
        const int next = 2 + 4 * k + 4;
        f.Code.insert(f.Code.end(), {0x05, 0x70, uint8_t((end - next) & 0xFF), uint8_t((end - next) >> 8)});
    }
    f.Code.push_back(0x00);
    return f;
}

// Lines without comments and blanks, for comparing layouts.
std::vector<std::string> condensed(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find("--"));
        std::erase_if(line, [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace

TEST(LuaDecompiler, RealChunksCompileBackToTheSameInstructions)
{
    SKIP_WITHOUT_GRIM_LUAC();
    if (!HaveSharedData("lua"))
        GTEST_SKIP() << "shared data missing: lua/";
    int chunks = 0;
    for (const auto &entry : std::filesystem::directory_iterator(SharedData("lua")))
        if (entry.path().extension() == ".lua") {
            expectRoundTrip(ReadAll(entry.path().string()), entry.path().filename().string());
            ++chunks;
        }
    EXPECT_GT(chunks, 0);
}

// With line records the text puts every token back on its source line: the
// scripts read as they were written, comments aside.
TEST(LuaDecompiler, ChunksWithLineRecordsComeBackLineForLine)
{
    if (!HaveSharedData("lua/source"))
        GTEST_SKIP() << "shared data missing: lua/source/";
    for (const std::string name : {"actors", "logic", "strings"}) {
        const Bytes chunk = ReadAll(SharedData("lua/" + name + "_debug.lua"));
        const std::string text = JoinLines(TLuaDecompiler::DecompileChunk(chunk));
        EXPECT_EQ(condensed(text), condensed(readText(SharedData("lua/source/" + name + ".lua")))) << text;
    }
}

// The bundle's entries through the registered decoders, as the viewer and
// the command line reach them.
TEST(LuaDecompiler, BundleEntriesCompileBackThroughTheRegisteredDecoders)
{
    SKIP_WITHOUT_GRIM_LUAC();
    int entries = 0;
    const bool found = ForEachBundledScript([&](TOpenFile &file, TDecoderSet &decoders, TBlock &entry) {
        std::vector<std::string> offered;
        for (int32_t number : decoders.Manager().DecodersFor(entry))
            offered.push_back(decoders.Manager().GetDecoder(number)->GetDisplayName(entry));
        ASSERT_EQ(offered, (std::vector<std::string>{"Decompiled Lua script", "Undumped Lua Script", "Texts"}));
        auto &decompiler = dynamic_cast<TTextDecoder &>(*decoders.FindDecoder("TLuaDecompiler"));
        EXPECT_EQ(decompiler.GetHighlighting(file.Path(), entry), thLua);
        std::vector<std::string> lines;
        decompiler.Decode(file.Path(), entry, lines);
        const Bytes all = ReadAll(file.Path());
        const Bytes chunk(all.begin() + entry.Offset, all.begin() + entry.Offset + entry.Size);
        EXPECT_EQ(lines, TLuaDecompiler::DecompileChunk(chunk, entry.Offset));
        expectRoundTrip(chunk, entry.Name);
        ++entries;
    });
    if (!found)
        GTEST_SKIP() << "shared data missing: grim/scripts.lab";
    EXPECT_EQ(entries, 6);
}

// Sources of ours for what the real scripts do not show: upvalues, methods,
// varargs, nested tables, escapes, numbers of every form, loops, and/or
// chains, multiple assignment, scopes, long jumps and long constructors;
// each compiled with and without line records.
TEST(LuaDecompiler, OurSourcesCompileBackToTheSameInstructions)
{
    SKIP_WITHOUT_GRIM_LUAC();
    int sources = 0;
    for (const auto &entry : std::filesystem::directory_iterator(kOurSources)) {
        const std::string name = entry.path().filename().string();
        for (bool debug : {false, true}) {
            const Bytes chunk = CompileLua(readText(entry.path().string()), name, debug);
            ASSERT_FALSE(chunk.empty());
            expectRoundTrip(chunk, name + (debug ? " with line records" : ""));
        }
        ++sources;
    }
    EXPECT_GE(sources, 4);
}

// More than 256 constants and locals of every slot make the wide forms of
// the constant, global and jump instructions.
TEST(LuaDecompiler, WideOperandsCompileBack)
{
    SKIP_WITHOUT_GRIM_LUAC();
    std::string source = "function wide(a)\n  local t = {}\n";
    for (int i = 0; i < 300; ++i)
        source += Format("  if a then t.k%d = g%d .. \"s%d\" + %d.5 end\n", {i, i, i, i});
    source += "  return t\nend\n";
    const Bytes chunk = CompileLua(source, "wide.lua", false);
    ASSERT_FALSE(chunk.empty());
    bool wide = false;
    TLuaUndumper undumper;
    undumper.LoadChunk(chunk, 0);
    std::vector<TLuaOpcodeInfo> instructions;
    DecodeLuaFunction(*undumper.Main().Constants[1].Func, instructions);
    for (const TLuaOpcodeInfo &info : instructions)
        wide = wide || std::string(info.Mnemonic).ends_with("W");
    EXPECT_TRUE(wide);
    expectRoundTrip(chunk, "wide.lua");
}

TEST(LuaDecompiler, WritesStatementsWithoutPositionColumns)
{
    // PUSHNUMBER1, SETGLOBAL0 with constant 0 the string x.
    TChunkFunction main;
    main.Code = {1, 0, 0x05, 0x4B, 0x00};
    main.Constants = {{'S', 0, "x"}};
    EXPECT_EQ(TLuaDecompiler::DecompileChunk(LuaChunk(main)), std::vector<std::string>{"x = 1"});
}

TEST(LuaDecompiler, NumbersOutsideTheIntegersKeepTheirText)
{
    EXPECT_EQ(LuaNumberText(0.5f), "0.5");
    EXPECT_EQ(LuaNumberText(1e20f), "1e+20");
    EXPECT_EQ(LuaNumberText(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_NE(LuaNumberText(std::numeric_limits<float>::quiet_NaN()).find("nan"), std::string::npos);
}

TEST(LuaDecompiler, HostileChunksFailCleanly)
{
    // Each PUSHSELF0 and CONCOP doubles the text of the expression.
    TChunkFunction doubling;
    doubling.Code = {3, 0, 0x1F};
    for (int i = 0; i < 40; ++i)
        doubling.Code.insert(doubling.Code.end(), {0x34, 0x66});
    doubling.Code.insert(doubling.Code.end(), {0x7F, 0x00});
    doubling.Constants = {{'S', 0, "x"}};
    ExpectError<ELuaError>([&] { TLuaDecompiler::DecompileChunk(LuaChunk(doubling)); },
                           "Lua function at 18 builds an expression too large to decompile.");

    // Copies of a large expression kept on the stack, or many large
    // expressions stored.
    TChunkFunction kept = doubling;
    kept.Code.resize(3 + 2 * 16);  // about 460 KB of text
    for (int i = 0; i < 40; ++i)
        kept.Code.push_back(0x34);
    kept.Code.push_back(0x00);
    ExpectError<ELuaError>([&] { TLuaDecompiler::DecompileChunk(LuaChunk(kept)); },
                           "Lua function at 18 holds too much text to decompile.");
    TChunkFunction stored = doubling;
    stored.Code = {3, 0};
    for (int i = 0; i < 10; ++i) {
        stored.Code.push_back(0x1F);  // GETGLOBAL0, doubled 16 times, SETGLOBAL0
        for (int k = 0; k < 16; ++k)
            stored.Code.insert(stored.Code.end(), {0x34, 0x66});
        stored.Code.push_back(0x4B);
    }
    stored.Code.push_back(0x00);
    ExpectError<ELuaError>([&] { TLuaDecompiler::DecompileChunk(LuaChunk(stored)); },
                           "Lua function at 18 decompiles to more text than a script can hold.");

    ExpectError<ELuaError>([&] { TLuaDecompiler::DecompileChunk(LuaChunk(nestedIfs(300))); },
                           "Lua function at 18 nests blocks more than 200 deep.");
}

// Damaged real chunks: every decode ends in text or in ELuaError.
TEST(LuaDecompiler, RandomDamageNeverCrashes)
{
    if (!HaveSharedData("lua/actors_debug.lua"))
        GTEST_SKIP() << "shared data missing: lua/actors_debug.lua";
    const Bytes whole = ReadAll(SharedData("lua/actors_debug.lua"));
    std::mt19937 random(14);
    for (int round = 0; round < 500; ++round) {
        Bytes damaged = whole;
        for (int n = 0; n < 1 + round % 4; ++n)
            damaged[10 + random() % (damaged.size() - 10)] = uint8_t(random());
        try {
            TLuaDecompiler::DecompileChunk(damaged);
            TLuaDecoder::ListChunk(damaged, 0);
        } catch (const ELuaError &) {
        }
    }
}

namespace {

// A main function that defines the functions as globals f, g, h, ...
Bytes definingChunk(const std::vector<TChunkFunction> &functions)
{
    TChunkFunction main;
    main.Code = {1, 0};
    for (size_t k = 0; k < functions.size(); ++k) {
        main.Code.insert(main.Code.end(), {0x08, uint8_t(2 * k + 1), 0x4A, uint8_t(2 * k)});
        main.Constants.push_back({'S', 0, std::string(1, char('f' + k))});
        main.Constants.push_back({'F', 0, ""});
        main.Nested.push_back({uint16_t(2 * k + 1), functions[k]});
    }
    main.Code.push_back(0x00);
    return LuaChunk(main);
}

// function f(t) local n, k, v = 0, nil, nil  k, v = next(t, nil)  return n end
// and function g(a) local b = a return b end, as the compiler lays them out,
// with the debug list given.
Bytes twoFunctionsChunk(std::vector<std::pair<uint16_t, std::string>> fLocals = {},
                        std::vector<std::pair<uint16_t, std::string>> gLocals = {})
{
    TChunkFunction f;
    f.Line = 1;
    f.Code = {9,    1,    0x04, 0x02, 0x02, 0x1F, 0x16, 0x02, 0x78,
              0x02, 0x02, 0x45, 0x44, 0x17, 0x7B, 0x04, 0x00};
    f.Constants = {{'S', 0, "next"}};
    f.Locals = std::move(fLocals);
    TChunkFunction g;
    g.Line = 6;
    g.Code = {3, 1, 0x16, 0x17, 0x7B, 0x02, 0x00};
    g.Locals = std::move(gLocals);
    return definingChunk({f, g});
}

} // namespace

// A multiple assignment names the locals it stores to, and every function
// numbers its own parameters and locals from 1.
TEST(LuaDecompiler, AssignmentsToLocalsNameTheFunctionsOwnLocals)
{
    EXPECT_EQ(JoinLines(TLuaDecompiler::DecompileChunk(twoFunctionsChunk())),
              "function f(arg1)\n"
              "  local local1 = 0\n"
              "  local local2 = nil\n"
              "  local local3 = nil\n"
              "  local2, local3 = next(arg1, nil)\n"
              "  return local1\n"
              "end\n"
              "function g(arg1)\n"
              "  local local1 = arg1\n"
              "  return local1\n"
              "end\n");
    // The debug list's names, where the chunk has them.
    const Bytes named = twoFunctionsChunk({{0, "t"}, {0, "n"}, {0, "k"}, {0, "v"}}, {{0, "a"}, {0, "b"}});
    EXPECT_EQ(JoinLines(TLuaDecompiler::DecompileChunk(named)),
              "function f(t)\n"
              "  local n, k, v = 0, nil, nil\n"
              "  k, v = next(t, nil)\n"
              "  return n\n"
              "end\n"
              "function g(a)\n"
              "  local b = a\n"
              "  return b\n"
              "end\n");
}

// A made-up name passes over a global of its form that the function reads.
TEST(LuaDecompiler, MadeUpNamesLeaveGlobalsOfTheirFormAlone)
{
    // function f(x) return arg1, x end
    TChunkFunction f;
    f.Line = 1;
    f.Code = {3, 1, 0x1F, 0x16, 0x7B, 0x01, 0x00};
    f.Constants = {{'S', 0, "arg1"}};
    EXPECT_EQ(JoinLines(TLuaDecompiler::DecompileChunk(definingChunk({f}))),
              "function f(arg2)\n"
              "  return arg1, arg2\n"
              "end\n");
}

// The text of a script's top-level statements is handed on as each is
// finished, before the rest of the chunk is decompiled; a failure later on
// still fails the whole decode.
TEST(LuaDecompiler, HandsOnEachFinishedStatementBeforeTheRest)
{
    TChunkFunction first;
    first.Line = 1;
    first.Code = {1, 0, 0x7B, 0x00, 0x00};  // return
    // More nested ifs than the decompiler follows.
    TChunkFunction nested = nestedIfs(300);
    nested.Line = 2;
    const Bytes chunk = definingChunk({first, nested});
    std::vector<std::string> written;
    ExpectError<ELuaError>(
        [&] { TLuaDecompiler::DecompileChunk(chunk, 0, [&](std::string_view line) { written.emplace_back(line); }); },
        "Lua function at 5F nests blocks more than 200 deep.");
    EXPECT_EQ(written, (std::vector<std::string>{"function f()", "  return", "end"}));
    ExpectError<ELuaError>([&] { TLuaDecompiler::DecompileChunk(chunk); },
                           "Lua function at 5F nests blocks more than 200 deep.");
}
