// The stack machine: reads, arithmetic, output texts, calls and the limits
// that keep every run finite.
#include "specScriptTestHelpers.h"

#include "uSpecScriptCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The text one OUTPUT of an expression gives.
struct TExpressionCase {
    // Placed between the label and the closing semicolon of one OUTPUT statement.
    std::string Expression;
    std::string Text;
};

void PrintTo(const TExpressionCase &c, std::ostream *os) { *os << ::testing::PrintToString(c.Expression); }

class MachineExpressions : public ::testing::TestWithParam<TExpressionCase> {};

TEST_P(MachineExpressions, OutputText)
{
    TRunResult r = RunScript("A OUTPUT \"v\" " + GetParam().Expression + ";");
    EXPECT_EQ(r.Error, "") << GetParam().Expression;
    // An assertion and not an expectation, because the next line indexes the first row.
    ASSERT_EQ(r.Rows.size(), 1u) << GetParam().Expression;
    EXPECT_EQ(r.Rows[0].second, GetParam().Text) << GetParam().Expression;
}

// Integers are signed 32-bit and wrap: 65536 * 65536 is 2^32 and leaves 0. Division cuts toward
// zero and a remainder takes the sign of the left operand, so -7 / 2 is -3 and -7 % 2 is -1. The !
// operator flips bits (!5 is -6), while && and || give 0 or 1. The smallest integer is spelled 0 -
// 2147483647 - 1 because the literal 2147483648 is held as -1. Dividing it by -1 overflows in C++,
// so the machine needs a defined answer of its own there.
INSTANTIATE_TEST_SUITE_P(
    Cases, MachineExpressions,
    ::testing::Values(
        TExpressionCase{"1 + 2 * 3", "7"}, TExpressionCase{"(1 + 2) * 3", "9"},
        TExpressionCase{"10 - 4 - 3", "3"}, TExpressionCase{"7 / 2", "3"}, TExpressionCase{"-7 / 2", "-3"},
        TExpressionCase{"-7 % 2", "-1"}, TExpressionCase{"7 % -2", "1"}, TExpressionCase{"5 & 3", "1"},
        TExpressionCase{"5 | 3", "7"}, TExpressionCase{"!0", "-1"}, TExpressionCase{"!5", "-6"},
        TExpressionCase{"- - 5", "5"}, TExpressionCase{"2 && 0", "0"}, TExpressionCase{"2 && 3", "1"},
        TExpressionCase{"0 || 0", "0"}, TExpressionCase{"0 || 7", "1"}, TExpressionCase{"3 > 2", "1"},
        TExpressionCase{"3 < 2", "0"}, TExpressionCase{"2 <= 2", "1"}, TExpressionCase{"2 >= 3", "0"},
        TExpressionCase{"2 == 2", "1"}, TExpressionCase{"2 != 2", "0"}, TExpressionCase{"-1 < 1", "1"},
        TExpressionCase{"4294967295", "-1"}, TExpressionCase{"0xFFFFFFFF", "-1"},
        TExpressionCase{"2147483647 + 1", "-2147483648"}, TExpressionCase{"65536 * 65536", "0"},
        TExpressionCase{"(0 - 2147483647 - 1) / -1", "-2147483648"},
        TExpressionCase{"(0 - 2147483647 - 1) % -1", "0"}, TExpressionCase{"0x10 * 2", "32"},
        TExpressionCase{"\"ab\" + \"cd\"", "abcd"}, TExpressionCase{"\"ab\" < \"b\"", "1"},
        TExpressionCase{"\"B\" < \"a\"", "1"}, TExpressionCase{"\"a\" == \"a\"", "1"},
        TExpressionCase{"\"a\" != \"A\"", "1"}, TExpressionCase{"BlockName", "????"}));

TEST(Machine, ReadsFieldsOfARoomHeader)
{
    // "RMHD", size 14, width 488, height 144, 8 objects.
    std::vector<uint8_t> bytes = {'R', 'M', 'H', 'D', 0, 0, 0, 14, 0xE8, 0x01, 0x90, 0x00, 0x08, 0x00};
    // OFFSET 8 steps over the four tag bytes and the four size bytes. Without BE a WORD is read
    // low byte first, so E8 01 is 0x01E8, or 488.
    TRunResult r = RunScript("A { OFFSET 8; WORD \"Width\"; WORD \"Height\"; WORD \"Objects\"; }", bytes);
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(r.Rows, (TRows{{"Width", "488"}, {"Height", "144"}, {"Objects", "8"}}));
}

