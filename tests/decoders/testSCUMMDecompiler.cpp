#include "scummSourceSupport.h"

#include "decoderTestSupport.h"
#include "decompilerSCUMM.h"
#include "uBlockTypeIndex.h"
#include "uFileHandler.h"
#include "uSCUMMFile.h"

#include <gtest/gtest.h>

using namespace scripttest;

namespace {

// Every script block of an open file, depth first.
void CollectScripts(dectest::TOpenFile &file, TBlock *block, std::vector<TBlock *> &scripts, int depth = 0)
{
    if (depth > 16)
        return;
    if (block->Children.Count() == 0 && (block == file.Analyzer().RootBlock() || file.Analyzer().HasChildren(block)))
        file.Analyzer().AnalyzeIn(file.Path(), block == file.Analyzer().RootBlock() ? nullptr : block,
                                  block->Children);
    for (const auto &child : block->Children.Blocks) {
        const uint8_t type = child->Spec ? child->Spec->Index : 0;
        if (type == btSCRP || type == btLSCR || type == btENCD || type == btEXCD)
            scripts.push_back(child.get());
        else
            CollectScripts(file, child.get(), scripts, depth + 1);
    }
}

// Decompiles every script of a real game file; each script's lines carry no
// error text and start where descumm starts its statements.
void CheckRoadGame(const std::string &relative, uint8_t version, bool withDescumm = true)
{
    if (!dectest::HaveSharedData(relative))
        GTEST_SKIP() << "shared game file missing: " << relative;
    dectest::TOpenFile file(dectest::SharedData(relative));
    std::vector<TBlock *> scripts;
    CollectScripts(file, file.Analyzer().RootBlock(), scripts);
    ASSERT_GT(scripts.size(), 10u);
    TSCUMMDecompiler decompiler(file.Context());
    size_t compared = 0;
    for (TBlock *block : scripts) {
        SCOPED_TRACE(block->Spec->Tag + " at " + std::to_string(block->Offset));
        std::vector<std::string> lines;
        decompiler.Decode(file.Path(), *block, lines);
        ASSERT_FALSE(lines.empty());
        for (const std::string &line : lines)
            EXPECT_FALSE(HasErrorText(line)) << line;
        if (!HaveDescumm() || !withDescumm)
            continue;
        const std::string copy = dectest::ScratchFolder() + "/block" + std::to_string(block->Offset);
        fixtures::WriteFile(copy, file.Context().Files.GetFile(file.Path())->ReadBytes(block->Offset, block->Size));
        const uint32_t header = TSCUMMDecoder::ScriptHeaderSize(block->Spec->Index, version);
        EXPECT_EQ(LineOffsets(lines), DescummOffsets(copy, version, header));
        ++compared;
    }
    if (!withDescumm)
        return;
    if (!HaveDescumm())
        GTEST_SKIP() << "descumm is not installed (" << DescummPath << "); offsets not compared";
    EXPECT_EQ(compared, scripts.size());
}

std::vector<std::string> Source(uint8_t version, const Bytes &code, std::vector<std::string> *log = nullptr)
{
    TScriptText text = WriteScript(ScriptBlock(code), version, 8, TWriter::Source);
    if (log)
        *log = text.Log;
    return text.Lines;
}

// The statement of a source line, after its offset.
std::string SourceStatement(const std::string &line)
{
    return line.substr(line.find(' ') + 1);
}

} // namespace

TEST(SCUMMDecompiler, Version6RoadGameScripts)
{
    CheckRoadGame("scumm6-road/scummc6.001", 6);
    // The same game whose version comes from its name, stored XOR-encoded.
    CheckRoadGame("scumm6-road/tentacle.001", 6, false);
}

TEST(SCUMMDecompiler, Version7RoadGameScripts)
{
    CheckRoadGame("scumm7-road/scummc7.001", 7);
}

TEST(SCUMMDecompiler, Version5ConditionNamesItsTargetOffset)
{
    // Twelve one-byte instructions put the condition at offset 20; its jump
    // of 10 bytes counts from the end of its 7 bytes.
    Bytes code(12, 0x80);
    for (uint8_t b : {0x08, 0x05, 0x00, 0x03, 0x00, 0x0A, 0x00})
        code.push_back(b);
    code.insert(code.end(), 12, 0x80);
    const std::vector<std::string> lines = Source(5, code);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[12], "00000020 if (var5 != 3) 37");
}

