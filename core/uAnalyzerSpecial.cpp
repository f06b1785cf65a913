// Listings that are not chunk listings: bundle directories and the files of
// the earliest games, which are cut into pseudo-blocks.
#include "uAnalyzer.h"

#include "uEarlyDirectory.h"
#include "uFileKinds.h"
#include "uFormat.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>

namespace {

// Subtracted from the value stored at 16 in the encoded layout to get the position of the names,
// counted from the start of the file.
constexpr int64_t kEncodedNameTableBias = 0x13D0F;  // 81167
// XORed with each character of a name in the encoded layout; the zero that ends a name is stored
// as a plain zero.
constexpr uint8_t kEncodedNameKey = 0x96;

int32_t clampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

// Entry counts come from the file; never believe more entries than the
// directory's bytes can hold.
int64_t TAnalyzer::boundedEntryCount(const TBlock &bundle, int64_t count, int64_t directoryStart, int64_t entrySize)
{
    // With 160 bytes left after directoryStart and 16-byte entries there is room for 10, so a
    // claim of 5000 becomes 10. A directory that starts past the end has room for none. Callers
    // reserve memory by this result, so it also keeps a damaged count from asking for too much.
    const int64_t room = std::max<int64_t>(0, file_->FileSize() - directoryStart) / entrySize;
    if (count <= room)
        return count;
    warnOnce(bundle, lfTooManyEntries,
             Format("Bundle \"%s\" at 0x%x claims %d entries, but its directory holds only %d",
                    {bundle.Spec->Tag, bundle.Offset, static_cast<long long>(count), static_cast<long long>(room)}));
    return room;
}

// Entries whose data lies past the end of the file stay listed (and reachable)
// so that their reads fail plainly; the listing says so once.
void TAnalyzer::warnEntriesPastTheEnd(const TBlock &bundle, const TAnalyzeResult &entries)
{
    const int64_t fileSize = file_->FileSize();
    // An entry that ends exactly at the end of the file is whole and not counted.
    const auto past = std::count_if(entries.Blocks.begin(), entries.Blocks.end(),
                                    [fileSize](const auto &entry) { return entry->End() > fileSize; });
    if (past > 0)
        warnOnce(bundle, lfEntriesPastTheEnd,
                 Format("Bundle \"%s\" at 0x%x: %d of its entries lie past the end of the file",
                        {bundle.Spec->Tag, bundle.Offset, static_cast<long long>(past)}));
}

// ---- long-file-name bundles ------------------------------------------------

void TAnalyzer::listLongNameBundle(TBlock *block, TAnalyzeResult &result)
{
    // The helpers called below use file_ without checking it.
    if (!file_)
        return;
    const int64_t base = block->Offset;
    const int64_t fileSize = file_->FileSize();
    int64_t count = DWordAt(base + 8);

    // The entries start at the first zero value from 16 on: at 16 itself in
    // the plain layout, after a longer header in the encoded one.
    int64_t entries = base + 16;
    // Without a zero value the scan stops at the end of the file, where boundedEntryCount finds no
    // room and the list stays empty.
    while (entries < fileSize && DWordAt(entries) != 0)
        entries += 4;
    const bool encoded = entries != base + 16;
    // In the plain layout the names follow the directory: with the bundle at 0 and 3 entries they
    // start at 16 + 48 = 64. This uses the claimed count and so comes before the count is bounded.
    int64_t cursor = encoded ? int64_t(DWordAt(base + 16)) - kEncodedNameTableBias : base + 16 + 16 * count;

    count = boundedEntryCount(*block, count, entries, 16);
    result.Blocks.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        const int64_t entry = entries + 16 * i;
        std::string name = TextAt(cursor, 255);
        // Without a zero in the 255 bytes, find returns npos, the largest value, and min keeps the
        // whole text.
        name.resize(std::min(name.find('\0'), name.size()));
        // Names are packed one after another, so each must be measured even if its entry is
        // damaged: "a.lua" moves the cursor by 6, its ending zero included. This happens before
        // decoding, which could turn a character into a zero.
        cursor += static_cast<int64_t>(name.size()) + 1;
        if (encoded)
            for (char &c : name)
                c = static_cast<char>(c ^ kEncodedNameKey);
        // The type comes from everything after the first dot, dot included and in capitals:
        // "x.lua" is looked up as ".LUA". A name without a dot is btDotUnknown.
        size_t dot = name.find('.');
        uint8_t type = dot == std::string::npos ? uint8_t(btDotUnknown)
                                                : types_.FindSpec(ToUpperAscii(name.substr(dot)))->Index;
        // Offsets are taken from the start of the file, without adding base.
        TBlock *child = newChild(block, type, DWordAt(entry + 4), DWordAt(entry + 8), result);
        child->Name = std::move(name);
    }
    warnEntriesPastTheEnd(*block, result);
}