struct TReadCase {
    // One or more statements that together must output exactly one row.
    std::string Statement;
    // The file and the block at once: RunScript lays the block over the whole of these bytes.
    std::vector<uint8_t> Bytes;
    std::string Text;
};

void PrintTo(const TReadCase &c, std::ostream *os) { *os << ::testing::PrintToString(c.Statement); }

class MachineReads : public ::testing::TestWithParam<TReadCase> {};

TEST_P(MachineReads, ReadAndShow)
{
    // The braces let a case declare variables and string several statements together.
    TRunResult r = RunScript("A { " + GetParam().Statement + " }", GetParam().Bytes);
    EXPECT_EQ(r.Error, "") << GetParam().Statement;
    ASSERT_EQ(r.Rows.size(), 1u) << GetParam().Statement;
    EXPECT_EQ(r.Rows[0].second, GetParam().Text) << GetParam().Statement;
}

// Gives the four bytes of a float in the order a script reads them. The copy has the byte order of
// the host, so both results assume a little-endian one: 1.5 is 0x3FC00000 and gives 3F C0 00 00
// when bigEndian is set.
std::vector<uint8_t> floatBytes(float f, bool bigEndian)
{
    uint8_t b[4];
    std::memcpy(b, &f, 4);
    if (bigEndian)
        return {b[3], b[2], b[1], b[0]};
    return {b[0], b[1], b[2], b[3]};
}

// BYTE and WORD are unsigned, but a DWORD fills the whole signed integer, so four FF bytes show as
// -1. Floats appear with up to seven significant digits. STRING ends at a zero byte or at the end
// of the block, while CHAR[n] keeps zeros inside it; the expected texts with zeros therefore pass
// their length, as a plain literal would stop at the first one. CHAR without a count gives an
// empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, MachineReads,
    ::testing::Values(
        TReadCase{"BYTE \"v\";", {0xFF}, "255"},
        TReadCase{"WORD \"v\";", {0x34, 0x12}, "4660"},
        TReadCase{"WORD BE \"v\";", {0x12, 0x34}, "4660"},
        TReadCase{"WORD LE \"v\";", {0xFF, 0xFF}, "65535"},
        TReadCase{"DWORD \"v\";", {0xFF, 0xFF, 0xFF, 0xFF}, "-1"},
        TReadCase{"DWORD BE \"v\";", {0x00, 0x00, 0x01, 0x02}, "258"},
        TReadCase{"FLOAT \"v\";", floatBytes(1.0f / 3.0f, false), "0.3333333"},
        TReadCase{"FLOAT BE \"v\";", floatBytes(-2.5f, true), "-2.5"},
        TReadCase{"FLOAT \"v\";", floatBytes(1234567.0f, false), "1234567"},
        TReadCase{"STRING \"v\";", {'a', 'b', 0, 'c'}, "ab"},
        TReadCase{"STRING \"v\";", {'a', 'b'}, "ab"},
        TReadCase{"CHAR[3] \"v\";", {'a', 0, 'b', 'c'}, std::string("a\0b", 3)},
        TReadCase{"CHAR \"v\";", {'a'}, ""},
        // Bytes missing at the end read as zero.
        TReadCase{"CHAR[4] \"v\";", {'a', 'b'}, std::string("ab\0\0", 4)},
        TReadCase{"OFFSET 2; DWORD \"v\";", {9, 9, 0x01, 0x02}, "513"},
        TReadCase{"OFFSET BlockSize - 1; DWORD \"v\";", {9, 9, 9, 0x7F}, "127"},
        // A variable keeps the full value whatever its declared width.
        TReadCase{"INTERNAL WORD w; w = 70000; OUTPUT \"v\" w;", {}, "70000"},
        TReadCase{"INTERNAL BYTE b; b READ; b += 300; OUTPUT \"v\" b;", {0xFF}, "555"},
        TReadCase{"INTERNAL CHAR[2] c; c READ; OUTPUT \"v\" c + \"!\";", {'h', 'i', 'x'}, "hi!"},
        TReadCase{"INTERNAL STRING s; s READ; IF (s == \"ok\") OUTPUT \"v\" 1; ELSE OUTPUT \"v\" 0;", {'o', 'k', 0}, "1"},
        TReadCase{"INTERNAL FLOAT f; f READ BE; f = f * f; OUTPUT \"v\" f;", floatBytes(1.5f, true), "2.25"},
        TReadCase{"INTERNAL FLOAT f; OUTPUT \"v\" f == f - f;", {}, "1"},
        TReadCase{"INTERNAL STRING s; IF (s == \"\") OUTPUT \"v\" \"empty\";", {}, "empty"}));