TEST(SCUMMDecompiler, Version5ExpressionBecomesOneInfixStatement)
{
    // var5 = var3 + 2 * var4, as the interpreter's stack would compute it.
    const Bytes code = {0xAC, 0x05, 0x00, 0x81, 0x03, 0x00, 0x01, 0x02, 0x00, 0x81, 0x04, 0x00,
                        0x04, 0x02, 0xFF};
    const std::vector<std::string> lines = Source(5, code);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "00000008 var5 = var3 + 2 * var4");
    // (var3 + 2) * var4: a sum as an operand of a product is bracketed.
    const Bytes sum = {0xAC, 0x05, 0x00, 0x81, 0x03, 0x00, 0x01, 0x02, 0x00, 0x02, 0x81, 0x04, 0x00,
                       0x04, 0xFF};
    EXPECT_EQ(SourceStatement(Source(5, sum).at(0)), "var5 = (var3 + 2) * var4");
}

TEST(SCUMMDecompiler, Version5ExpressionRunsAnInstructionForAValue)
{
    // var5 = random(9) + 1: sub-operation 06 runs f-random into var0.
    const Bytes code = {0xAC, 0x05, 0x00, 0x06, 0x16, 0x00, 0x00, 0x09, 0x01, 0x01, 0x00, 0x02, 0xFF};
    std::vector<std::string> log;
    const std::vector<std::string> lines = Source(5, code, &log);
    ASSERT_EQ(lines.size(), 1u);
    std::string random = SCUMMTokenFormat(242);
    ReplaceFirstPlaceholder(random, "9");
    EXPECT_EQ(SourceStatement(lines[0]), "var5 = " + random + " + 1");
    EXPECT_TRUE(log.empty());
}

TEST(SCUMMDecompiler, TypedArgumentsNameWhatTheyAre)
{
    // current-room 0 and current-room 12 (version 5, opcode 0x72)
    const std::vector<std::string> lines = Source(5, {0x72, 0x00, 0x72, 0x0C});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(SourceStatement(lines[0]), "current-room the-void");
    EXPECT_EQ(SourceStatement(lines[1]), "current-room room12");
}

TEST(SCUMMDecompiler, Version6PushesFeedTheCommandThatFollows)
{
    // push 1, push 160, push 120, walk-actor-to-xy: one line, at the first push
    const std::vector<std::string> lines = Source(6, {0x00, 0x01, 0x01, 0xA0, 0x00, 0x00, 0x78, 0x7E});
    ASSERT_EQ(lines.size(), 1u);
    std::string expected = SCUMMTokenFormat(196);
    for (const char *value : {"actor1", "160", "120"})
        ReplaceFirstPlaceholder(expected, value);
    EXPECT_EQ(lines[0], "00000008 " + expected);
}

TEST(SCUMMDecompiler, Version6OperatorsBracketLooserOperands)
{
    // var5 = (var1 + var2) * 3
    const Bytes product = {0x02, 0x01, 0x02, 0x02, 0x14, 0x00, 0x03, 0x16, 0x42, 0x05};
    EXPECT_EQ(SourceStatement(Source(6, product).at(0)), "var5 = (var1 + var2) * 3");
    // var5 = var1 - (var2 + var3) is written as the table's levels give it
    const Bytes difference = {0x02, 0x01, 0x02, 0x02, 0x02, 0x03, 0x14, 0x15, 0x42, 0x05};
    EXPECT_EQ(SourceStatement(Source(6, difference).at(0)), "var5 = var1 - var2 + var3");
}

TEST(SCUMMDecompiler, Version6QuickStartsOfAnObjectAndOfAScript)
{
    // object 7's verb 3 with no arguments; script 5 with the arguments 1, 2
    const std::vector<std::string> lines =
        Source(6, {0x00, 0x07, 0x00, 0x03, 0x00, 0x00, 0xBE, 0x00, 0x05, 0x00, 0x01, 0x00, 0x02, 0x00, 0x02, 0xBF});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(SourceStatement(lines[0]), "start-object(object7,verb3,[])");
    EXPECT_EQ(SourceStatement(lines[1]), "start-script(script5,[1 2])");
}