// ---- 8.3-file-name bundles -------------------------------------------------

void TAnalyzer::listShortNameBundle(TBlock *block, TAnalyzeResult &result)
{
    if (!file_)
        return;
    // The directory lies directly behind the block, outside its own size. Each 20-byte entry holds
    // 11 name bytes, then the offset at 12 and the size at 16, both big-endian.
    const int64_t directory = block->End();
    const int64_t count = boundedEntryCount(*block, DWordBEAt(int64_t(block->Offset) + 8), directory, 20);
    result.Blocks.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        const int64_t entry = directory + 20 * i;
        const std::string raw = TextAt(entry, 11);
        std::string name;
        for (int k = 0; k < 11; ++k) {
            // Eight bytes of name and three of extension, padded with zeros that are dropped:
            // "FOO", five zeros and "WAV" become "FOO.WAV". If the extension is empty, no dot is
            // added.
            if (k == 8 && raw[8] != '\0')
                name += '.';
            if (raw[static_cast<size_t>(k)] != '\0')
                name += raw[static_cast<size_t>(k)];
        }
        size_t dot = name.find('.');
        // Looks up the dot and at most three letters; a name without a dot is looked up whole.
        const TBlockSpec *spec = types_.FindSpec(ToUpperAscii(dot == std::string::npos ? name : name.substr(dot, 4)));
        TBlock *child = newChild(block, spec->Index, DWordBEAt(entry + 12), DWordBEAt(entry + 16), result);
        child->Name = std::move(name);
    }
    warnEntriesPastTheEnd(*block, result);
}

// ---- the earliest games' directory and room files --------------------------

bool TAnalyzer::listEarlyGameFile(TBlock *root, TAnalyzeResult &result)
{
    long number = EarlyFileNumber(file_->FileName());
    if (number < 0)
        return false;
    // Set before any listing, as both kinds of file are read through it. When nothing gets listed,
    // listWholeFile sets its own key again.
    file_->SetXorKey(kEarlyGameKey);
    if (number == 0)
        listEarlyDirectoryFile(root, result);
    else
        listEarlyRoomFile(root, static_cast<int>(number), result);
    return result.Count() > 0;
}

void TAnalyzer::listEarlyDirectoryFile(TBlock *root, TAnalyzeResult &result)
{
    TEarlyLayout layout = EarlyDirectoryLayout(*file_, &log_);
    if (layout == TEarlyLayout::None)
        return;
    const bool enhanced = layout == TEarlyLayout::Enhanced;
    // Paired by position with the tables from EarlyDirectoryTables, so the order here must be the
    // order of the tables there.
    static const uint8_t kFirst[kEarlyTableCount] = {btV1DOBJ, btV1DROO, btV1DCOS, btV1DSCR, btV1DSOU};
    static const uint8_t kEnhanced[kEarlyTableCount] = {btV2DOBJ, btV2DROO, btV2DCOS, btV2DSCR, btV2DSOU};
    std::vector<TEarlyDirectoryTable> tables = EarlyDirectoryTables(layout, *file_);
    for (size_t t = 0; t < tables.size(); ++t)
        newChild(root, enhanced ? kEnhanced[t] : kFirst[t], tables[t].Offset, tables[t].Size(), result);
}

