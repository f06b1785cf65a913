// The compiler: grammar, names, type rules, code and its error messages.
#include "specScriptTestHelpers.h"

#include "uSpecScriptCode.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// Feeds short scripts to the compiler and pins down what comes out: the exact error text or the
// exact instruction bytes. The message tables go through CompileMessage, which gives an empty
// string for a script that compiles, so one test body serves accepted and refused scripts alike.
// The code table builds its expected bytes by hand in a TCodeBuffer and compares them with the
// compiled entry for declaration A. The remaining tests look at nesting limits, error positions,
// what the map holds after a failure, and integer literals. The tests share no state, so they can
// run in any order.
const std::string kPrefix = "[Specification script compiler] ";

struct TCompileCase {
    std::string Text;
    // Written without kPrefix, which the test puts in front.
    std::string Message;  // empty: compiles
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TCompileCase. The text is cut to 60 characters because the nesting cases run to over a thousand,
// and PrintToString escapes the line breaks some scripts hold.
void PrintTo(const TCompileCase &c, std::ostream *os) { *os << ::testing::PrintToString(c.Text.substr(0, 60)); }

class CompilerCases : public ::testing::TestWithParam<TCompileCase> {};

TEST_P(CompilerCases, CompileOrFailWithTheExactMessage)
{
    const TCompileCase &c = GetParam();
    // The prefix is joined only to a real message. With it on an empty one, the accepted scripts
    // would be compared with the bare prefix and fail.
    std::string expected = c.Message.empty() ? std::string() : kPrefix + c.Message;
    EXPECT_EQ(CompileMessage(c.Text), expected) << c.Text;
}

// Several cases mark the edge of a rule. Declaration names differ by case, so A and a can stand
// side by side, while variable names do not: BLOCKSIZE2 finds blocksize2. A CHAR array counts as
// text, which is why c + "!" passes.
INSTANTIATE_TEST_SUITE_P(
    Accepted, CompilerCases,
    ::testing::Values(
        TCompileCase{"", ""},
        TCompileCase{"// only a comment\n", ""},
        TCompileCase{"A OUTPUT \"Size\" BlockSize;", ""},
        TCompileCase{"A { OFFSET 8; }", ""},
        TCompileCase{"A IF (BlockName == \"RMHD\") OUTPUT \"x\" 1;", ""},
        TCompileCase{"A OUTPUT \"x\" - - 5;", ""},
        TCompileCase{"A OUTPUT \"x\" !!1;", ""},
        TCompileCase{"A { INTERNAL CHAR[4] c; c READ BE; OUTPUT \"c\" c + \"!\"; }", ""},
        TCompileCase{"A { INTERNAL FLOAT f; f READ; f = f * f; f -= f; OUTPUT \"f\" f; }", ""},
        TCompileCase{"A { INTERNAL BYTE b; b++; b--; b += 1; b %= 3; b &= 1; b |= 2; b /= 1; b *= 2; }", ""},
        TCompileCase{"A { IF (1) OUTPUT \"a\" 1; ELSE IF (2) OUTPUT \"b\" 2; ELSE { } }", ""},
        TCompileCase{"A { CHAR[3] LE \"c\"; WORD BE \"w\"; DWORD \"d\"; FLOAT BE \"f\"; STRING \"s\"; BYTE \"b\"; }", ""},
        TCompileCase{"A OUTPUT \"x\" 1; B { A; A; }", ""},
        TCompileCase{"A OUTPUT \"x\" 1; a OUTPUT \"y\" 2;", ""},
        TCompileCase{"A OUTPUT \"x\" (1 + 2) * 3 % 4 - 5 / 6 & 7 | 8 && 9 || 10 <= 11;", ""},
        TCompileCase{"A { INTERNAL DWORD blocksize2; BLOCKSIZE2 = blocksize; }", ""}));

INSTANTIATE_TEST_SUITE_P(
    Refused, CompilerCases,
    ::testing::Values(
        TCompileCase{"{ }", "Line 1: Expected block declaration but { found"},
        TCompileCase{"A ;", "Line 2: Expected statement but ; found"},
        TCompileCase{"A { ELSE }", "Line 1: Expected statement but keyword ELSE found"},
        TCompileCase{"A {", "Line 2: Expected statement but EOF found"},
        TCompileCase{"A { INTERNAL WORD w; OFFSET w; }", "Line 1: invalid argument"},
        TCompileCase{"A { OFFSET \"8\"; }", "Line 1: invalid argument"},
        TCompileCase{"A IF (BlockName) OUTPUT \"x\" 1;", "Line 1: type of expression must be BOOLEAN (INTEGER)"},
        TCompileCase{"A { INTERNAL DWORD d; OUTPUT \"x\" d + \"s\"; }", "Line 1: incompatible types 'string' and 'dword'"},
        TCompileCase{"A { INTERNAL BYTE b; b = \"s\"; }", "Line 1: incompatible types 'string' and 'byte'"},
        TCompileCase{"A { INTERNAL FLOAT f; f += 1; }", "Line 1: incompatible types 'dword' and 'float'"},
        TCompileCase{"A OUTPUT \"x\" % 5;", "Line 1: Expected factor but operator MOD found"},
        TCompileCase{"A { INTERNAL DWORD d; d %; }", "Line 1: Expected assignment but operator MOD found"},
        TCompileCase{"A OUTPUT \"x\" 5 %= 2;", "Line 1: Expected ; but operator MOD= found"},
        TCompileCase{"A { B; } B OUTPUT \"x\" 1;", "Line 1: undeclared identifier: 'B'"},
        TCompileCase{"A { A; }", "Line 1: undeclared identifier: 'A'"},
        TCompileCase{"A OUTPUT \"x\" 1; A OUTPUT \"y\" 2;", "Line 1: identifier 'A' redeclared"},
        TCompileCase{"A { INTERNAL DWORD x; INTERNAL BYTE X; }", "Line 1: identifier 'X' redeclared"},
        TCompileCase{"A { INTERNAL DWORD blocksize; }", "Line 1: identifier 'blocksize' redeclared"},
        TCompileCase{"A OUTPUT \"x\" 1; B { INTERNAL DWORD A; }", "Line 1: identifier 'A' redeclared"},
        TCompileCase{"A OUTPUT \"x\" y;", "Line 1: undeclared identifier: 'y'"},
        TCompileCase{"A { x = 1; }", "Line 1: undeclared identifier: 'x'"},
        TCompileCase{"A { x READ; }", "Line 1: undeclared identifier: 'x'"},
        TCompileCase{"A { INTERNAL DWORD x; x }", "Line 2: Expected assignment but } found"},
        TCompileCase{"A { INTERNAL DWORD x; x = 1 }", "Line 2: Expected ; but } found"},
        TCompileCase{"A { INTERNAL FOO x; }", "Line 1: Expected type identifier but identifier found"},
        TCompileCase{"A { INTERNAL BYTE[2] x; }", "Line 1: Expected identifier but [ found"},
        TCompileCase{"A { BYTE[2] \"x\"; }", "Line 1: Expected literal string but [ found"},
        TCompileCase{"A { CHAR[n] \"x\"; }", "Line 1: Expected literal integer but identifier found"},
        TCompileCase{"A { WORD Width; }", "Line 1: Expected literal string but identifier found"},
        TCompileCase{"A IF 1 OUTPUT \"x\" 1;", "Line 1: Expected ( but literal integer found"},
        TCompileCase{"A OUTPUT \"x\" (1;", "Line 2: Expected ) but ; found"},
        TCompileCase{"A OUTPUT \"x\" \"a\" - \"b\";", "Line 2: operator not applicable"},
        TCompileCase{"A OUTPUT \"x\" \"a\" && \"b\";", "Line 2: operator not applicable"},
        TCompileCase{"A OUTPUT \"x\" !\"a\";", "Line 2: operator not applicable"},
        TCompileCase{"A { INTERNAL FLOAT f; OUTPUT \"x\" f % f; }", "Line 1: operator not applicable"},
        TCompileCase{"A OUTPUT \"x\" 1 @ 2;", "Line 1: Expected ; but invalid found"},
        // The line index moves on as soon as a line's end has been read: an
        // error found at the end of a line names the next line...
        TCompileCase{"A {\n OUTPUT \"a\" ;\n}", "Line 3: Expected factor but ; found"},
        // ...and an identifier or integer takes the white space after it along.
        TCompileCase{"A {\n OUTPUT \"a\" 1 x\n\n;}", "Line 4: Expected ; but identifier found"},
        TCompileCase{"A {\n OUTPUT \"a\" 1 ; x\n\n;}", "Line 4: undeclared identifier: 'x'"},
        // Scanner errors come through the same way.
        TCompileCase{"A OUTPUT \"x", "Line 1: Unterminated string"},
        TCompileCase{"A OUTPUT \"x\" 0x;", "Line 1: literal integer expected"}));

// Faults that would only show when the code runs are refused up front.
INSTANTIATE_TEST_SUITE_P(
    RefusedBeforeRunning, CompilerCases,
    ::testing::Values(
        TCompileCase{"A { INTERNAL STRING s; s++; }", "Line 1: operator not applicable"},
        TCompileCase{"A { INTERNAL FLOAT f; f--; }", "Line 1: operator not applicable"},
        TCompileCase{"A { INTERNAL STRING s; s -= \"x\"; }", "Line 1: operator not applicable"},
        TCompileCase{"A { INTERNAL FLOAT f; f %= f; }", "Line 1: operator not applicable"},
        TCompileCase{"A { INTERNAL FLOAT f; OUTPUT \"x\" -f; }", "Line 1: operator not applicable"},
        TCompileCase{"A OUTPUT \"" + std::string(256, 'x') + "\" 1;", "Line 1: string longer than 255 characters"},
        TCompileCase{"A OUTPUT \"x\" " + std::string(600, '(') + "1" + std::string(600, ')') + ";",
                     "Line 1: statements or expressions nested deeper than 500 levels"},
        TCompileCase{"A " + std::string(600, '{') + std::string(600, '}'),
                     "Line 1: statements or expressions nested deeper than 500 levels"},
        TCompileCase{"A OUTPUT \"x\" " + [] { std::string m; for (int i = 0; i < 600; ++i) m += "- "; return m; }() + "1;",
                     "Line 1: statements or expressions nested deeper than 500 levels"}));

// The accepting side of the limits: 450 levels stay under the 500 that the refused cases break
// with 600, and 255 characters is the longest string, one less than the refused 256.
TEST(Compiler, ModeratelyNestedCodeCompiles)
{
    EXPECT_EQ(CompileMessage("A OUTPUT \"x\" " + std::string(450, '(') + "1" + std::string(450, ')') + ";"), "");
    EXPECT_EQ(CompileMessage("A " + std::string(450, '{') + std::string(450, '}')), "");
    // A long chain of ELSE IF nests one level per branch.
    std::string chain = "A { INTERNAL DWORD v; ";
    // A pass ends with an open ELSE that takes the next IF as its statement, so the 200 branches
    // nest instead of standing side by side. The last ELSE still lacks a statement; the check
    // below supplies it.
    for (int i = 0; i < 200; ++i)
        chain += "IF (v == " + std::to_string(i) + ") OUTPUT \"v\" " + std::to_string(i) + "; ELSE ";
    EXPECT_EQ(CompileMessage(chain + "OUTPUT \"v\" \"other\"; }"), "");
    EXPECT_EQ(CompileMessage("A OUTPUT \"" + std::string(255, 'y') + "\" 1;"), "");
}

TEST(Compiler, ErrorCarriesLineAndColumn)
{
    try {
        CompileScript("A {\n  OUTPUT \"x\" ); }");
        // FAIL leaves the test at once. Without it a script that compiled would skip the handler
        // and the test would pass with nothing checked.
        FAIL() << "no error";
    } catch (const ECompilerError &e) {
        EXPECT_EQ(e.Line(), 2);
        // Counted from 1, the ) stands in column 14 of the second line. The expected 15 is the
        // column after it, as the position is taken once the token has been read.
        EXPECT_EQ(e.Column(), 15);
    }
}

// Calls the compiler directly because CompileScript holds its map in a local variable, which is
// lost when the error is thrown.
TEST(Compiler, DeclarationsBeforeAnErrorStay)
{
    TCompiledBlocks blocks;
    TSpecScriptCompiler compiler;
    EXPECT_THROW(compiler.CompileText("A OUTPUT \"a\" 1; B OUTPUT \"b\" 2; C OUTPUT \"c\" ; D OUTPUT \"d\" 4;", blocks),
                 ECompilerError);
    // C fails at its missing expression and D is never reached. A size of 2 also shows that the
    // half-compiled C leaves no entry behind.
    EXPECT_EQ(blocks.size(), 2u);
    EXPECT_TRUE(blocks.count("A"));
    EXPECT_TRUE(blocks.count("B"));
}

TEST(Compiler, EmptyScriptGivesAnEmptyMap)
{
    EXPECT_TRUE(CompileScript("").empty());
    EXPECT_TRUE(CompileScript("/* nothing */").empty());
}

// The map is keyed by the exact spelling, so SOU_ and sou_ are two entries. Variables behave
// otherwise: x and X in one declaration clash.
TEST(Compiler, NamesKeepTheirCase)
{
    TCompiledBlocks blocks = CompileScript("SOU_ OUTPUT \"x\" 1; sou_ OUTPUT \"y\" 2; _LUA OUTPUT \"z\" 3;");
    EXPECT_EQ(blocks.size(), 3u);
    EXPECT_TRUE(blocks.count("SOU_"));
    EXPECT_TRUE(blocks.count("sou_"));
    EXPECT_TRUE(blocks.count("_LUA"));
}

TEST(Compiler, MissingFileCompilesToNothing)
{
    TCompiledBlocks blocks;
    TSpecScriptCompiler compiler;
    // A file that cannot be found is no error here: an exception would fail the test, and the map
    // must come back as empty as it went in.
    compiler.Compile("/nonexistent/folder/specs.sss", blocks);
    EXPECT_TRUE(blocks.empty());
}

// The code of each construct, byte for byte.
struct TCodeCase {
    // What follows the name A, either one statement or a block in braces.
    std::string Body;
    // Writes the expected instructions without the closing opEND, which the test adds for every
    // case.
    std::function<void(TCodeBuffer &)> Expected;
};

void PrintTo(const TCodeCase &c, std::ostream *os) { *os << ::testing::PrintToString(c.Body); }

class CompilerCode : public ::testing::TestWithParam<TCodeCase> {};

TEST_P(CompilerCode, EmitsTheseInstructions)
{
    TCompiledBlocks blocks = CompileScript("A " + GetParam().Body);
    TCodeBuffer expected;
    GetParam().Expected(expected);
    expected.EmitOp(opEND);
    // Must come before the lookup below: operator[] would insert an empty entry for a missing A
    // and hide the real reason for the mismatch.
    ASSERT_TRUE(blocks.count("A"));
    EXPECT_EQ(blocks["A"].Bytes(), expected.Bytes()) << GetParam().Body;
}

// Emits an opcode whose operand is a text. It serves opEMIT, opPUSHSTR and opCALL alike, as the
// three share that layout.
void label(TCodeBuffer &c, TSpecOpcode op, const std::string &text)
{
    c.EmitOp(op);
    c.EmitString(text);
}

// Variables go by number. The first INTERNAL gets 3, since the lower numbers belong to the
// predefined block variables, BlockSize being 1. A value is pushed before the opEMIT that shows
// it, and a field such as WORD "w" is a read followed by an emit. The oversized count in
// CHAR[99999999999] still compiles, with 1 as its count.
INSTANTIATE_TEST_SUITE_P(
    Constructs, CompilerCode,
    ::testing::Values(
        TCodeCase{"OUTPUT \"s\" BlockSize;", [](TCodeBuffer &c) { c.EmitOp(opPUSHVAR, 1); label(c, opEMIT, "s"); }},
        TCodeCase{"OFFSET 8;", [](TCodeBuffer &c) { c.EmitOp(opPUSHINT, 8); c.EmitOp(opSEEK); }},
        TCodeCase{"WORD BE \"w\";", [](TCodeBuffer &c) { c.EmitOp(opREADBE, stWord); label(c, opEMIT, "w"); }},
        TCodeCase{"CHAR[3] \"c\";",
                  [](TCodeBuffer &c) { c.EmitOp(opREADLE, stChar); c.EmitInt(3); label(c, opEMIT, "c"); }},
        TCodeCase{"CHAR[99999999999] \"c\";",
                  [](TCodeBuffer &c) { c.EmitOp(opREADLE, stChar); c.EmitInt(1); label(c, opEMIT, "c"); }},
        TCodeCase{"{ INTERNAL CHAR[2] t; t READ BE; }",
                  [](TCodeBuffer &c) {
                      // The length goes out twice, once with the declaration and once with the
                      // read, because a read names no variable: it leaves its value on the stack
                      // and opSTORE moves it into variable 3.
                      c.EmitOp(opDECLCHAR, 3); c.EmitInt(2);
                      c.EmitOp(opREADBE, stChar); c.EmitInt(2); c.EmitOp(opSTORE, 3);
                  }},
        TCodeCase{"{ INTERNAL BYTE a; INTERNAL WORD b; INTERNAL DWORD c; INTERNAL STRING d; INTERNAL FLOAT e; }",
                  [](TCodeBuffer &c) {
                      // Numbers follow the order of declaration, whatever the type. A declaration
                      // is itself an instruction, so a variable exists only once that instruction
                      // has run.
                      c.EmitOp(opDECLBYTE, 3); c.EmitOp(opDECLWORD, 4); c.EmitOp(opDECLDWORD, 5);
                      c.EmitOp(opDECLSTRING, 6); c.EmitOp(opDECLFLOAT, 7);
                  }},
        TCodeCase{"{ INTERNAL DWORD x; x -= 2; x++; }",
                  [](TCodeBuffer &c) {
                      c.EmitOp(opDECLDWORD, 3);
                      // There is no instruction for changing a variable in place: x -= 2 becomes
                      // push, push, subtract, store. The x++ below takes the same path with 1 and
                      // opADD, so an x of 10 goes to 8 and then 9.
                      c.EmitOp(opPUSHVAR, 3); c.EmitOp(opPUSHINT, 2); c.EmitOp(opSUB); c.EmitOp(opSTORE, 3);
                      c.EmitOp(opPUSHVAR, 3); c.EmitOp(opPUSHINT, 1); c.EmitOp(opADD); c.EmitOp(opSTORE, 3);
                  }},
        TCodeCase{"OUTPUT \"n\" -!4294967295;",
                  [](TCodeBuffer &c) {
                      // Unary minus is compiled as 0 minus the operand, so the 0 has to be pushed
                      // before the operand's own code. The literal 4294967295 is held as -1; its
                      // complement is 0, and 0 - 0 gives 0.
                      c.EmitOp(opPUSHINT, 0); c.EmitOp(opPUSHINT, -1); c.EmitOp(opNOT); c.EmitOp(opSUB);
                      label(c, opEMIT, "n");
                  }},
        TCodeCase{"OUTPUT \"e\" 1 - 2 - 3 < 4;",
                  [](TCodeBuffer &c) {
                      // The first opSUB comes before the 3 is pushed, which makes subtraction
                      // group from the left: (1 - 2) - 3 is -4, where 1 - (2 - 3) would be 2. The
                      // comparison binds more loosely and comes last.
                      c.EmitOp(opPUSHINT, 1); c.EmitOp(opPUSHINT, 2); c.EmitOp(opSUB); c.EmitOp(opPUSHINT, 3);
                      c.EmitOp(opSUB); c.EmitOp(opPUSHINT, 4); c.EmitOp(opCMPLT); label(c, opEMIT, "e");
                  }},
        TCodeCase{"IF (1) OUTPUT \"a\" \"t\";",
                  [](TCodeBuffer &c) {
                      c.EmitOp(opPUSHINT, 1);
                      // The target is not known yet, so EmitJump returns the place of its operand
                      // and PatchInt fills it in once the branch has been written. Targets count
                      // from the start of the code.
                      int32_t jz = c.EmitJump(opJZ);
                      label(c, opPUSHSTR, "t"); label(c, opEMIT, "a");
                      c.PatchInt(jz, c.Size());
                  }},
        TCodeCase{"IF (0) OUTPUT \"a\" 1; ELSE OUTPUT \"b\" 2;",
                  [](TCodeBuffer &c) {
                      c.EmitOp(opPUSHINT, 0);
                      int32_t jz = c.EmitJump(opJZ);
                      c.EmitOp(opPUSHINT, 1); label(c, opEMIT, "a");
                      int32_t jmp = c.EmitJump(opJMP);
                      // Patched only after the opJMP is out, so that a false condition lands on
                      // the ELSE branch. One step earlier it would land on that jump and skip both
                      // branches.
                      c.PatchInt(jz, c.Size());
                      c.EmitOp(opPUSHINT, 2); label(c, opEMIT, "b");
                      c.PatchInt(jmp, c.Size());
                  }}));

TEST(Compiler, CallsNameEarlierDeclarations)
{
    TCompiledBlocks blocks = CompileScript("Helper OUTPUT \"x\" 1; A Helper;");
    TCodeBuffer expected;
    // A call carries the name of the declaration and not a position, so the machine looks it up in
    // the map when the call runs.
    label(expected, opCALL, "Helper");
    expected.EmitOp(opEND);
    EXPECT_EQ(blocks["A"].Bytes(), expected.Bytes());
}

TEST(Compiler, IntegerLiteralValues)
{
    EXPECT_EQ(IntegerLiteralValue("007"), 7);
    EXPECT_EQ(IntegerLiteralValue("2147483647"), 2147483647);
    // One past the largest 32-bit value gives -1 and does not wrap to -2147483648. The negative
    // limit on the next line still fits and is kept.
    EXPECT_EQ(IntegerLiteralValue("2147483648"), -1);
    EXPECT_EQ(IntegerLiteralValue("-2147483648"), INT32_MIN);
    EXPECT_EQ(IntegerLiteralValue("99999999999999999999999"), -1);
}

} // namespace