TEST(SCUMMDecompiler, Version6UnusedFunctionWritesNothing)
{
    // f-random 5, pop, break-here: only the break-here makes a line
    const std::vector<std::string> lines = Source(6, {0x00, 0x05, 0x87, 0x1A, 0x6C});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(SourceStatement(lines[0]), "break-here");
}

TEST(SCUMMDecompiler, Version6EmptyStackAndShortKludge)
{
    std::vector<std::string> log;
    // walk-actor-to-xy with nothing pushed
    const std::vector<std::string> walk = Source(6, {0x7E}, &log);
    ASSERT_EQ(walk.size(), 1u);
    EXPECT_NE(walk[0].find("<STACK OVERFLOW>"), std::string::npos);
    // kludge 108 1 2: code 108 wants five more items, so it stays generic
    const std::vector<std::string> kludge = Source(6, {0x00, 108, 0x00, 1, 0x00, 2, 0x00, 3, 0xC9});
    ASSERT_EQ(kludge.size(), 1u);
    EXPECT_EQ(SourceStatement(kludge[0]), "kludge 108 1 2");
}

TEST(SCUMMDecompiler, Version2MessagesAndPseudoBlocks)
{
    // say-line-simple-default with a variable in the message, then a verb
    // deleted (three entries, one statement), in each pseudo block type
    const Bytes code = {0xD8, 'H', 'i' | 0x80, 0x04, 0x07, 0x00, 0x7A, 0x00, 0x05, 0x00};
    for (const char *tag : {"v1_SCRP", "v1_ENCD", "v1_EXCD"}) {
        SCOPED_TRACE(tag);
        const bool script = std::string(tag) == "v1_SCRP";
        Bytes block = script ? Bytes{0, 0, 0, 0} : Bytes{};
        block.insert(block.end(), code.begin(), code.end());
        const uint32_t header = script ? 4 : 0;
        std::vector<std::string> lines = WriteScript(block, 2, header, TWriter::Source).Lines;
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(LineOffsets(lines), (std::vector<uint32_t>{header, header + 6, header + 9}));
        EXPECT_NE(lines[0].find("\"Hi %d\" var7"), std::string::npos) << lines[0];
    }
}

TEST(SCUMMDecompiler, DamagedScriptsGiveErrorTextsAndLogLines)
{
    struct TCase {
        const char *What;
        uint8_t Version;
        Bytes Code;
    };
    const std::vector<TCase> cases = {
        {"cut instruction", 5, {0x1A, 0x05}},
        {"jump outside", 5, {0x18, 0x00, 0x10}},
        {"opcode without a handler", 2, {0x5C}},
        {"unterminated message", 2, {0xD8, 'a', 'b'}},
        {"unterminated list", 5, {0x40, 0x01, 0x02, 0x00}},
        {"expression cut", 5, {0xAC, 0x05, 0x00, 0x01, 0x02, 0x00}},
        {"cut version 6 push", 6, {0x01, 0x05}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        TScriptText text = WriteScript(ScriptBlock(c.Code), c.Version, 8, TWriter::Source);
        ASSERT_FALSE(text.Lines.empty());
        bool marked = false;
        for (const std::string &line : text.Lines)
            marked = marked || HasErrorText(line);
        EXPECT_TRUE(marked);
        if (std::string(c.What) != "opcode without a handler") {
            EXPECT_FALSE(text.Log.empty());
        }
    }
}

TEST(SCUMMDecompiler, DeepNestedExpressionsEndWithoutExhaustingTheStack)
{
    // An expression whose executed instruction is another expression, many
    // times over: damage, not a script; it must end.
    Bytes code;
    for (int i = 0; i < 3000; ++i)
        for (uint8_t b : {0xAC, 0x05, 0x00, 0x06})
            code.push_back(b);
    TScriptText text = WriteScript(ScriptBlock(code), 5, 8, TWriter::Source);
    EXPECT_FALSE(text.Lines.empty());
}