void TAnalyzer::listEarlyRoomFile(TBlock *root, int roomNumber, TAnalyzeResult &result)
{
    std::unique_ptr<TSCUMMFile> directory = OpenEarlyDirectory(file_->FileName());
    if (!directory) {
        log_.Warning(Format("Directory file \"%s\" could either not be located or failed to open.",
                            {EarlyDirectoryPath(file_->FileName())}));
        return;
    }
    TEarlyLayout layout = EarlyDirectoryLayout(*directory, &log_);
    // Leaves the result empty, so listEarlyGameFile returns false and the room file is listed as a
    // single block.
    if (layout == TEarlyLayout::None || layout == TEarlyLayout::Enhanced)
        return;

    // Offsets of this room's costumes, scripts and sounds, by their type.
    std::map<int64_t, uint8_t> resourceTypes;
    const std::vector<TEarlyDirectoryTable> tables = EarlyDirectoryTables(layout, *directory);
    const std::pair<int, uint8_t> kTypes[] = {{etCostumes, btV1COST}, {etScripts, btV1SCRP}, {etSounds, btV1SOUN}};
    for (const auto &[table, type] : kTypes) {
        const TEarlyDirectoryTable &entries = tables[static_cast<size_t>(table)];
        for (int64_t i = 0; i < entries.Count; ++i)
            if (directory->ByteAt(entries.RoomAt(i)) == roomNumber)
                resourceTypes.emplace(directory->WordAt(entries.OffsetAt(i)), type);
    }
    // From here on only resourceTypes is needed, so the directory file is closed before the
    // listing.
    directory.reset();

    const int64_t fileSize = file_->FileSize();
    int64_t position = 0;
    uint8_t type = btV1ROOM;
    while (position < fileSize) {
        // Resources lie end to end, each starting with a word that holds its total size; the first
        // one, at 0, is the room.
        int64_t size = WordAt(position);
        // A size of 0 would keep the loop at the same position for ever.
        if (size == 0) {
            log_.Warning(Format("Resource at 0x%x has size 0; the rest of the file is not listed", {position}));
            break;
        }
        // The resource that reaches the end is cut there: at 900 in a file of 1000, a size of 150
        // becomes 100. Unless it is the room itself, it gets btV1Unknown5 without a look at the
        // directory.
        if (position + size >= fileSize) {
            size = fileSize - position;
            if (position > 0)
                type = btV1Unknown5;
        } else if (position > 0) {
            auto it = resourceTypes.find(position);
            type = it == resourceTypes.end() ? uint8_t(btV1Unknown) : it->second;
        }
        newChild(root, type, position, size, result);
        position += size;
    }
}

void TAnalyzer::listEarlyPseudoBlock(TBlock *block, TAnalyzeResult &result)
{
    // Other early pseudo-blocks have no parts, in agreement with HasChildren.
    if (block->Spec->Index == btV1ROOM)
        listFirstReleaseRoom(block, result);
}

