#include "scummSourceSupport.h"
#include "scummV5Fixtures.h"

#include "decoderTestSupport.h"

#include <gtest/gtest.h>

using namespace scripttest;

// The peer tool reads the same bytes: where it starts a statement, a line of
// ours starts, for every opcode and parameter-bit combination. The peer tool
// does not know 0xEB (debug with a variable), so that one is left out.
TEST(SCUMMDisassemblerV5, StatementsStartWhereDescummSeesThem)
{
    if (!HaveDescumm())
        GTEST_SKIP() << "descumm is not installed (" << DescummPath << ")";
    const Bytes block = ScriptBlock(V5EveryOpcodeScript({0xEB}));
    const std::string file = dectest::ScratchFolder() + "/every-opcode.scrp";
    fixtures::WriteFile(file, block);
    const std::vector<uint32_t> theirs = DescummOffsets(file, 5, 8);
    TScriptText ours = WriteScript(block, 5, 8, TWriter::Source);
    ASSERT_GT(theirs.size(), 500u);
    // The version 4 instructions have a warning line of their own before them.
    std::erase_if(ours.Lines,
                  [](const std::string &line) { return line.find("version 5 does not run") != std::string::npos; });
    const std::vector<uint32_t> mine = LineOffsets(ours.Lines);
    size_t i = 0;
    for (; i < std::min(theirs.size(), mine.size()); ++i)
        if (theirs[i] != mine[i])
            break;
    ASSERT_EQ(i, theirs.size()) << "first difference at statement " << i << ": descumm "
                                << (i < theirs.size() ? theirs[i] : 0) << ", ours "
                                << (i < mine.size() ? mine[i] : 0) << " ("
                                << (i < ours.Lines.size() ? ours.Lines[i] : "") << ")";
    EXPECT_EQ(mine.size(), theirs.size());
    for (const std::string &line : ours.Lines)
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

// Versions 1-2: every opcode of the table and every sub-operation, in a
// v1_SCRP block (a four-byte header): one statement per instruction, each at
// the offset where the script builder put it.
TEST(SCUMMDisassemblerV2, EveryOpcodeIsOneStatementAtItsOffset)
{
    const TV5Assembler script = V2EveryOpcodeScript();
    Bytes block = {0, 0, 0, 0};
    block.insert(block.end(), script.Code.begin(), script.Code.end());
    const TScriptText ours = WriteScript(block, 2, 4, TWriter::Source);
    std::vector<uint32_t> expected;
    for (uint32_t start : script.Starts)
        expected.push_back(start + 4);
    EXPECT_EQ(LineOffsets(ours.Lines), expected);
    for (const std::string &line : ours.Lines)
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    EXPECT_TRUE(ours.Log.empty()) << ours.Log.front();
}