TEST(Machine, StringReadStopsAfter400Bytes)
{
    // There is no zero byte in the data, so nothing but the length limit can end the first read.
    // The second carries on at byte 400 and takes the 100 that are left.
    std::vector<uint8_t> bytes(500, 'x');
    TRunResult r = RunScript("A { STRING \"a\"; STRING \"b\"; }", bytes);
    ASSERT_EQ(r.Rows.size(), 2u);
    EXPECT_EQ(r.Rows[0].second, std::string(400, 'x'));
    EXPECT_EQ(r.Rows[1].second, std::string(100, 'x'));
}

TEST(Machine, ReadsStayInsideTheBlock)
{
    // A 4-byte block at offset 2 of a file whose bytes go on after it.
    std::vector<uint8_t> file = {0xAA, 0xAA, 1, 2, 3, 4, 0x55, 0x55, 0x55, 0x55};
    TBlock block = MakeBlock("TRNS", 2, 4);
    // Offsets count from the start of the block, so this one lands on the bytes 3 and 4. The two
    // missing bytes read as zero and give 0x0403, or 1027; reading on into the file would give
    // 0x55550403. The string then starts at the end of the block and stays empty.
    TCompiledBlocks blocks = CompileScript("TRNS { OFFSET BlockSize - 2; DWORD \"tail\"; STRING \"after\"; }");
    TRunResult r = RunCompiled(blocks, "TRNS", file, block);
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(r.Rows, (TRows{{"tail", "1027"}, {"after", ""}}));
}

TEST(Machine, OffsetMustLieInsideTheBlock)
{
    std::vector<uint8_t> bytes(10, 0);
    // The last valid offset is one below the size: 9 passes for ten bytes and 10 does not.
    EXPECT_EQ(RunScript("A OFFSET BlockSize - 1;", bytes).Error, "");
    EXPECT_EQ(RunScript("A OFFSET BlockSize;", bytes).Error, "offset 10 out of range");
    EXPECT_EQ(RunScript("A OFFSET 0 - 1;", bytes).Error, "offset -1 out of range");
    // An empty block has no valid offset, not even 0, so a script that starts with OFFSET fails on
    // it.
    EXPECT_EQ(RunScript("A OFFSET 0;", {}).Error, "offset 0 out of range");
}

TEST(Machine, PredefinedVariablesDescribeTheBlock)
{
    std::vector<uint8_t> file(64, 0);
    TCompiledBlocks blocks = CompileScript("SOU_ { OUTPUT \"o\" BlockOffset; OUTPUT \"s\" BlockSize; OUTPUT \"n\" BlockName; }");
    // Without a name of its own the block shows its tag, trailing space included, although the
    // declaration is called SOU_. BlockOffset is the block's place in the file, unlike the
    // argument of OFFSET, which counts within the block.
    TRunResult unnamed = RunCompiled(blocks, "SOU_", file, MakeBlock("SOU ", 16, 20));
    EXPECT_EQ(unnamed.Rows, (TRows{{"o", "16"}, {"s", "20"}, {"n", "SOU "}}));
    TRunResult named = RunCompiled(blocks, "SOU_", file, MakeBlock("SOU ", 16, 20, "voice.sou"));
    EXPECT_EQ(named.Rows.back(), TRow("n", "voice.sou"));
}

