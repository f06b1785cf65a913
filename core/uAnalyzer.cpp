/*
 * Lists a file's blocks one level at a time: Analyze picks a listing by the block's layout,
 * listChunks steps from header to header, and addChild sizes each child through GetBlockSize and
 * decides whether the next can be trusted to follow. Listing the root also leaves the XOR key it
 * settled on set in the file, and later reads decode with it. Searches keep no tree; they list
 * each level again as they descend and drop it on the way back. Everything works on file_ and
 * root_, which SetFile changes together, so methods that take a file name restore the earlier file
 * when they end.
 */
#include "uAnalyzer.h"

#include "uErrors.h"
#include "uFileKinds.h"
#include "uFormat.h"
#include "uTreeWalk.h"

#include <algorithm>
#include <climits>

TAnalyzer::TAnalyzer(TSCUMMFileHandler &files, const TLogger &log)
    : files_(files), log_(log), types_(BlockTypes())
{
    // Gives root_ its spec from the start; Analyze and HasChildren read root_.Spec for a null
    // block even when no file is current.
    SetFile({});
}

void TAnalyzer::SetFile(const std::string &fileName)
{
    // If this throws, file_ and root_ both keep their old values, so they still describe the same
    // file. TCurrentFileSaver catches that case and selects no file.
    file_ = files_.GetFile(fileName);
    root_.Spec = types_.NullSpec();
    root_.Offset = 0;
    // Block sizes are 32-bit, so the root of a file over 2 GB ends at INT32_MAX.
    root_.Size = file_ ? static_cast<int32_t>(std::min<int64_t>(file_->FileSize(), INT32_MAX)) : 0;
    root_.Name.clear();
    root_.Parent = nullptr;
}

// ---- decoded reads of the current file -------------------------------------

uint8_t TAnalyzer::ByteAt(int64_t position) const { return file_ ? file_->ByteAt(position) : 0; }
uint16_t TAnalyzer::WordAt(int64_t position) const { return file_ ? file_->WordAt(position) : 0; }
uint16_t TAnalyzer::WordBEAt(int64_t position) const { return file_ ? file_->WordBEAt(position) : 0; }
uint32_t TAnalyzer::DWordAt(int64_t position) const { return file_ ? file_->DWordAt(position) : 0; }
uint32_t TAnalyzer::DWordBEAt(int64_t position) const { return file_ ? file_->DWordBEAt(position) : 0; }

std::string TAnalyzer::TextAt(int64_t position, int length) const
{
    // Keeps the promised length without a file too, so callers may index the text; a negative
    // length gives an empty string.
    return file_ ? file_->TextAt(position, length) : std::string(static_cast<size_t>(std::max(length, 0)), '\0');
}

// ---- tags and sizes --------------------------------------------------------

bool TAnalyzer::IsTagText(const std::string &text)
{
    // These four hold lower-case letters, which the rule below refuses. Zero bytes fail that rule
    // as well, so text read past the end of the file is no tag.
    if (text == "iMUS" || text == "Crea" || text == "Bl16" || text == "Wave")
        return true;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    });
}

int64_t TAnalyzer::creativeVoiceLength(const TBlock &block)
{
    // The voice header stores the offset of its first data block in the word at 20.
    int64_t position = int64_t(block.Offset) + WordAt(int64_t(block.Offset) + 20);
    // Every step moves forward; past the end of the file the type reads as 0.
    for (;;) {
        uint8_t type = ByteAt(position);
        switch (type) {
        // The end marker is one byte and belongs to the block: a voice at 100 whose marker stands
        // at 400 is 301 bytes long.
        case 0: return position + 1 - block.Offset;
        case 3: position += 7; break;
        case 4: case 6: position += 6; break;
        case 7: position += 4; break;
        case 8: position += 8; break;
        default:
            // Other types store a 3-byte little-endian length after the type byte, not counting
            // these 4 bytes: a length of 258 moves on by 262.
            position += 4 + (uint32_t(WordAt(position + 1)) | uint32_t(ByteAt(position + 3)) << 16);
        }
        // Counting the marker that is not there puts the block's end past the file, which addChild
        // then reports.
        if (file_ && position >= file_->FileSize())
            return position + 1 - block.Offset;  // no end marker before the file ends
    }
}

