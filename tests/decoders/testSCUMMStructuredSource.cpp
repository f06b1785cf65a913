// Structured source: jumps over blocks become if / else and while blocks,
// every other statement stays as the plain source writes it.
#include "decoderTestSupport.h"
#include "decompilerSCUMM.h"
#include "decompilerStructure.h"

#include <gtest/gtest.h>

namespace {

// The empty condition and zero target mean the text alone is passed through; a plain statement
// takes no part in finding blocks.
TSourceLine Plain(uint32_t offset, std::string text)
{
    return {offset, std::move(text), TSourceLine::slPlain, "", 0, {}};
}

TSourceLine Condition(uint32_t offset, std::string condition, int64_t target)
{
    // The target is where control goes when the condition fails. The text holds both, as in "if (a
    // < 8) 40", and the condition is kept apart so that a block's opening line can be written
    // without the target.
    return {offset, condition + " " + std::to_string(target), TSourceLine::slCondition, condition, target, {}};
}

TSourceLine Jump(uint32_t offset, int64_t target)
{
    return {offset, "jump " + std::to_string(target), TSourceLine::slJump, "", target, {}};
}

} // namespace

TEST(SCUMMStructuredSource, IfElseAndWhileBlocks)
{
    // The condition at 12 leads to 40, and the jump just before 40 goes back to 12, which makes it
    // a while. The condition at 18 leads to 30, and the jump just before 30 goes on to 34, so 30
    // to 34 is the else block.
    const std::vector<TSourceLine> lines = {
        Plain(8, "a = 0"),
        Condition(12, "if (a < 8)", 40), // loop: its block ends by jumping back to it
        Condition(18, "if (a == 2)", 30),
        Plain(24, "b = 1"),
        Jump(27, 34),                    // skips the else block
        Plain(30, "b = 2"),
        Plain(34, "a++"),
        Jump(37, 12),
        Plain(40, "; end-script"),
    };
    // The end passed, 41, lies past the last statement at 40. Both jumps vanish into the braces.
    // Lines that stand for no statement of their own have blanks in the nine columns of offset and
    // space, then two more blanks for each level.
    EXPECT_EQ(StructuredSource(lines, 41), (std::vector<std::string>{
                                               "00000008 a = 0",
                                               "00000012 while (a < 8) {",
                                               "00000018   if (a == 2) {",
                                               "00000024     b = 1",
                                               "           } else {",
                                               "00000030     b = 2",
                                               "           }",
                                               "00000034   a++",
                                               "         }",
                                               "00000040 ; end-script",
                                           }));
}

TEST(SCUMMStructuredSource, JumpsThatFitNoBlockStayAsTheyAre)
{
    // Target 21 falls between the statements at 18 and 24, so no block can end there. Target 5
    // lies before the first statement.
    const std::vector<TSourceLine> lines = {
        Condition(8, "if (a)", 21),  // into the middle of a statement
        Plain(14, "b = 1"),
        Plain(18, "c = 2"),
        Jump(24, 8),                 // backwards, not closing a condition's block
        Condition(27, "if (b)", 5),  // backwards condition
    };
    std::vector<std::string> expected;
    // The two prefixes pad to eight digits only for offsets below 100, which is enough for 8 to
    // 27.
    for (const TSourceLine &line : lines)
        expected.push_back(std::string(line.Offset < 10 ? "0000000" : "000000") + std::to_string(line.Offset) + " " +
                           line.Text);
    // Nothing may be indented or dropped, and the targets stay in the text, as in "00000008 if (a)
    // 21".
    EXPECT_EQ(StructuredSource(lines, 33), expected);
}

TEST(SCUMMStructuredSource, RoadLoopHasTheShapeDescummGivesIt)
{
    const std::string relative = "scumm6-road/scummc6.001";
    if (!dectest::HaveSharedData(relative))
        GTEST_SKIP() << "shared game file missing: " << relative;
    dectest::TOpenFile file(dectest::SharedData(relative));
    TBlock *script = nullptr; // the global script at 86520, a loop over the inventory
    // A depth-first search with its own stack. The pointers are borrowed from the block tree,
    // which the open file keeps.
    std::vector<TBlock *> stack = {file.Analyzer().RootBlock()};
    while (!stack.empty() && !script) {
        TBlock *block = stack.back();
        stack.pop_back();
        // Spec can be null, so it is tested before its tag is read.
        if (block->Offset == 86520 && block->Spec && block->Spec->Tag == "SCRP") {
            script = block;
            break;
        }
        // Children are read on demand, just for blocks that have none yet and can have some. The
        // root is passed as null, since it stands for the file itself.
        if (block->Children.Count() == 0 && (block == file.Analyzer().RootBlock() || file.Analyzer().HasChildren(block)))
            file.Analyzer().AnalyzeIn(file.Path(), block == file.Analyzer().RootBlock() ? nullptr : block,
                                      block->Children);
        for (const auto &child : block->Children.Blocks)
            stack.push_back(child.get());
    }
    ASSERT_NE(script, nullptr);

    TSCUMMDecompiler decompiler(file.Context());
    std::vector<std::string> plain, structured;
    decompiler.Decode(file.Path(), *script, plain);
    decompiler.SetStructured(true);
    decompiler.Decode(file.Path(), *script, structured);

    // descumm writes this script as: while (localvar1 < 8) { if (localvar1 <
    // localvar2) { ... } else { ... } localvar1++ }
    std::vector<std::string> openers;
    for (const std::string &line : structured) {
        // Nine characters are the eight digits and the space after them, or the blanks in their
        // place.
        const std::string text = line.substr(9);
        const size_t start = text.find_first_not_of(' ');
        // The first word of an opening line names its kind; "} else {" therefore gives "}".
        if (text.back() == '{')
            openers.push_back(text.substr(start, text.find(' ', start) - start));
    }
    EXPECT_EQ(openers, (std::vector<std::string>{"while", "if", "}"}));
    // Straight-line statements are the plain source's lines, in order.
    std::vector<std::string> kept;
    // An offset in the first column marks a real statement, and the brace test drops the while and
    // if lines, which have offsets too.
    for (const std::string &line : structured)
        if (line[0] != ' ' && line.back() != '{') {
            std::string unindented = line.substr(0, 9) + line.substr(line.find_first_not_of(' ', 9));
            kept.push_back(unindented);
        }
    std::vector<std::string> straight;
    for (const std::string &line : plain)
        if (line.find(" if (") == std::string::npos && line.find(" jump ") == std::string::npos)
            straight.push_back(line);
    // A jump left over in the structured form would be in the first list but not in the second, so
    // this also proves that the script's jumps all went into blocks.
    EXPECT_EQ(kept, straight);
}
