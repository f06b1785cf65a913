// The scanner: tokens, literals, comments and its error messages.
#include "uSpecScriptErrors.h"
#include "uSpecScriptScanner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Collects the tokens of a text up to and including the final tkEOF, so a text of n tokens gives n
// + 1 entries. A scanner error is not caught here and passes through to the caller.
std::vector<TSpecScriptToken> scanAll(const std::string &text)
{
    TSpecScriptScanner scanner;
    scanner.OpenText(text);
    std::vector<TSpecScriptToken> tokens;
    TSpecScriptToken token;
    // The body runs before the test so that the tkEOF itself is kept. The limit of 1000 ends the
    // loop should tkEOF never come, and a test then fails instead of hanging.
    do {
        scanner.NextToken(token);
        tokens.push_back(token);
    } while (token.Kind != tkEOF && tokens.size() < 1000);
    return tokens;
}

// Scans the whole text just for the error it raises and drops the tokens. An empty result means
// that nothing was raised; exceptions other than EScannerError escape to the test.
std::string scanError(const std::string &text)
{
    try {
        scanAll(text);
    } catch (const EScannerError &e) {
        return e.what();
    }
    return {};
}

// Keywords, operators and punctuation are expected with an empty text; identifiers, integers,
// strings and invalid characters carry one.
struct TTokenCase {
    std::string Text;
    std::vector<std::pair<TTokenKind, std::string>> Tokens;  // without the final EOF
};

// GoogleTest finds this overload through the argument's namespace and prints the parameter with
// it. PrintToString escapes tabs and line ends, so such texts stay readable in the output.
void PrintTo(const TTokenCase &c, std::ostream *os) { *os << ::testing::PrintToString(c.Text); }

class ScannerTokens : public ::testing::TestWithParam<TTokenCase> {};

TEST_P(ScannerTokens, DeliversKindsAndTexts)
{
    const TTokenCase &c = GetParam();
    std::vector<TSpecScriptToken> tokens = scanAll(c.Text);
    // The extra 1 is the tkEOF. A wrong count must end the test here, because the loop below
    // indexes tokens by the positions of c.Tokens and could run past a shorter list.
    ASSERT_EQ(tokens.size(), c.Tokens.size() + 1) << c.Text;
    for (size_t i = 0; i < c.Tokens.size(); ++i) {
        EXPECT_EQ(tokens[i].Kind, c.Tokens[i].first) << c.Text << " token " << i;
        EXPECT_EQ(tokens[i].Text, c.Tokens[i].second) << c.Text << " token " << i;
    }
    EXPECT_EQ(tokens.back().Kind, tkEOF);
}

