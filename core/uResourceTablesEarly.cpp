// The tables of versions 1 and 2: the costume, script and sound tables of
// "00.LFL" beside a room file "NN.LFL", and the object tables of the room's
// header.
#include "uResourceTables.h"

#include "uBlockTypeIndex.h"
#include "uEarlyDirectory.h"
#include "uFileKinds.h"
#include "uFormat.h"
#include "uSCUMMFile.h"

#include <memory>

namespace {

struct TEarlyDirectoryKind {
    TEarlyTable Table;
    TResourceKind Kind;
    const char *Word;
    uint8_t Type;
};

const TEarlyDirectoryKind kEarlyDirectories[] = {
    {etCostumes, TResourceKind::Costume, "costume", btV1COST},
    {etScripts, TResourceKind::Script, "script", btV1SCRP},
    {etSounds, TResourceKind::Sound, "sound", btV1SOUN},
};

constexpr uint16_t kNoOffset = 0xFFFF;

// The room header's two tables of object positions: images, then code.
void readObjectTables(TResourceTables &tables, const TSCUMMFile &file, const TBlock &room)
{
    const int64_t base = room.Offset;
    const int objects = file.ByteAt(base + 20);
    for (int i = 0; i < objects; ++i)
        tables.EarlyCodeOfImage.emplace(int32_t(base + file.WordAt(base + 28 + 2 * i)),
                                        int32_t(base + file.WordAt(base + 28 + 2 * objects + 2 * i)));
}

} // namespace

void ReadEarlyTables(TResourceTables &tables, TSCUMMFile &file, const TAnalyzeResult &top)
{
    const std::string &fileName = file.FileName();
    const int32_t number = int32_t(EarlyFileNumber(fileName));
    const TBlock &first = *top[0];
    const bool cut = first.Spec->Index == btV1ROOM;  // the first-release rooms are cut into blocks
    std::unique_ptr<TSCUMMFile> directory = OpenEarlyDirectory(fileName);
    const TEarlyLayout layout = directory ? EarlyDirectoryLayout(*directory, nullptr) : TEarlyLayout::None;
    if (layout == TEarlyLayout::None && !cut)
        return;  // perhaps a file of versions 3 and 4

    tables.Family = TResourceFamily::Early;
    tables.Version = layout == TEarlyLayout::Enhanced ? 2 : 1;
    // The room is the file, at its start.
    tables.AddRoom(number, TResourceTables::TRoom::WholeFile(first, file.FileSize(), {}));
    if (cut)
        readObjectTables(tables, file, first);
    if (layout == TEarlyLayout::None) {
        tables.MissingIndex = Format("No directory file \"00.LFL\" beside \"%s\" that can be read: its objects are "
                                     "numbered by their own blocks; its scripts, costumes and sounds are not identified",
                                     {FileNameOf(fileName)});
        return;
    }
    tables.IndexFile = directory->FileName();
    if (!cut)
        return;  // the enhanced rooms are one block: nothing in them to place

    std::map<int64_t, uint8_t> typeAtOffset;
    for (const auto &block : top.Blocks)
        typeAtOffset.emplace(block->Offset, block->Spec->Index);
    const std::vector<TEarlyDirectoryTable> entries = EarlyDirectoryTables(layout, *directory);
    for (const TEarlyDirectoryKind &kind : kEarlyDirectories) {
        const TEarlyDirectoryTable &table = entries[size_t(kind.Table)];
        // The last resource of a room file reaches its end and is listed
        // without a type of its own.
        TDirectory placed{kind.Kind, kind.Word, {kind.Type, btV1Unknown5, btV1Unknown}, {}};
        for (int64_t i = 0; i < table.Count; ++i) {
            const uint16_t offset = directory->WordAt(table.OffsetAt(i));
            placed.Entries.push_back({offset == kNoOffset ? 0 : int32_t(directory->ByteAt(table.RoomAt(i))), offset});
        }
        PlaceDirectory(
            tables, placed, {{number, 0}},
            [&](int64_t offset) {
                auto type = typeAtOffset.find(offset);
                return type == typeAtOffset.end() ? uint8_t(0) : type->second;
            },
            [](int32_t) { return false; });
    }
}
