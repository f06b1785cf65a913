/*
 * Gives token kinds their display names and recognises keywords in any letter case. TokenKindName
 * indexes an array laid out in TTokenKind order, while KeywordKind upper-cases a word into a stack
 * buffer and looks it up in a map built on first use. The two tables are independent, so a new
 * keyword needs an entry in each.
 */
#include "uSpecScriptTokens.h"

#include <array>
#include <map>

namespace {

// The position is the enum value: entry 7 names tkIf, entry 60 tkOffset. An entry inserted out of
// order shifts the names after it, and one too few leaves a null pointer at the end, which still
// compiles.
constexpr std::array<const char *, kTokenKindCount> kKindNames = {
    "invalid", "comment", "EOF", "identifier", "literal integer", "literal string", "keyword",
    "keyword IF", "keyword ELSE", "keyword SWITCH", "keyword CASE", "keyword DEFAULT", "keyword DO",
    "keyword WHILE", "keyword REPEAT", "keyword INTERNAL", "keyword LE", "keyword BE", "BYTE", "WORD",
    "DWORD", "CHAR", "STRING", "FLOAT", "(", ")", ";", ",", "{", "}", "[", "]", "operator",
    "operator =", "operator +=", "operator -=", "operator *=", "operator /=", "operator %=",
    "operator &=", "operator |=", "operator ++", "operator --", "operator +", "operator -",
    "operator *", "operator /", "operator %", "operator &", "operator |", "operator &&",
    "operator ||", "operator !", "operator .", "operator ==", "operator !=", "operator <=",
    "operator <", "operator >=", "operator >", "keyword OFFSET", "keyword OUTPUT", "keyword READ",
};

// The transparent std::less<> lets find() take a string_view without building a std::string.
const std::map<std::string, TTokenKind, std::less<>> &keywords()
{
    static const std::map<std::string, TTokenKind, std::less<>> table = {
        {"IF", tkIf},         {"ELSE", tkElse},         {"SWITCH", tkSwitch}, {"CASE", tkCase},
        {"DEFAULT", tkDefault}, {"DO", tkDo},           {"WHILE", tkWhile},   {"REPEAT", tkRepeat},
        {"INTERNAL", tkInternal}, {"LE", tkLE},         {"BE", tkBE},         {"BYTE", tkByte},
        {"WORD", tkWord},     {"DWORD", tkDWord},       {"CHAR", tkChar},     {"STRING", tkStringType},
        {"FLOAT", tkFloat},   {"OFFSET", tkOffset},     {"OUTPUT", tkOutput}, {"READ", tkRead},
    };
    return table;
}

} // namespace

const char *TokenKindName(int kind)
{
    if (kind < 0 || kind >= kTokenKindCount)
        return "invalid";
    return kKindNames[static_cast<size_t>(kind)];
}

TTokenKind KeywordKind(std::string_view word)
{
    // Every identifier is looked up: no allocation on the way.
    constexpr size_t kLongestKeyword = 8;
    // This also keeps the copy below inside the buffer; DEFAULT has 7 letters, INTERNAL exactly 8.
    if (word.size() > kLongestKeyword)
        return tkIdentifier;
    char upper[kLongestKeyword];
    // Folds a to z alone, whatever the locale, so "While" becomes "WHILE" and other bytes stay as
    // they are.
    for (size_t i = 0; i < word.size(); ++i)
        upper[i] = word[i] >= 'a' && word[i] <= 'z' ? char(word[i] - 'a' + 'A') : word[i];
    auto it = keywords().find(std::string_view(upper, word.size()));
    return it == keywords().end() ? tkIdentifier : it->second;
}