void TAnalyzer::listFirstReleaseRoom(TBlock *room, TAnalyzeResult &result)
{
    const int64_t base = room->Offset;
    // The words in the room's header count from the start of the room, so base is added to each.
    const int64_t charData = base + WordAt(base + 10);
    const int64_t image = base + WordAt(base + 12);
    const int64_t colours = base + WordAt(base + 14);
    const int64_t zPlanes = base + WordAt(base + 16);
    const int64_t zPlaneChars = base + WordAt(base + 18);
    const int objects = ByteAt(base + 20);
    const int extraA = ByteAt(base + 22);
    const int extraB = ByteAt(base + 23);
    // Kept relative to the room, because 0 means that there is no such script.
    const int64_t exitScript = WordAt(base + 24);
    const int64_t entryScript = WordAt(base + 26);

    // A multimap, since objects may share a position and each still gets its own block.
    std::multimap<int64_t, uint8_t> objectParts;  // sorted by position
    for (int i = 0; i < objects; ++i) {
        // Two tables of words follow each other from 28: with 3 objects the images are at 28, 30
        // and 32 and the code at 34, 36 and 38.
        objectParts.emplace(base + WordAt(base + 28 + 2 * i), btV1OBIM);
        objectParts.emplace(base + WordAt(base + 28 + 2 * objects + 2 * i), btV1OBCD);
    }

    // Starts behind the room's size word. With 3 objects and no extra bytes it covers 2 to 40, the
    // end of the object tables.
    TBlock *header = newChild(room, btV1RMHD, base + 2, 26 + 4 * objects + extraA + extraB, result);
    const int64_t boxes = header->End();
    const int boxCount = ByteAt(boxes);
    // A count byte and 8 bytes for each box, then a matrix of n * n + n bytes: 4 boxes take 33 and
    // 20.
    TBlock *boxd = newChild(room, btV1BOXD, boxes, 8 * boxCount + 1, result);
    TBlock *boxm = newChild(room, btV1BOXM, boxd->End(), boxCount * boxCount + boxCount, result);
    if (boxm->End() != charData)
        log_.Warning(Format("Space between BOXM and CharData (0x%.4x - 0x%.4x)", {boxm->End(), charData}));

    // Each of these parts runs to the next offset from the header. If the offsets are out of order
    // a size turns negative, and boundToRoom corrects it at the end.
    newChild(room, btV1RMIMChars, charData, image - charData, result);
    newChild(room, btV1RMIM, image, colours - image, result);
    newChild(room, btV1CLUT, colours, zPlanes - colours, result);
    newChild(room, btV1ZPLN, zPlanes, zPlaneChars - zPlanes, result);
    // Its end is not stored, so it stays open with size 0 until the next placed part closes it.
    TBlock *open = newChild(room, btV1ZPLNChars, zPlaneChars, 0, result);

    // An open block ends where the next placed block begins.
    auto closeOpenAt = [&](int64_t position) {
        if (open)
            open->Size = clampToInt32(position - open->Offset);
        open = nullptr;
    };
    for (const auto &[position, type] : objectParts) {
        // Object images store no size either and are left open in turn; object code starts with
        // its own size and leaves nothing open.
        closeOpenAt(position);
        if (type == btV1OBIM)
            open = newChild(room, btV1OBIM, position, 0, result);
        else
            newChild(room, btV1OBCD, position, WordAt(position), result);
    }
    // Each script runs to the next of the two, or to the room's end; the
    // file may store the entry script first.
    auto scriptEnd = [&](int64_t script, int64_t other) {
        // With the exit script at 500 and the entry script at 300, the entry script ends at 500
        // and the exit script at the room's end.
        return other != 0 && other > script ? base + other : room->End();
    };
    if (exitScript != 0) {
        closeOpenAt(base + exitScript);
        newChild(room, btV1EXCD, base + exitScript, scriptEnd(exitScript, entryScript) - (base + exitScript), result);
    }
    if (entryScript != 0) {
        closeOpenAt(base + entryScript);
        newChild(room, btV1ENCD, base + entryScript, scriptEnd(entryScript, exitScript) - (base + entryScript),
                 result);
    }
    // Without scripts, an image or the z-plane characters may still be open; they run to the
    // room's end.
    closeOpenAt(room->End());
    // Must come last, once every open part has its size.
    boundToRoom(*room, result);
}

void TAnalyzer::boundToRoom(const TBlock &room, TAnalyzeResult &parts)
{
    // The positions come from the room's header: a part never has a negative
    // size nor reaches past the room.
    int bounded = 0;
    for (const auto &part : parts.Blocks) {
        const int64_t roomLeft = std::max<int64_t>(room.End() - part->Offset, 0);
        // In a room that ends at 1000, a part at 900 with size 300 is cut to 100, and one that
        // starts at or past 1000 gets 0. Offsets are left alone.
        const int64_t size = std::clamp<int64_t>(part->Size, 0, roomLeft);
        if (size == part->Size)
            continue;
        ++bounded;
        part->Size = clampToInt32(size);
    }
    // One warning covers all the parts, so a damaged header does not fill the log.
    if (bounded > 0)
        warnOnce(room, lfOutsideRoom,
                 Format("Room at 0x%x: %d of its parts lie outside it or have a negative size; they were cut to the room",
                        {room.Offset, bounded}));
}
