#pragma once
// The intermediate form between the SCUMM script disassemblers and the
// writers (listing, decompilers): one command entry per instruction or
// sub-operation, a token plus typed arguments, ordered by the offset at which
// the entry's bytes start (counted from the block's first header byte).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum TSCUMMArgKind : uint8_t {
    akUndefined,
    akNumber,
    akVar,
    akFactor,
    akList,
    akString,
    akFunction,
    akNotResult,
    akMulDivResult,
    akAddSubResult,
    akRelationResult,
    akEqualityResult,
    akBinaryAndResult,
    akBinaryOrResult,
    akLogicalAndResult,
    akLogicalOrResult,
};

// The name of an argument kind as messages show it ("add-sub-result").
const char *SCUMMArgKindName(TSCUMMArgKind kind);

// Variable references of every script version, once read:
//   bit 31: a bit variable, bit 30: a local variable, neither: a global one;
//   bit 29 in addition: an indexed access to array (VarRef & 0x0FFFFFFF),
//   whose Index is a constant, or with its own bit 29 set the reference (bit
//   29 cleared) of the variable that holds the index.
constexpr uint32_t kSCUMMVarBit = 0x80000000u;
constexpr uint32_t kSCUMMVarLocal = 0x40000000u;
constexpr uint32_t kSCUMMVarIndexed = 0x20000000u;

struct TSCUMMArg {
    TSCUMMArgKind Kind = akUndefined;
    int32_t Value = 0;    // akNumber
    uint32_t VarRef = 0;  // akVar
    uint32_t Index = 0;   // akVar, indexed
    std::string Text;     // akString
    std::vector<TSCUMMArg> Items;  // akList
    // akString read from the block: where its bytes lie, from its first byte
    // up to the byte that ends it (not counted). Texts that are no bytes of
    // the block (the reasons of error entries) have neither.
    uint32_t TextOffset = 0;
    uint32_t TextLength = 0;

    static TSCUMMArg Number(int32_t value);
    static TSCUMMArg Variable(uint32_t varRef, uint32_t index = 0);
    static TSCUMMArg String(std::string text, uint32_t offset = 0, uint32_t length = 0);
    static TSCUMMArg List(std::vector<TSCUMMArg> items = {});
};
using TSCUMMArgs = std::vector<TSCUMMArg>;

struct TSCUMMCommandEntry {
    uint16_t Token = 0;   // row of the token table
    uint32_t Length = 0;  // bytes of the block the entry covers; 0 for none
    TSCUMMArgs Args;      // in the order of the token's format
};

// A control sequence inside a message: the escape byte, its code and the
// code's operand bytes, as the disassembler read them.
struct TSCUMMTextControl {
    uint32_t Offset = 0;  // in the block
    uint32_t Length = 0;
};

// Entries ordered by start offset; entries at one offset keep the order in
// which they were added. Disassemblers add in rising order, which costs no
// search.
class TSCUMMCommands {
public:
    using TItem = std::pair<uint32_t, TSCUMMCommandEntry>;
    using const_iterator = std::vector<TItem>::const_iterator;

    void Add(uint32_t offset, TSCUMMCommandEntry entry);
    // Where the messages' control sequences lie, added as they are read
    // (in rising order): what their texts are made of beside characters.
    void AddControl(uint32_t offset, uint32_t length) { controls_.push_back({offset, length}); }
    const std::vector<TSCUMMTextControl> &Controls() const { return controls_; }
    void Clear()
    {
        items_.clear();
        controls_.clear();
    }
    void Reserve(size_t count) { items_.reserve(count); }
    size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    std::vector<TItem> items_;
    std::vector<TSCUMMTextControl> controls_;
};