TEST(Machine, DeclarationNamesFollowTheTag)
{
    EXPECT_EQ(DeclarationNameForTag("RMHD"), "RMHD");
    // A space or a dot cannot stand in an identifier of the script language, so each becomes an
    // underscore. RunCompiled does no such mapping; its callers pass the declaration name ready
    // made.
    EXPECT_EQ(DeclarationNameForTag("SOU "), "SOU_");
    EXPECT_EQ(DeclarationNameForTag(".LUA"), "_LUA");
    EXPECT_EQ(DeclarationNameForTag("BM  "), "BM__");
}

TEST(Machine, CalledDeclarationSharesBlockAndPositionButNotVariables)
{
    std::vector<uint8_t> file = {0, 0, 0, 0, 1, 2, 3, 4};
    // Both declarations use the name x on purpose: if a call shared variables, the outer x would
    // come back as 5 and not 9. The bytes show the opposite for the position, as Inner reads the 2
    // after the caller's 1 and the caller goes on with 3.
    TCompiledBlocks blocks = CompileScript(
        "Inner { INTERNAL DWORD x; x = 5; OUTPUT \"inner offset\" BlockOffset; BYTE \"next\"; OUTPUT \"inner x\" x; }"
        "RMHD { INTERNAL DWORD x; x = 9; BYTE \"first\"; Inner; BYTE \"after\"; OUTPUT \"outer x\" x; }");
    TRunResult r = RunCompiled(blocks, "RMHD", file, MakeBlock("RMHD", 4, 4));
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(r.Rows, (TRows{{"first", "1"}, {"inner offset", "4"}, {"next", "2"}, {"inner x", "5"},
                             {"after", "3"}, {"outer x", "9"}}));
}

TEST(Machine, UnknownDeclarationOutputsNothing)
{
    // The map holds A alone. Asking for B ends the run without an error, so a caller cannot tell a
    // missing declaration from one that outputs nothing.
    TRunResult r = RunCompiled(CompileScript("A OUTPUT \"x\" 1;"), "B", {1, 2}, MakeBlock("????", 0, 2));
    EXPECT_EQ(r.Error, "");
    EXPECT_TRUE(r.Rows.empty());
}

struct TFaultCase {
    std::string Script;
    std::string Message;
};

void PrintTo(const TFaultCase &c, std::ostream *os) { *os << ::testing::PrintToString(c.Script); }

class MachineFaults : public ::testing::TestWithParam<TFaultCase> {};

TEST_P(MachineFaults, RaiseSpecScriptError)
{
    // The block has sixteen bytes so that BlockSize - 16 is 0. That divisor is known only when the
    // script runs, so the fault must come from the machine and not from the compiler.
    EXPECT_EQ(RunScript(GetParam().Script, std::vector<uint8_t>(16, 1)).Error, GetParam().Message) << GetParam().Script;
}

// The cases with IF (0) compile because the compiler has seen the declaration of x, but its
// instruction is skipped, and variable 3 is missing when it is used. A count of 0xFFFFFFFF is held
// as -1 and is refused as negative.
INSTANTIATE_TEST_SUITE_P(
    Cases, MachineFaults,
    ::testing::Values(
        TFaultCase{"A OUTPUT \"x\" 1 / 0;", "division by zero"},
        TFaultCase{"A OUTPUT \"x\" 1 % (BlockSize - 16);", "division by zero"},
        TFaultCase{"A { INTERNAL DWORD d; d /= 0; }", "division by zero"},
        TFaultCase{"A { IF (0) { INTERNAL DWORD x; } x = 1; }", "variable 3 does not exist (its declaration was not run)"},
        TFaultCase{"A { IF (0) { INTERNAL DWORD x; } OUTPUT \"x\" x; }", "variable 3 does not exist (its declaration was not run)"},
        TFaultCase{"A CHAR[100000] \"x\";", "character count 100000 out of range"},
        TFaultCase{"A CHAR[0xFFFFFFFF] \"x\";", "character count -1 out of range"},
        TFaultCase{"A { INTERNAL CHAR[0x7FFFFFFF] c; c READ; }", "character count 2147483647 out of range"}));

TEST(Machine, RowsBeforeAFaultStayDelivered)
{
    TRunResult r = RunScript("A { OUTPUT \"a\" 1; OUTPUT \"b\" 1 / 0; OUTPUT \"c\" 3; }");
    EXPECT_EQ(r.Error, "division by zero");
    // Rows are handed over as they are made. The division fails before the emit of "b" is reached,
    // so that label gives no row, and "c" never runs.
    EXPECT_EQ(r.Rows, (TRows{{"a", "1"}}));
}

