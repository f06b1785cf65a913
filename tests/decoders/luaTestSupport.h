#pragma once
// Compiled Lua chunks for tests: a builder for hand-made chunks, the peer
// compiler of the later engine (grim_luac) to compile our sources and our
// decompiled text, and a comparison of two chunks' code.
#include "decoderTestSupport.h"
#include "uBlockTypeIndex.h"
#include "uDecoderTable.h"
#include "uFormat.h"
#include "uLuaUndump.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace luatest {

using dectest::Bytes;
using dectest::TOpenFile;

struct TNestedFunction;

// One function of a hand-made chunk.
struct TChunkFunction {
    uint16_t Line = 0;
    std::string Source = "t.lua";
    Bytes Code;
    // type 'N' with Number, 'S' with Text, 'F' (a body follows in Nested)
    struct TConstant {
        char Type = 'S';
        float Number = 0;
        std::string Text;
    };
    std::vector<TConstant> Constants;
    std::vector<std::pair<uint16_t, std::string>> Locals;
    std::vector<TNestedFunction> Nested;
};

// A function defined inside another, at the index of its constant.
struct TNestedFunction {
    uint16_t Index = 0;
    TChunkFunction Body;
};

inline void PutWord(Bytes &out, uint16_t w)
{
    out.push_back(uint8_t(w >> 8));
    out.push_back(uint8_t(w));
}

// Stored inverted, with the terminating zero counted.
inline void PutString(Bytes &out, const std::string &text)
{
    PutWord(out, uint16_t(text.size() + 1));
    for (char c : text)
        out.push_back(uint8_t(~uint8_t(c)));
    out.push_back(0xFF);
}

inline void PutFunction(Bytes &out, const TChunkFunction &f, bool bigEndian)
{
    PutWord(out, f.Line);
    PutString(out, f.Source);
    PutWord(out, uint16_t(f.Code.size() >> 16));
    PutWord(out, uint16_t(f.Code.size()));
    out.insert(out.end(), f.Code.begin(), f.Code.end());
    PutWord(out, uint16_t(f.Constants.size()));
    for (const auto &c : f.Constants) {
        out.push_back(uint8_t(c.Type));
        if (c.Type == 'N') {
            uint32_t bits;
            std::memcpy(&bits, &c.Number, 4);
            for (int i = 0; i < 4; ++i)
                out.push_back(uint8_t(bits >> (bigEndian ? 24 - 8 * i : 8 * i)));
        } else if (c.Type == 'S') {
            PutString(out, c.Text);
        }
    }
    PutWord(out, uint16_t(f.Locals.size()));
    for (const auto &[line, name] : f.Locals) {
        PutWord(out, line);
        PutString(out, name);
    }
    for (const auto &[index, body] : f.Nested) {
        out.push_back('#');
        PutWord(out, index);
        PutFunction(out, body, bigEndian);
    }
    out.push_back('$');
}

// A chunk with little-endian numbers, as the later games store them, or
// big-endian ones.
inline Bytes LuaChunk(const TChunkFunction &main, bool bigEndian = false)
{
    Bytes out = {27, 'L', 'u', 'a', 0x31, 4, 0x46, 0x0A, 0xBF, 0x17};
    if (bigEndian)
        std::reverse(out.begin() + 6, out.end());
    PutFunction(out, main, bigEndian);
    return out;
}

inline Bytes ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The peer compiler, or "" when it is not installed.
inline std::string GrimLuac()
{
    for (const char *path : {"/usr/games/grim_luac", "/usr/bin/grim_luac", "/usr/local/bin/grim_luac"})
        if (std::filesystem::exists(path))
            return path;
    return "";
}

#define SKIP_WITHOUT_GRIM_LUAC()                                                                 \
    if (luatest::GrimLuac().empty())                                                             \
    GTEST_SKIP() << "grim_luac (package scummvm-tools) is not installed; Lua round trips skipped"

// Compiles Lua source text with grim_luac (-d: with line records and local
// names); fails the test and returns nothing when it does not compile.
inline Bytes CompileLua(const std::string &source, const std::string &name, bool debug)
{
    const std::string folder = dectest::ScratchFolder();
    const std::string src = folder + "/" + name;
    const std::string out = src + (debug ? ".debug.out" : ".out");
    std::ofstream(src, std::ios::binary) << source;
    std::filesystem::remove(out);
    const std::string command = "cd '" + folder + "' && '" + GrimLuac() + "' " + (debug ? "-d " : "") + "-o '" +
                                out + "' '" + name + "' > '" + src + ".log' 2>&1";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(out)) {
        std::ifstream log(src + ".log");
        std::stringstream text;
        text << log.rdbuf();
        ADD_FAILURE() << name << " does not compile:\n" << text.str() << "\n--- source ---\n" << source;
        return {};
    }
    return ReadAll(out);
}

// Opens the real bundle of compiled scripts and calls visit for each of its
// ".LUA" entries, with the registered decoders; false when it is missing.
inline bool ForEachBundledScript(const std::function<void(TOpenFile &, TDecoderSet &, TBlock &)> &visit)
{
    if (!dectest::HaveSharedData("grim/scripts.lab"))
        return false;
    TOpenFile file(dectest::SharedData("grim/scripts.lab"));
    TDecoderSet decoders(file.Context());
    TBlock &bundle = file.At({0});
    file.At({0, 0});
    for (const auto &entry : bundle.Children.Blocks)
        if (entry->Spec->Index == btDotLUA)
            visit(file, decoders, *entry);
    return true;
}

inline std::string JoinLines(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

// Expects the two functions (and those nested in them) to have the same
// code bytes and constants; with lines, also the same definition lines and
// local-variable records.
inline void ExpectSameCode(const TLuaProtoFunc &want, const TLuaProtoFunc &got, bool lines, const std::string &where)
{
    ASSERT_TRUE(std::ranges::equal(want.Code, got.Code)) << where << ": code differs";
    ASSERT_EQ(want.Constants.size(), got.Constants.size()) << where;
    if (lines) {
        EXPECT_EQ(want.LineDefined, got.LineDefined) << where;
        ASSERT_EQ(want.Locals.size(), got.Locals.size()) << where;
        for (size_t i = 0; i < want.Locals.size(); ++i) {
            EXPECT_EQ(want.Locals[i].VarName, got.Locals[i].VarName) << where << " local " << i;
            EXPECT_EQ(want.Locals[i].VarLine, got.Locals[i].VarLine) << where << " local " << i;
        }
    }
    for (size_t i = 0; i < want.Constants.size(); ++i) {
        const TLuaObject &a = want.Constants[i];
        const TLuaObject &b = got.Constants[i];
        ASSERT_EQ(a.Kind, b.Kind) << where << " constant " << i;
        if (a.Kind == lkNumber) {
            EXPECT_EQ(std::memcmp(&a.Number, &b.Number, 4), 0) << where << " constant " << i << ": " << a.Number
                                                                 << " became " << b.Number;
        } else if (a.Kind == lkString) {
            EXPECT_EQ(a.Str, b.Str) << where << " constant " << i;
        } else if (a.Func && b.Func) {
            ExpectSameCode(*a.Func, *b.Func, lines, where + Format("/function constant %d", {int(i)}));
        } else {
            EXPECT_EQ(a.Func != nullptr, b.Func != nullptr) << where;
        }
    }
}

} // namespace luatest