// Returns the size as the file states it, unbounded; addChild checks and clamps it. Types without
// a size rule here give 0.
int64_t TAnalyzer::GetBlockSize(const TBlock &block, const TBlock *parent)
{
    const int64_t at = block.Offset;
    auto restOfParent = [&]() -> int64_t { return parent ? parent->End() - at : 0; };
    switch (block.Spec->SizeRule) {
    case srRestOfParent:
    case srRestOfParent7:
        return restOfParent();
    case srBigEndianTotal:
        return DWordBEAt(at + 4);
    case srBigEndianContents:
        // Widened before the addition: in 32 bits a stored 0xFFFFFFFF plus 8 would wrap round to 7
        // and look like a small block.
        return int64_t(DWordBEAt(at + 4)) + 8;
    case srBigEndianContentsEven:
        // Adds the 8 header bytes and rounds up to even: contents of 5 give 14, and so do contents
        // of 6.
        return (int64_t(DWordBEAt(at + 4)) + 9) & ~int64_t(1);
    case srBigEndianContentsEvenInFrame: {
        int64_t size = int64_t(DWordBEAt(at + 4)) + 8;
        // The padding byte counts only directly inside a btFRME block: contents of 5 take 14 bytes
        // there and 13 elsewhere.
        if (parent && parent->Spec && parent->Spec->Index == btFRME)
            size = (size + 1) & ~int64_t(1);
        return size;
    }
    case srLittleEndianAt4:
        return DWordAt(at + 4);
    case srCompressionTable:
        // The stored number counts table entries, not bytes: 10 entries make 178 bytes here, and
        // 108 with the 9-byte entries below.
        if (block.Spec->Index == btCOMP)
            return 16 * int64_t(DWordBEAt(at + 4)) + 18;
        return 9 * int64_t(WordBEAt(at + 4)) + 18;
    case srLittleEndianAt0:
        return DWordAt(at);
    case srCreativeVoice:
        // Directly in a btSOU block the voice may have siblings after it, so its real length is
        // measured; elsewhere it fills its parent.
        if (parent && parent->Spec && parent->Spec->Index == btSOU)
            return creativeVoiceLength(block);
        return restOfParent();
    default:
        return 0;
    }
}

// ---- listing ---------------------------------------------------------------

namespace {

// Whether the block's size is the rest of its parent rather than a stored field.
bool takesRestOfParent(const TBlock &block, const TBlock &parent)
{
    // Must agree with GetBlockSize about which rules use the parent's end, since addChild skips
    // its size check for these blocks.
    switch (block.Spec->SizeRule) {
    case srRestOfParent:
    case srRestOfParent7:
        return true;
    case srCreativeVoice:
        return !parent.Spec || parent.Spec->Index != btSOU;
    default:
        return false;
    }
}

} // namespace

// The child is added even when it ends the listing, so a damaged block remains visible as the last
// of its siblings.
bool TAnalyzer::addChild(TBlock *parent, std::unique_ptr<TBlock> child, int64_t headerSize,
                         TAnalyzeResult &result)
{
    const int64_t size = GetBlockSize(*child, parent);
    // The checks below use the unclamped size. A stored 0xFFFFFFFF becomes INT32_MAX in the block,
    // which alone would pass as possible.
    child->Size = static_cast<int32_t>(std::clamp<int64_t>(size, 0, INT32_MAX));
    result.Blocks.push_back(std::move(child));
    const TBlock &added = *result.Blocks.back();
    // Sizes are kept as read, but one that cannot be right ends the listing:
    // smaller than the block's own header, the next child would start inside
    // this one (a size of 0 would list the same block for ever).
    if (!takesRestOfParent(added, *parent) && (size < headerSize || size > INT32_MAX)) {
        // Bundle-entry and pseudo-block types have no size of their own here.
        if (added.Spec->SizeRule != srBundleEntry && added.Spec->SizeRule != srEarlyPseudoBlock)
            warnOnce(added, lfImpossibleSize,
                     Format("Block \"%s\" at 0x%x has an impossible size (%d); the listing of its parent ends there",
                            {added.Spec->Tag, added.Offset, static_cast<long long>(size)}));
        return false;
    }
    if (file_ && added.End() > file_->FileSize())
        warnOnce(added, lfPastTheEnd,
                 Format("Block \"%s\" at 0x%x reaches past the end of the file", {added.Spec->Tag, added.Offset}));
    // Reaching past the file does not stop the listing by itself; filling or overrunning the
    // parent does.
    return added.End() < parent->End();
}