TEST(Machine, EndlessSelfCallIsStopped)
{
    // The compiler refuses such code; a hand-made map can still hold it.
    TCompiledBlocks blocks;
    // The lookup creates the entry, and the reference then fills it in place.
    TCodeBuffer &code = blocks["A"];
    code.EmitOp(opPUSHINT, 1);
    code.EmitOp(opEMIT);
    code.EmitString("depth");
    code.EmitOp(opCALL);
    code.EmitString("A");
    code.EmitOp(opEND);
    TRunResult r = RunCompiled(blocks, "A", {}, MakeBlock("????", 0, 0));
    EXPECT_EQ(r.Error, "declaration calls nested deeper than 64 levels (at 'A')");
    // A level outputs its row before it calls the next, so the row count is the number of levels
    // that ran: 64, with the first one included. The call that would open level 65 raises the
    // error.
    EXPECT_EQ(r.Rows.size(), size_t(TSpecScriptMachine::kMaxCallDepth));
}

// The calls go 41 levels deep, well under the depth limit, so the instruction count has to stop
// this run.
TEST(Machine, RunawayCallFanOutIsStopped)
{
    // Each declaration calls the one before twice: 2^40 outputs if unbounded.
    std::string script = "D0 OUTPUT \"x\" 1;";
    // Counts upward because a declaration may call only those before it. The first pass adds "D1 {
    // D0; D0; }".
    for (int i = 1; i <= 40; ++i) {
        const std::string callee = std::string("D").append(std::to_string(i - 1));
        script.append("D").append(std::to_string(i)).append(" { ").append(callee).append("; ");
        script.append(callee).append("; }");
    }
    TCompiledBlocks blocks = CompileScript(script);
    TRunResult r = RunCompiled(blocks, "D40", {}, MakeBlock("????", 0, 0));
    EXPECT_EQ(r.Error, "script stopped after 1000000 instructions");
    EXPECT_GT(r.Rows.size(), 0u);
    // A row costs at least a push and an emit, so there must be fewer rows than instructions.
    EXPECT_LT(r.Rows.size(), size_t(TSpecScriptMachine::kMaxInstructions));
}

// Hand-made code that the compiler would never emit.
struct TCodeFaultCase {
    std::string Name;
    // Writes the complete code of declaration A. The test appends no opEND, so a case that wants
    // one emits it itself.
    std::function<void(TCodeBuffer &)> Build;
    std::string Message;  // empty: runs and outputs "x" = "5"
};

// Prints the name, as a std::function has no readable form.
void PrintTo(const TCodeFaultCase &c, std::ostream *os) { *os << c.Name; }

class MachineCodeFaults : public ::testing::TestWithParam<TCodeFaultCase> {};

TEST_P(MachineCodeFaults, AreReportedNotCrashed)
{
    TCompiledBlocks blocks;
    // The lookup makes an empty entry for A and Build fills it, with no compiler in between to
    // check types or operands.
    GetParam().Build(blocks["A"]);
    TRunResult r = RunCompiled(blocks, "A", {1, 2, 3, 4}, MakeBlock("????", 0, 4));
    EXPECT_EQ(r.Error, GetParam().Message) << GetParam().Name;
    if (GetParam().Message.empty()) {
        // A run without a fault must also give the right value, so a machine that just stopped
        // early would not pass.
        EXPECT_EQ(r.Rows, (TRows{{"x", "5"}})) << GetParam().Name;
    }
}

// Shows the value on top of the stack under the label x, so the caller must have pushed one first.
void emitX(TCodeBuffer &c)
{
    c.EmitOp(opEMIT);
    c.EmitString("x");
}

