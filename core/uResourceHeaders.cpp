// The numbers and names that blocks carry in their own headers: local
// scripts, objects, entry and exit scripts.
#include "uResourceTables.h"

#include "uBlockTypeIndex.h"
#include "uSCUMMFile.h"

#include <algorithm>

namespace {

constexpr int kMaxNameLength = 255;
// A damaged block may claim any number of children; a name or header block
// lies among the first few.
constexpr int kMaxChildrenSearched = 64;

struct TChunk {
    int64_t Offset = -1;
    int64_t Size = 0;
    int64_t Data() const { return Offset + 8; }
    int64_t DataSize() const { return Size - 8; }
    bool Found() const { return Offset >= 0; }
};

// The first child chunk of a four-character-tag block with that tag.
TChunk findChild(const TSCUMMFile &file, const TBlock &block, const char *tag)
{
    int64_t position = int64_t(block.Offset) + 8;
    for (int i = 0; i < kMaxChildrenSearched && position + 8 <= block.End(); ++i) {
        const int64_t size = file.DWordBEAt(position + 4);
        if (file.TextAt(position, 4) == tag)
            return size >= 8 && position + size <= block.End() ? TChunk{position, size} : TChunk{};
        if (size < 8)
            break;
        position += size;
    }
    return {};
}

// A zero-ended name whose position a header byte gives, inside the block.
std::string nameAtOffsetByte(const TSCUMMFile &file, const TBlock &block, int64_t offsetByte)
{
    const int64_t at = int64_t(block.Offset) + file.ByteAt(int64_t(block.Offset) + offsetByte);
    if (at <= int64_t(block.Offset) + offsetByte || at >= block.End())
        return {};
    return ReadZeroEndedText(file, at, int(std::min<int64_t>(block.End() - at, kMaxNameLength)));
}

TResourceId chunkedIdentity(const TResourceTables &tables, const TSCUMMFile &file, const TBlock &block)
{
    const int64_t at = block.Offset;
    switch (block.Spec->Index) {
    case btLSCR: {
        // The number comes first: one byte, a word in version 7, a double word in 8.
        const int width = tables.Version == 8 ? 4 : tables.Version == 7 ? 2 : 1;
        if (block.Size < 8 + width)
            return {};
        const int32_t number = width == 4   ? int32_t(file.DWordAt(at + 8) & 0x7FFFFFFF)
                               : width == 2 ? int32_t(file.WordAt(at + 8))
                                            : int32_t(file.ByteAt(at + 8));
        return {TResourceKind::LocalScript, number};
    }
    case btENCD:
        return {TResourceKind::EntryScript};
    case btEXCD:
        return {TResourceKind::ExitScript};
    case btOBCD: {
        const TChunk header = findChild(file, block, "CDHD");
        if (!header.Found() || header.DataSize() < 2)
            return {};
        // Versions 7 and 8 put the header's version before the object number.
        const bool versioned = tables.Version >= 7 || (tables.Version == 0 && header.DataSize() == 8);
        TResourceId id{TResourceKind::Object, file.WordAt(header.Data() + (versioned ? 4 : 0))};
        const TChunk name = findChild(file, block, "OBNA");
        if (name.Found())
            id.Name = ReadZeroEndedText(file, name.Data(), int(std::min<int64_t>(name.DataSize(), kMaxNameLength)));
        return id;
    }
    case btOBIM: {
        const TChunk header = findChild(file, block, "IMHD");
        if (!header.Found() || header.DataSize() < 2)
            return {};
        if (tables.Version == 8) {
            // The header names the object; the index's object table numbers the names.
            auto number = tables.ObjectNumbersByName.find(ReadZeroEndedText(file, header.Data(), 32));
            if (number == tables.ObjectNumbersByName.end())
                return {};
            return {TResourceKind::ObjectImage, number->second};
        }
        return {TResourceKind::ObjectImage, file.WordAt(header.Data() + (tables.Version == 7 ? 4 : 0))};
    }
    default:
        return {};
    }
}

// Two-character blocks: the 6-byte header, then the fields.
TResourceId oldChunkedIdentity(const TSCUMMFile &file, const TBlock &block)
{
    const int64_t at = block.Offset;
    switch (block.Spec->Index) {
    case btOldLS:
        return block.Size > 6 ? TResourceId{TResourceKind::LocalScript, file.ByteAt(at + 6)} : TResourceId{};
    case btOldEN:
        return {TResourceKind::EntryScript};
    case btOldEX:
        return {TResourceKind::ExitScript};
    case btOldOC:
        if (block.Size < 19)
            return {};
        return {TResourceKind::Object, file.WordAt(at + 6), -1, nameAtOffsetByte(file, block, 18)};
    case btOldOI:
        return block.Size >= 8 ? TResourceId{TResourceKind::ObjectImage, file.WordAt(at + 6)} : TResourceId{};
    default:
        return {};
    }
}

// The pseudo-blocks of the earliest rooms: a 16-bit size, then the fields.
TResourceId earlyIdentity(const TResourceTables &tables, const TSCUMMFile &file, const TBlock &block)
{
    auto objectAt = [&](const TBlock &code, TResourceKind kind) -> TResourceId {
        if (code.Size < 15)
            return {};
        return {kind, file.WordAt(int64_t(code.Offset) + 4), -1, nameAtOffsetByte(file, code, 14)};
    };
    switch (block.Spec->Index) {
    case btV1OBCD:
        return objectAt(block, TResourceKind::Object);
    case btV1OBIM: {
        // An image is the object whose code the room header lists beside it.
        auto code = tables.EarlyCodeOfImage.find(block.Offset);
        if (code == tables.EarlyCodeOfImage.end())
            return {};
        TBlock codeBlock;
        codeBlock.Offset = code->second;
        codeBlock.Size = file.WordAt(code->second);
        return objectAt(codeBlock, TResourceKind::ObjectImage);
    }
    case btV1ENCD:
        return {TResourceKind::EntryScript};
    case btV1EXCD:
        return {TResourceKind::ExitScript};
    default:
        return {};
    }
}

} // namespace

std::string ReadZeroEndedText(const TSCUMMFile &file, int64_t position, int maxLength)
{
    std::string text = file.TextAt(position, std::max(maxLength, 0));
    text.resize(std::min(text.find('\0'), text.size()));
    return text;
}

TResourceId ReadBlockIdentity(const TResourceTables &tables, const TSCUMMFile &file, const TBlock &block)
{
    switch (tables.Family) {
    case TResourceFamily::Chunked:
        return chunkedIdentity(tables, file, block);
    case TResourceFamily::OldChunked:
        return oldChunkedIdentity(file, block);
    case TResourceFamily::Early:
        return earlyIdentity(tables, file, block);
    default:
        return {};
    }
}
