// What the readers of every generation's tables share.
#include "uResourceTables.h"

#include "uAnalyzer.h"
#include "uFormat.h"
#include "uSCUMMFile.h"

#include <algorithm>
#include <iterator>

// Builds and queries the lookup tables that link resource numbers, block offsets and rooms. The
// readers of each generation first gather room offsets and names, then enter rooms through
// AddRoom, and finally pass each directory to PlaceDirectory. That order matters, because a
// directory entry is accepted only inside a room already entered. Misfits are counted and reported
// in Problems while the remaining entries are still read.
TResourceTables::TRoom TResourceTables::TRoom::WholeFile(const TBlock &roomBlock, int64_t fileSize, TRoomName name)
{
    TRoom room;
    room.Offset = roomBlock.Offset;
    room.Type = roomBlock.Spec->Index;
    // Start stays 0 and ContainerOffset stays -1, so the room spans the file and AddRoom enters no
    // container for it.
    room.End = fileSize;
    room.Name = std::move(name.Name);
    room.NamePosition = name.Position;
    return room;
}

void TResourceTables::Place(const TResourcePlace &place)
{
    // emplace keeps an existing entry, so the first number placed on a block stays its identity.
    // If scripts 4 and 9 share an offset and type, Tabled keeps 4, while ByNumber gets both.
    Tabled.emplace(std::make_pair(place.Offset, place.Type), place.Id);
    ByNumber.emplace(std::make_pair(place.Id.Kind, place.Id.Number), place);
}

void TResourceTables::AddRoom(int32_t number, const TRoom &room)
{
    // A repeated number must leave before the spans are touched, or its part could be inserted
    // twice and count as an overlap.
    if (Rooms.count(number))
        return;
    Rooms[number] = room;
    if (room.Start < room.End) {
        const auto next = std::upper_bound(roomSpans_.begin(), roomSpans_.end(), room.Start,
                                           [](int64_t start, const TRoomSpan &span) { return start < span.Start; });
        // Checking both neighbours is enough while the sorted spans are disjoint. Ends are
        // exclusive: 0-100 and 100-200 only touch, but adding 150-250 sets the flag, which then
        // stays set.
        if ((next != roomSpans_.end() && next->Start < room.End) ||
            (next != roomSpans_.begin() && std::prev(next)->End > room.Start))
            roomSpansOverlap_ = true;
        roomSpans_.insert(next, TRoomSpan{room.Start, room.End, number});
    }
    const TResourceId id{TResourceKind::Room, number, number, room.Name};
    // "room:N" finds the room block, or its container when the room block is missing.
    if (room.Offset >= 0)
        Place({id, room.Offset, room.Type});
    if (room.ContainerOffset >= 0 && room.Offset < 0)
        Place({id, room.ContainerOffset, room.ContainerType});
    else if (room.ContainerOffset >= 0)
        Tabled.emplace(std::make_pair(room.ContainerOffset, room.ContainerType), id);
}

int32_t TResourceTables::RoomAt(int64_t offset) const
{
    if (!roomSpansOverlap_) {
        // The only candidate is the last span starting at or before the offset. With spans 0-100
        // and 120-200, offset 110 finds the first, which ends too early, so the result is -1.
        auto after = std::upper_bound(roomSpans_.begin(), roomSpans_.end(), offset,
                                      [](int64_t at, const TRoomSpan &span) { return at < span.Start; });
        if (after == roomSpans_.begin() || std::prev(after)->End <= offset)
            return -1;
        return std::prev(after)->Number;
    }
    // The map runs by ascending number, so the lowest room wins where parts overlap.
    for (const auto &[number, room] : Rooms)
        if (room.Start <= offset && offset < room.End)
            return number;
    return -1;
}