void TAnalyzer::warnOnce(const TBlock &block, TListingFault fault, const std::string &message) const
{
    // The fault goes above the low 8 bits and the type index into them: lfPastTheEnd (1) on type 5
    // gives 0x105. The type keeps apart a container and a first child that share an offset.
    const int32_t place = int32_t(fault) << 8 | (block.Spec ? block.Spec->Index : 0);
    if (!file_ || file_->WarnedPlaces().Add(file_->FileName(), block.Offset, place))
        log_.Warning(message);
}

void TAnalyzer::listChunks(TBlock *parent, int64_t start, const TChunkFormat &format, TAnalyzeResult &result)
{
    const int64_t end = parent->End();
    // A header-only block has no children: what follows it is its sibling.
    if (start + format.HeaderSize > end)
        return;
    int64_t position = start;
    do {
        std::string tagText = TextAt(position + format.TagOffset, format.TagLength);
        auto child = std::make_unique<TBlock>();
        child->Spec = types_.FindSpec(tagText);
        child->Offset = static_cast<int32_t>(position);
        child->Parent = parent;
        // An unknown but readable tag is kept as the name, since the spec for unknown blocks
        // cannot tell which tag was read.
        if (child->Spec->Index == btUnknown && IsTagText(tagText))
            child->Name = tagText;
        // Taken before the move, which leaves child empty; the block itself stays where it is.
        TBlock *added = child.get();
        if (!addChild(parent, std::move(child), format.HeaderSize, result))
            break;
        // addChild allows another round only after a child at least one header long that ends
        // before its parent does, so position strictly grows and the loop ends.
        position += added->Size;
    } while (position < end && position <= INT32_MAX);
}

void TAnalyzer::listWholeFile(TBlock *root, TAnalyzeResult &result)
{
    if (!file_)
        return;
    static const uint8_t kKeys[] = {0x00, 0x69, 0xFF};
    for (uint8_t key : kKeys) {
        // The key stays set when the tag is recognised: it is how the rest of the file will be
        // decoded. Four-letter tags are tried under every key before the two-letter ones.
        file_->SetXorKey(key);
        if (types_.FindSpec(TextAt(0, 4))->Index != btUnknown) {
            listChunks(root, root->Offset, kNewChunks, result);
            return;
        }
    }
    for (uint8_t key : kKeys) {
        file_->SetXorKey(key);
        // Two letters match by chance far more easily than four, so the size stored before them
        // must also fit in the file.
        if (types_.FindSpec(TextAt(4, 2))->Index != btUnknown && DWordAt(0) <= uint64_t(file_->FileSize())) {
            listChunks(root, root->Offset, kOldChunks, result);
            return;
        }
    }
    // Comes after both chunk formats. A false result means nothing was listed, and the fallback
    // below still applies.
    if (ToUpperAscii(ExtensionOf(file_->FileName())) == ".LFL" && listEarlyGameFile(root, result))
        return;
    // The attempts above leave their last key behind; the fallback reads the file as it is stored.
    file_->SetXorKey(0);
    // A compiled Lua script saved from a bundle is one ".LUA" block.
    const bool luaChunk = TextAt(0, 4) == std::string("\x1bLua");
    TBlock *whole = newChild(root, luaChunk ? uint8_t(btDotLUA) : uint8_t(btUnknown), 0, root->Size, result);
    whole->Size = root->Size;
}

// Adds a block with no check of its size, unlike addChild; values outside 32 bits are clamped and
// negative ones kept. The returned pointer stays valid as the list grows, because the list owns
// blocks through unique_ptr and moves only those.
TBlock *TAnalyzer::newChild(TBlock *parent, uint8_t typeIndex, int64_t offset, int64_t size, TAnalyzeResult &result)
{
    auto child = std::make_unique<TBlock>();
    child->Spec = types_.SpecByIndex(typeIndex);
    child->Offset = static_cast<int32_t>(std::clamp<int64_t>(offset, INT32_MIN, INT32_MAX));
    child->Size = static_cast<int32_t>(std::clamp<int64_t>(size, INT32_MIN, INT32_MAX));
    child->Parent = parent;
    result.Blocks.push_back(std::move(child));
    return result.Blocks.back().get();
}

