#pragma once
// The tokens of the block description language.
#include <cstdint>
#include <string>
#include <string_view>

enum TTokenKind : uint8_t {
    tkInvalid = 0,
    tkComment = 1,
    tkEOF = 2,
    tkIdentifier = 3,
    tkInteger = 4,
    tkString = 5,
    tkKeyword = 6,
    tkIf = 7,
    tkElse = 8,
    tkSwitch = 9,
    tkCase = 10,
    tkDefault = 11,
    tkDo = 12,
    tkWhile = 13,
    tkRepeat = 14,
    tkInternal = 15,
    tkLE = 16,
    tkBE = 17,
    tkByte = 18,
    tkWord = 19,
    tkDWord = 20,
    tkChar = 21,
    tkStringType = 22,
    tkFloat = 23,
    tkLeftParen = 24,
    tkRightParen = 25,
    tkSemicolon = 26,
    tkComma = 27,
    tkLeftBrace = 28,
    tkRightBrace = 29,
    tkLeftBracket = 30,
    tkRightBracket = 31,
    tkOperator = 32,
    tkAssign = 33,
    tkAddAssign = 34,
    tkSubAssign = 35,
    tkMulAssign = 36,
    tkDivAssign = 37,
    tkRemAssign = 38,
    tkAndAssign = 39,
    tkOrAssign = 40,
    tkIncrement = 41,
    tkDecrement = 42,
    tkPlus = 43,
    tkMinus = 44,
    tkStar = 45,
    tkSlash = 46,
    tkPercent = 47,
    tkAmpersand = 48,
    tkBar = 49,
    tkLogicalAnd = 50,
    tkLogicalOr = 51,
    tkBang = 52,
    tkPeriod = 53,
    tkEqual = 54,
    tkNotEqual = 55,
    tkLessEqual = 56,
    tkLess = 57,
    tkGreaterEqual = 58,
    tkGreater = 59,
    tkOffset = 60,
    tkOutput = 61,
    tkRead = 62,
};

constexpr int kTokenKindCount = 63;

struct TSpecScriptToken {
    TTokenKind Kind = tkInvalid;
    // An identifier as written, an integer literal's decimal digits, a
    // string literal's contents, an invalid character; else empty.
    std::string Text;
    // Where the token starts: 1-based line and column.
    int32_t Line = 0;
    int32_t Column = 0;
};

// The kind's name as error messages show it ("keyword IF", "operator +=").
const char *TokenKindName(int kind);

// The keyword kind of a word in any case, or tkIdentifier.
TTokenKind KeywordKind(std::string_view word);

inline bool IsTypeKeyword(TTokenKind kind) { return kind >= tkByte && kind <= tkFloat; }