void PlaceDirectory(TResourceTables &tables, const TDirectory &directory, const std::map<int32_t, int64_t> &bases,
                    const std::function<uint8_t(int64_t)> &typeAt, const std::function<bool(int32_t)> &roomBelongsHere)
{
    int wrong = 0, missing = 0;
    for (size_t i = 0; i < directory.Entries.size(); ++i) {
        const TDirectoryEntry &entry = directory.Entries[i];
        if (entry.Room == 0)
            continue;
        auto base = bases.find(entry.Room);
        if (base == bases.end()) {
            if (roomBelongsHere(entry.Room))
                ++missing;
            continue;
        }
        const int64_t offset = base->second + entry.Offset;
        auto room = tables.Rooms.find(entry.Room);
        const bool inRoom = room != tables.Rooms.end() && offset >= room->second.Start && offset < room->second.End;
        // Type 0 stands for no match, so directory.Types must not contain 0. Outside the room
        // typeAt is not called at all.
        const uint8_t type = inRoom ? typeAt(offset) : uint8_t(0);
        if (std::find(directory.Types.begin(), directory.Types.end(), type) == directory.Types.end()) {
            ++wrong;
            continue;
        }
        // The slot index is the resource number; going upwards lets the lower number claim a
        // shared block first.
        tables.Place({{directory.Kind, int32_t(i), entry.Room}, int32_t(offset), type});
    }
    if (wrong > 0)
        tables.Problems.push_back(
            Format("%d of the index's %s entries point at no %s", {wrong, directory.Word, directory.Word}));
    if (missing > 0)
        tables.Problems.push_back(
            Format("%d of the index's %s entries lie in rooms that the file lacks", {missing, directory.Word}));
}

TRoomContainers ListRoomContainers(TAnalyzer &analyzer, TBlock &main, uint8_t offsetsType, uint8_t containerType)
{
    TRoomContainers list;
    analyzer.Analyze(&main, list.Children);
    for (const auto &block : list.Children.Blocks) {
        if (block->Spec->Index == offsetsType && !list.Offsets)
            list.Offsets = block.get();
        else if (block->Spec->Index == containerType)
            list.Rooms[block->Offset] = block.get();
    }
    return list;
}

std::vector<TRoomOffset> ReadRoomOffsets(TResourceTables &tables, const TAnalyzer &analyzer, const TBlock &table,
                                         int64_t headerSize)
{
    const int64_t stored = analyzer.ByteAt(int64_t(table.Offset) + headerSize);
    // Only whole entries count. With an 8-byte header, a 21-byte block has 12 bytes after the
    // count byte, so a stored 3 is cut to 2. A block shorter than its header gives 0.
    const int64_t count = std::min<int64_t>(stored, std::max<int64_t>(table.Size - headerSize - 1, 0) / 5);
    if (count < stored)
        tables.Problems.push_back(Format("its room offset table lists %d rooms but holds %d", {stored, count}));
    std::vector<TRoomOffset> entries;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t entry = int64_t(table.Offset) + headerSize + 1 + 5 * i;
        entries.push_back({analyzer.ByteAt(entry), analyzer.DWordAt(entry + 1)});
    }
    return entries;
}

std::map<int32_t, TRoomName> ReadRoomNames(const TSCUMMFile &file, int64_t data, int64_t dataSize)
{
    constexpr int kNameLength = 9;
    std::map<int32_t, TRoomName> names;
    // Records take ten bytes, and an incomplete last one is ignored: 25 bytes hold two.
    for (int64_t position = data; position + 1 + kNameLength <= data + dataSize; position += 1 + kNameLength) {
        const int32_t room = file.ByteAt(position);
        if (room == 0)
            break;
        std::string name = file.TextAt(position + 1, kNameLength);
        for (char &c : name)
            c = char(c ^ 0xFF);
        // Without a zero byte find returns npos, and the minimum keeps all nine characters.
        name.resize(std::min(name.find('\0'), name.size()));
        // Unlike in AddRoom, a later record for the same room replaces the earlier one.
        names[room] = {name, position + 1};
    }
    return names;
}