// Appends to result without clearing it. Each chunk layout differs in how many header bytes come
// before the first child, and HasChildren must probe at the same offsets.
void TAnalyzer::Analyze(TBlock *block, TAnalyzeResult &result)
{
    block = orRoot(block);
    switch (block->Spec->ChildLayout) {
    case clNone:
    case clBundleData:
        return;
    case clWholeFile:
        listWholeFile(block, result);
        return;
    case clLongNameBundle:
        listLongNameBundle(block, result);
        return;
    case clShortNameBundle:
        listShortNameBundle(block, result);
        return;
    case clOldChunks:
        listChunks(block, int64_t(block->Offset) + 6, kOldChunks, result);
        return;
    case clOldChunksAt8:
        listChunks(block, int64_t(block->Offset) + 8, kOldChunks, result);
        return;
    case clEarlyPseudoBlock:
        listEarlyPseudoBlock(block, result);
        return;
    case clChunksAt18:
        listChunks(block, int64_t(block->Offset) + 18, kNewChunks, result);
        return;
    case clChunksAt26:
        listChunks(block, int64_t(block->Offset) + 26, kNewChunks, result);
        return;
    case clBundleEntry:
        // A bundle entry has no header of its own: its first chunk starts at the entry's own
        // offset.
        listChunks(block, block->Offset, kNewChunks, result);
        return;
    default:
        listChunks(block, int64_t(block->Offset) + 8, kNewChunks, result);
        return;
    }
}

bool TAnalyzer::HasChildren(const TBlock *block)
{
    if (!block)
        block = &root_;
    const int64_t at = block->Offset;
    // Chunks are children only where a whole child header fits in the block.
    auto chunkAt = [&](int64_t first, const TChunkFormat &format) {
        // A new-style block at 100 with a size of 12 ends at 112, but a child header would need
        // 108 to 116, so it has no children.
        return first + format.HeaderSize <= block->End() &&
               IsTagText(TextAt(first + format.TagOffset, format.TagLength));
    };
    switch (block->Spec->ChildLayout) {
    case clWholeFile: return true;
    case clChunks: return chunkAt(at + 8, kNewChunks);
    case clChunksAt18: return chunkAt(at + 18, kNewChunks);
    case clChunksAt26: return chunkAt(at + 26, kNewChunks);
    // Both bundle layouts keep their entry count at 8, little-endian here and big-endian for short
    // names.
    case clLongNameBundle: return DWordAt(at + 8) != 0;
    case clShortNameBundle: return DWordBEAt(at + 8) != 0;
    case clBundleData: return block->Size > 8;
    case clBundleEntry: return chunkAt(at, kNewChunks);
    case clOldChunks: return chunkAt(at + 6, kOldChunks);
    case clOldChunksAt8: return chunkAt(at + 8, kOldChunks);
    case clEarlyPseudoBlock: return block->Spec->Index == btV1ROOM;
    default: return false;
    }
}

void TAnalyzer::AnalyzeIn(const std::string &fileName, TBlock *block, TAnalyzeResult &result)
{
    // Must come before SetFile, as it records the name of the file that is current now.
    TCurrentFileSaver saver(*this);
    SetFile(fileName);
    Analyze(block, result);
}

// ---- searches --------------------------------------------------------------

struct TAnalyzer::TSearch {
    // Whether a child matches; whether the walk may descend into a child.
    std::function<bool(const TBlock &)> Matches;
    // Kept apart from Matches so that a search can pass through blocks that are no match
    // themselves, or leave out branches that cannot hold one.
    std::function<bool(const TBlock &)> MayDescend;
    bool Recursive;
    // Takes a match; true ends the search there.
    std::function<bool(const TBlock &)> Take;
    TWalkGuard Guard;
    // Whether the walk goes on into a match's children.
    bool EnterMatches = false;
};

