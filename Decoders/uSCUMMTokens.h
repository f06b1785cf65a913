#pragma once
// The vocabulary of every SCUMM script disassembler and decompiler: one row
// per token, whatever script version produced it. A command entry carries a
// token number; the listing prints the token's mnemonic, the decompilers its
// format (one "%s" per argument) guided by its argument and result types.
#include <cstdint>
#include <string>
#include <vector>

// Argument and result types of tokens.
enum TSCUMMType : uint8_t {
    satUnk,
    satNum,
    satInt,
    satStr,
    satVar,
    satList,
    satAct,
    satChar,
    satCost,
    satObj,
    satRoom,
    satScr,
    satSou,
    satVerb,
    satStack,
};
using TSCUMMTypes = std::vector<TSCUMMType>;

// The name of a type as messages show it ("number or variable" for satInt).
const char *SCUMMTypeName(TSCUMMType type);

constexpr uint16_t kSCUMMTokenCount = 526;
constexpr int kSCUMMMaxTokenArgs = 8;

struct TSCUMMTokenInfo {
    const char *Mnemonic;
    const char *Format;
    uint8_t ArgCount;
    TSCUMMType ArgTypes[kSCUMMMaxTokenArgs];
    TSCUMMType Result;
};

// The row of a token; tokens past the table give the row of token 0
// ("// Invalid opcode").
const TSCUMMTokenInfo &SCUMMToken(uint16_t token);
inline const char *SCUMMTokenMnemonic(uint16_t token) { return SCUMMToken(token).Mnemonic; }
inline const char *SCUMMTokenFormat(uint16_t token) { return SCUMMToken(token).Format; }
TSCUMMTypes SCUMMTokenArgTypes(uint16_t token);