// Keywords match in any case, while identifiers keep theirs. Hexadecimal literals become signed
// 32-bit decimals, so 0xFFFFFFFF is -1, and leading zeros do not count towards the size; decimal
// digits stay as written, so 007 remains 007. Either quote closes a string, whichever opened it.
// Block comments nest, and the longest operator wins, so +++ is ++ and then +. An unknown
// character is delivered as tkInvalid and scanning goes on.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScannerTokens,
    ::testing::Values(
        TTokenCase{"", {}},
        TTokenCase{"   \t\n\n  ", {}},
        TTokenCase{"iF If IF", {{tkIf, ""}, {tkIf, ""}, {tkIf, ""}}},
        TTokenCase{"BlockSize BLOCKSIZE _x1", {{tkIdentifier, "BlockSize"}, {tkIdentifier, "BLOCKSIZE"}, {tkIdentifier, "_x1"}}},
        TTokenCase{"else switch case default do while repeat internal le be",
                   {{tkElse, ""}, {tkSwitch, ""}, {tkCase, ""}, {tkDefault, ""}, {tkDo, ""}, {tkWhile, ""},
                    {tkRepeat, ""}, {tkInternal, ""}, {tkLE, ""}, {tkBE, ""}}},
        TTokenCase{"byte Word DWORD char string float offset output read",
                   {{tkByte, ""}, {tkWord, ""}, {tkDWord, ""}, {tkChar, ""}, {tkStringType, ""}, {tkFloat, ""},
                    {tkOffset, ""}, {tkOutput, ""}, {tkRead, ""}}},
        TTokenCase{"0x10 007 0x000000001 0xFFFFFFFF 0X7fffffff 0",
                   {{tkInteger, "16"}, {tkInteger, "007"}, {tkInteger, "1"}, {tkInteger, "-1"},
                    {tkInteger, "2147483647"}, {tkInteger, "0"}}},
        TTokenCase{"12ab", {{tkInteger, "12"}, {tkIdentifier, "ab"}}},
        TTokenCase{"'it\" \"two\" 'x'", {{tkString, "it"}, {tkString, "two"}, {tkString, "x"}}},
        TTokenCase{"\"\"", {{tkString, ""}}},
        TTokenCase{"a.b", {{tkIdentifier, "a"}, {tkPeriod, ""}, {tkIdentifier, "b"}}},
        TTokenCase{"a // comment ; 1\nb", {{tkIdentifier, "a"}, {tkIdentifier, "b"}}},
        TTokenCase{"a /* one /* two */ still */ b", {{tkIdentifier, "a"}, {tkIdentifier, "b"}}},
        TTokenCase{"a /**/ b /* ** / */ c", {{tkIdentifier, "a"}, {tkIdentifier, "b"}, {tkIdentifier, "c"}}},
        TTokenCase{"! != % %= & && &= * *= + ++ += - -- -= . / /= < <= = == > >= | || |=",
                   {{tkBang, ""}, {tkNotEqual, ""}, {tkPercent, ""}, {tkRemAssign, ""}, {tkAmpersand, ""},
                    {tkLogicalAnd, ""}, {tkAndAssign, ""}, {tkStar, ""}, {tkMulAssign, ""}, {tkPlus, ""},
                    {tkIncrement, ""}, {tkAddAssign, ""}, {tkMinus, ""}, {tkDecrement, ""}, {tkSubAssign, ""},
                    {tkPeriod, ""}, {tkSlash, ""}, {tkDivAssign, ""}, {tkLess, ""}, {tkLessEqual, ""},
                    {tkAssign, ""}, {tkEqual, ""}, {tkGreater, ""}, {tkGreaterEqual, ""}, {tkBar, ""},
                    {tkLogicalOr, ""}, {tkOrAssign, ""}}},
        TTokenCase{"+++ ===", {{tkIncrement, ""}, {tkPlus, ""}, {tkEqual, ""}, {tkAssign, ""}}},
        TTokenCase{"( ) ; , { } [ ]",
                   {{tkLeftParen, ""}, {tkRightParen, ""}, {tkSemicolon, ""}, {tkComma, ""}, {tkLeftBrace, ""},
                    {tkRightBrace, ""}, {tkLeftBracket, ""}, {tkRightBracket, ""}}},
        TTokenCase{"a @ # b", {{tkIdentifier, "a"}, {tkInvalid, "@"}, {tkInvalid, "#"}, {tkIdentifier, "b"}}},
        TTokenCase{"a\r\nb\rc", {{tkIdentifier, "a"}, {tkIdentifier, "b"}, {tkIdentifier, "c"}}}));

struct TErrorCase {
    std::string Text;
    std::string Message;
};

void PrintTo(const TErrorCase &c, std::ostream *os) { *os << ::testing::PrintToString(c.Text); }

class ScannerErrors : public ::testing::TestWithParam<TErrorCase> {};

TEST_P(ScannerErrors, RaiseTheExactMessage)
{
    // scanError gives an empty string for a text that scans, so a missing error fails here just as
    // a wrong message does.
    EXPECT_EQ(scanError(GetParam().Text), GetParam().Message) << GetParam().Text;
}