// Visits a block before its children, which gives file order. The list of each level lives only as
// long as its call, so Take must copy whatever should outlast the search.
bool TAnalyzer::searchLevel(TSearch &search, TBlock *parent, int depth)
{
    TAnalyzeResult children;
    Analyze(parent, children);
    for (const auto &child : children.Blocks) {
        const bool matched = search.Matches(*child);
        if (matched && search.Take(*child))
            return true;
        if (matched && !search.EnterMatches)
            continue;
        // The guard is asked last, so it sees only blocks the walk would really enter.
        if (search.Recursive && search.MayDescend(*child) && HasChildren(child.get()) &&
            search.Guard.Enter(*child, depth + 1) && searchLevel(search, child.get(), depth + 1))
            return true;
    }
    return false;
}

bool TAnalyzer::search(TSearch &search, TBlock *start)
{
    return searchLevel(search, orRoot(start), 0);
}

namespace {

// A search by tag or name: a named block matches by a part of its name or
// by its tag (a bundle entry ".LUA" named "x.lua"), another by its tag.
std::function<bool(const TBlock &)> tagOrNameMatcher(const std::string &tagOrName, int32_t minOffset)
{
    return [tagOrName, minOffset](const TBlock &b) {
        // Limits matches, not the descent: a container that starts before minOffset is still
        // entered, as its children may start after it.
        if (b.Offset < minOffset)
            return false;
        return b.Spec->Tag == tagOrName || (!b.Name.empty() && b.Name.find(tagOrName) != std::string::npos);
    };
}

std::function<bool(const TBlock &)> copyInto(TBlock &found)
{
    // The block is destroyed with its level's list, hence the copy. found is held by reference and
    // must outlive the search.
    return [&found](const TBlock &b) {
        found.CopyFrom(b);
        return true;
    };
}

bool anyBlock(const TBlock &) { return true; }

} // namespace

// start must be a block of the named file, because its offset is read there; null means that
// file's root.
bool TAnalyzer::FindBlock(const std::string &tagOrName, const std::string &fileName, TBlock *start,
                          int32_t minOffset, TBlock &found, bool recursive)
{
    TCurrentFileSaver saver(*this);
    SetFile(fileName);
    TSearch s{tagOrNameMatcher(tagOrName, minOffset), anyBlock, recursive, copyInto(found), TWalkGuard(log_)};
    return search(s, start);
}

int32_t TAnalyzer::FindEveryBlock(const std::string &tagOrName, const std::string &fileName, TBlock *start,
                                  const std::function<void(const TBlock &)> &found)
{
    TCurrentFileSaver saver(*this);
    SetFile(fileName);
    int32_t count = 0;
    // INT32_MIN lets every offset pass. Take returns false to keep the walk going, and the final
    // true lets it enter matches too, so a match nested in another is also counted. The block
    // handed to found is valid only during that call.
    TSearch s{tagOrNameMatcher(tagOrName, INT32_MIN), anyBlock, true,
              [&](const TBlock &b) {
                  ++count;
                  found(b);
                  return false;
              },
              TWalkGuard(log_), true};
    search(s, start);
    return count;
}

bool TAnalyzer::FindBlockOfType(uint8_t typeIndex, const std::string &fileName, TBlock *start,
                                int32_t minOffset, TBlock &found, bool recursive)
{
    TCurrentFileSaver saver(*this);
    SetFile(fileName);
    TSearch s{[&](const TBlock &b) { return b.Offset >= minOffset && b.Spec->Index == typeIndex; }, anyBlock,
              recursive, copyInto(found), TWalkGuard(log_)};
    return search(s, start);
}

bool TAnalyzer::FindBlockAt(int32_t offset, const std::string &fileName, TBlock *start, TBlock &found,
                            bool recursive)
{
    TCurrentFileSaver saver(*this);
    SetFile(fileName);
    // The end is exclusive: a block at 100 with a size of 20 contains 100 to 119, and 120 belongs
    // to its neighbour.
    auto contains = [offset](const TBlock &b) { return b.Offset <= offset && offset < b.End(); };
    // Only a block that contains the offset can lead to the leaf that does.
    TSearch s{[&](const TBlock &b) { return contains(b) && !HasChildren(&b); }, contains, recursive,
              copyInto(found), TWalkGuard(log_)};
    return search(s, start);
}