// These reach checks that compiled code should not trigger. In the string case the byte 5 is read
// as a length, but one byte follows it. The unary minus case shows why the compiler refuses -f:
// the 0 it subtracts from is an integer, not a float. Opcodes 40 and 255 are passed over without
// an operand. Read type 0x80 loses its high bit and reads a single byte, the 1 at the start of the
// block, and 1 + 4 gives the expected 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, MachineCodeFaults,
    ::testing::Values(
        TCodeFaultCase{"store text into dword", [](TCodeBuffer &c) { c.EmitOp(opPUSHSTR); c.EmitString("t"); c.EmitOp(opSTORE, 0); },
                       "incompatible types"},
        TCodeFaultCase{"add dword and text", [](TCodeBuffer &c) { c.EmitOp(opPUSHINT, 1); c.EmitOp(opPUSHSTR); c.EmitString("t"); c.EmitOp(opADD); },
                       "Compiler messed up! (incompatible types)"},
        TCodeFaultCase{"compare dword and text", [](TCodeBuffer &c) { c.EmitOp(opPUSHINT, 1); c.EmitOp(opPUSHSTR); c.EmitString("t"); c.EmitOp(opCMPEQ); },
                       "Compiler messed up! (incompatible types)"},
        TCodeFaultCase{"subtract texts", [](TCodeBuffer &c) { c.EmitOp(opPUSHSTR); c.EmitString("a"); c.EmitOp(opPUSHSTR); c.EmitString("b"); c.EmitOp(opSUB); },
                       "Compiler messed up! (Operator not applicable)"},
        TCodeFaultCase{"negate a text", [](TCodeBuffer &c) { c.EmitOp(opPUSHSTR); c.EmitString("a"); c.EmitOp(opNOT); },
                       "Compiler messed up! (Operator not applicable)"},
        TCodeFaultCase{"remainder of floats", [](TCodeBuffer &c) { c.EmitOp(opDECLFLOAT, 3); c.EmitOp(opPUSHVAR, 3); c.EmitOp(opPUSHVAR, 3); c.EmitOp(opREM); },
                       "Compiler messed up! (Operator not applicable)"},
        TCodeFaultCase{"unary minus on a float", [](TCodeBuffer &c) { c.EmitOp(opDECLFLOAT, 3); c.EmitOp(opPUSHINT, 0); c.EmitOp(opPUSHVAR, 3); c.EmitOp(opSUB); },
                       "Compiler messed up! (incompatible types)"},
        TCodeFaultCase{"pop from an empty stack", [](TCodeBuffer &c) { c.EmitOp(opADD); }, "Compiler messed up! (stack underflow)"},
        TCodeFaultCase{"instruction cut short", [](TCodeBuffer &c) { c.EmitOp(opPUSHINT); c.EmitOp(opEND); },
                       "Compiler messed up! (code ends inside an instruction)"},
        TCodeFaultCase{"string operand cut short", [](TCodeBuffer &c) { c.EmitOp(opPUSHSTR); c.EmitOp(TSpecOpcode(5)); c.EmitOp(opEND); },
                       "Compiler messed up! (code ends inside an instruction)"},
        TCodeFaultCase{"jump outside the code", [](TCodeBuffer &c) { c.EmitOp(opJMP, 1000); },
                       "Compiler messed up! (jump outside the code)"},
        TCodeFaultCase{"read of an unknown type", [](TCodeBuffer &c) { c.EmitOp(opREADLE, 6); },
                       "Compiler messed up! (Invalid variable type)"},
        TCodeFaultCase{"endless backward jump", [](TCodeBuffer &c) { c.EmitOp(opJMP, 0); },
                       "script stopped after 1000000 instructions"},
        TCodeFaultCase{"unknown opcodes are skipped", [](TCodeBuffer &c) { c.EmitOp(TSpecOpcode(40)); c.EmitOp(TSpecOpcode(255)); c.EmitOp(opPUSHINT, 5); emitX(c); }, ""},
        TCodeFaultCase{"code without END stops at its end", [](TCodeBuffer &c) { c.EmitOp(opPUSHINT, 5); emitX(c); }, ""},
        TCodeFaultCase{"high bits of the read type are ignored", [](TCodeBuffer &c) { c.EmitOp(opREADLE, 0x80); c.EmitOp(opPUSHINT, 4); c.EmitOp(opADD); emitX(c); }, ""},
        TCodeFaultCase{"call of an unknown declaration does nothing", [](TCodeBuffer &c) { c.EmitOp(opCALL); c.EmitString("Nope"); c.EmitOp(opPUSHINT, 5); emitX(c); }, ""}));

} // namespace