// Nine hexadecimal digits fail only for their value: 0x100000000 is one more than 32 bits hold,
// whereas 0x000000001 scans as 1 in the token cases. The two range errors name different lines
// because only the first literal touches the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScannerErrors,
    ::testing::Values(
        // A string is reported on the line that holds it.
        TErrorCase{"a\nb\nc\nd\n  'abc\nf", "Line 5: Unterminated string"},
        TErrorCase{"\"abc", "Line 1: Unterminated string"},
        // At the end of the file the line after the last is named.
        TErrorCase{"a /* one\n/* two */ b", "Line 3: unterminated block comment"},
        TErrorCase{"/*", "Line 2: unterminated block comment"},
        TErrorCase{"0x;", "Line 1: literal integer expected"},
        // The line index has moved on once the end of a line was reached.
        TErrorCase{"0x\n;", "Line 2: literal integer expected"},
        TErrorCase{"0x123456789", "Line 2: Hexadecimal value 0x123456789 out of range"},
        TErrorCase{"0x100000000;", "Line 1: Hexadecimal value 0x100000000 out of range"}));

// A caller may keep asking after the end: each further call has to deliver tkEOF again, not an
// error or an old token.
TEST(Scanner, EndOfFileRepeats)
{
    TSpecScriptScanner scanner;
    scanner.OpenText("x");
    TSpecScriptToken token;
    scanner.NextToken(token);
    for (int i = 0; i < 3; ++i) {
        scanner.NextToken(token);
        EXPECT_EQ(token.Kind, tkEOF);
    }
}

TEST(Scanner, TokensKnowWhereTheyStart)
{
    // Lines and columns count from 1, and the column is that of the token's first character. In
    // the second line two spaces put WORD at column 3, and the string starts at its opening quote,
    // column 8.
    std::vector<TSpecScriptToken> tokens = scanAll("RMHD {\n  WORD \"Width\";\n}");
    ASSERT_GE(tokens.size(), 5u);
    EXPECT_EQ(tokens[0].Line, 1);
    EXPECT_EQ(tokens[0].Column, 1);
    EXPECT_EQ(tokens[1].Column, 6);
    EXPECT_EQ(tokens[2].Line, 2);
    EXPECT_EQ(tokens[2].Column, 3);
    EXPECT_EQ(tokens[3].Column, 8);
}

TEST(Scanner, ErrorsCarryLineAndColumn)
{
    try {
        scanAll("a\n  \"open");
        FAIL() << "no error";
    } catch (const EScannerError &e) {
        EXPECT_EQ(e.Line(), 2);
        EXPECT_EQ(e.Column(), 3);
    }
}

// Opening a path that does not exist must not throw; the first token is then already tkEOF.
TEST(Scanner, MissingFileIsAnEmptyScript)
{
    TSpecScriptScanner scanner;
    scanner.Open("/nonexistent/folder/specs.sss");
    TSpecScriptToken token;
    scanner.NextToken(token);
    EXPECT_EQ(token.Kind, tkEOF);
}

// The names are compared by content, not by pointer. A number that belongs to no kind, such as
// 200, gets the same name as tkInvalid.
TEST(Scanner, DisplayNamesOfKinds)
{
    EXPECT_STREQ(TokenKindName(tkInvalid), "invalid");
    EXPECT_STREQ(TokenKindName(tkInteger), "literal integer");
    EXPECT_STREQ(TokenKindName(tkStringType), "STRING");
    EXPECT_STREQ(TokenKindName(tkRemAssign), "operator %=");
    EXPECT_STREQ(TokenKindName(tkRead), "keyword READ");
    EXPECT_STREQ(TokenKindName(200), "invalid");
}

} // namespace

TEST(ScannerLines, EveryLineEndSplitsAndNoneIsLeftOnALine)
{
    using TLines = std::vector<std::string>;
    // A \r\n pair counts as one line end but \n\r as two, so "\n\r\n\r" splits into \n, \r\n and
    // \r and gives three empty lines. A line end at the very end of the text opens no further
    // line.
    const struct {
        std::string Text;
        TLines Lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\ntwo", {"one", "two"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\rtwo\r", {"one", "two"}},
        {"\n\r\n\r", {"", "", ""}},
        {"one\n\ntwo", {"one", "", "two"}},
        {"one\n\r", {"one", ""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Lines, SplitScriptLines(c.Text)) << testing::PrintToString(c.Text);
}
