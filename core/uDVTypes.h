#pragma once
// The records of a file's block tree: block types, blocks and child lists.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Size rule codes: how the size of a block of a type is read.
enum TSizeRule : uint8_t {
    srRestOfParent = 0,
    srBigEndianTotal = 1,
    srBigEndianContents = 2,
    srBigEndianContentsEven = 3,
    srBigEndianContentsEvenInFrame = 4,
    srLittleEndianAt4 = 5,
    srUnused6 = 6,
    srRestOfParent7 = 7,
    srCompressionTable = 8,
    srBundleEntry = 9,
    srLittleEndianAt0 = 10,
    srCreativeVoice = 11,
    srEarlyPseudoBlock = 12,
};

// Child layout codes: whether and where the children of a block are found.
enum TChildLayout : uint8_t {
    clNone = 0,
    clUnused1 = 1,
    clWholeFile = 2,
    clChunks = 3,
    clChunksAt18 = 4,
    clChunksAt26 = 5,
    clLongNameBundle = 6,
    clShortNameBundle = 7,
    clBundleData = 8,
    clBundleEntry = 9,
    clOldChunks = 10,
    clOldChunksAt8 = 11,
    clEarlyPseudoBlock = 12,
};

struct TBlockSpec {
    uint8_t Index = 0;
    std::string Tag;
    std::string Description;
    uint8_t SizeRule = 0;
    uint8_t ChildLayout = 0;
    int32_t ImageIndex = -1;
};

struct TBlock;

// A block's direct children, in the order the listing produced them. The
// list owns its blocks; a block owns the list of its own children, so a
// dropped subtree frees itself.
struct TAnalyzeResult {
    std::vector<std::unique_ptr<TBlock>> Blocks;
    int32_t Count() const { return static_cast<int32_t>(Blocks.size()); }
    TBlock *operator[](int32_t i) const { return Blocks[static_cast<size_t>(i)].get(); }
    void Clear() { Blocks.clear(); }
};

struct TBlock {
    const TBlockSpec *Spec = nullptr;
    int32_t Offset = 0;  // absolute position in the file of the first header byte
    int32_t Size = 0;    // total size, header included
    std::string Name;    // bundle entry name, or an unknown tag's text
    TBlock *Parent = nullptr;
    TAnalyzeResult Children;

    int64_t End() const { return int64_t(Offset) + Size; }
    // The block as searches return it: same type, place and name, no parent,
    // no children.
    void CopyFrom(const TBlock &other)
    {
        Spec = other.Spec;
        Offset = other.Offset;
        Size = other.Size;
        Name = other.Name;
        Parent = nullptr;
    }
};

// What the room routines read from an object's image header.
struct TObjectInfo {
    uint8_t Version = 0;
    std::string Name;
    int32_t ObjectID = 0;
    int32_t ImageCount = 0;
    int32_t X = 0, Y = 0;
    int32_t Width = 0, Height = 0;
};
