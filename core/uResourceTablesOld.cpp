// The tables of versions 3 and 4: the directories of "00.LFL" (version 3,
// beside the room files "NN.LFL") or "000.LFL" (version 4, beside the
// "DISKnn.LEC" files), the file offset table of a LEC file, and the numbers
// that room files and character set files are named with.
#include "uResourceTables.h"

#include "uAnalyzer.h"
#include "uBlockTypeIndex.h"
#include "uEarlyDirectory.h"
#include "uFileKinds.h"
#include "uFormat.h"

#include <memory>
#include <set>

namespace {

constexpr int64_t kOldHeader = 6;  // a 32-bit size, then a two-character tag

struct TOldDirectoryKind {
    const char *Tag;
    TResourceKind Kind;
    const char *Word;
    uint8_t Type;
};

const TOldDirectoryKind kOldDirectories[] = {
    {"0S", TResourceKind::Script, "script", btOldSC},
    {"0N", TResourceKind::Sound, "sound", btOldSO},
    {"0C", TResourceKind::Costume, "costume", btOldCO},
};

const std::set<std::string> kOldIndexTags = {"RN", "0R", "0S", "0N", "0C", "0O"};

struct TOldIndex {
    bool Found = false;
    std::map<int32_t, TRoomName> RoomNames;
    int64_t RoomNamesBlock = -1;
    std::vector<TDirectory> Directories;
};

// The XOR key under which the file starts with a directory block: none in
// version 4, FFh in version 3.
bool selectOldIndexKey(TSCUMMFile &index)
{
    for (uint8_t key : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x69)}) {
        index.SetXorKey(key);
        const int64_t size = index.DWordAt(0);
        if (kOldIndexTags.count(index.TextAt(4, 2)) && size >= kOldHeader && size <= index.FileSize())
            return true;
    }
    return false;
}

// A directory: a 16-bit count, then per entry a room byte and a 32-bit offset.
std::vector<TDirectoryEntry> readOldEntries(TResourceTables &tables, const TSCUMMFile &index, const std::string &tag,
                                            int64_t data, int64_t dataSize)
{
    const int64_t count = index.WordAt(data);
    if (2 + 5 * count != dataSize) {
        tables.Problems.push_back(Format("the directory file \"%s\": its %s block holds %d bytes, which fit no number "
                                         "of entries",
                                         {FileNameOf(index.FileName()), tag, static_cast<long long>(dataSize)}));
        return {};
    }
    std::vector<TDirectoryEntry> entries(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        entries[size_t(i)] = {index.ByteAt(data + 2 + 5 * i), index.DWordAt(data + 3 + 5 * i)};
    return entries;
}

TOldIndex readOldIndex(TResourceTables &tables, const std::string &fileName, const std::string &indexName)
{
    TOldIndex result;
    const std::string path = FindFileBeside(fileName, indexName);
    std::unique_ptr<TSCUMMFile> index;
    try {
        if (!path.empty())
            index = std::make_unique<TSCUMMFile>(path);
    } catch (const std::exception &) {
    }
    if (!index || !selectOldIndexKey(*index)) {
        tables.MissingIndex = Format("No directory file \"%s\" beside \"%s\" that can be read: its rooms are numbered "
                                     "by the file itself, its objects and local scripts by their own blocks; its "
                                     "scripts, costumes and sounds are not identified",
                                     {indexName, FileNameOf(fileName)});
        return result;
    }
    result.Found = true;
    tables.IndexFile = path;
    const int64_t fileSize = index->FileSize();
    for (int64_t position = 0; position + kOldHeader <= fileSize;) {
        const int64_t size = index->DWordAt(position);
        const std::string tag = index->TextAt(position + 4, 2);
        if (size < kOldHeader || position + size > fileSize) {
            tables.Problems.push_back(Format("the directory file \"%s\": its block at 0x%x has a size (%d) that does "
                                             "not fit the file",
                                             {FileNameOf(path), position, static_cast<long long>(size)}));
            break;
        }
        const int64_t data = position + kOldHeader, dataSize = size - kOldHeader;
        if (tag == "RN") {
            result.RoomNames = ReadRoomNames(*index, data, dataSize);
            result.RoomNamesBlock = position;
        }
        for (const TOldDirectoryKind &kind : kOldDirectories)
            if (tag == kind.Tag)
                result.Directories.push_back(
                    {kind.Kind, kind.Word, {kind.Type}, readOldEntries(tables, *index, tag, data, dataSize)});
        position += size;
    }
    return result;
}

TRoomName nameOf(const TOldIndex &index, int32_t room)
{
    auto name = index.RoomNames.find(room);
    return name == index.RoomNames.end() ? TRoomName() : name->second;
}

// Version 4: the rooms of a LEC file, from its file offset table and the
// room numbers its "LF" blocks carry. Returns room -> its "RO" block, the
// place the directories' offsets count from.
std::map<int32_t, int64_t> readLecRooms(TResourceTables &tables, TAnalyzer &analyzer, const TOldIndex &index,
                                        TBlock &lec)
{
    const TRoomContainers list = ListRoomContainers(analyzer, lec, btOldFO, btOldLF);
    std::map<int32_t, int64_t> bases;
    auto add = [&](int32_t number, const TBlock &lf) {
        TResourceTables::TRoom room;
        room.ContainerOffset = lf.Offset;
        room.ContainerType = btOldLF;
        room.Start = lf.Offset;
        room.End = lf.End();
        // "LF", its size, the room number, then the room.
        const int64_t at = int64_t(lf.Offset) + 8;
        if (analyzer.TextAt(at + 4, 2) == "RO") {
            room.Offset = int32_t(at);
            room.Type = btOldRO;
        }
        const TRoomName name = nameOf(index, number);
        room.Name = name.Name;
        room.NamePosition = name.Position;
        tables.AddRoom(number, room);
        bases.emplace(number, at);
    };
    int wrong = 0;
    std::set<int64_t> listed;
    if (list.Offsets) {
        // The file offset table points at each room's "LF".
        for (const auto &[number, offset] : ReadRoomOffsets(tables, analyzer, *list.Offsets, kOldHeader)) {
            auto lf = list.Rooms.find(offset);
            if (lf == list.Rooms.end()) {
                ++wrong;
                continue;
            }
            add(number, *lf->second);
            listed.insert(offset);
        }
    } else {
        tables.Problems.push_back("it has no file offset table (FO); its rooms are numbered by their own blocks");
    }
    if (wrong > 0)
        tables.Problems.push_back(Format("%d entries of its file offset table point at no room", {wrong}));
    for (const auto &[offset, lf] : list.Rooms)
        if (!listed.count(offset))
            add(analyzer.WordAt(int64_t(offset) + kOldHeader), *lf);
    return bases;
}

// The character set files: "901.LFL" to "904.LFL" in version 4 are sets 1
// to 4, "99.LFL" to "97.LFL" in version 3 are sets 0 to 2.
int32_t charsetNumber(long fileNumber)
{
    if (fileNumber >= 900 && fileNumber <= 904)
        return int32_t(fileNumber - 900);
    if (fileNumber >= 97 && fileNumber <= 99)
        return int32_t(99 - fileNumber);
    return -1;
}

} // namespace

void ReadOldChunkedTables(TResourceTables &tables, TAnalyzer &analyzer, TSCUMMFile &file, const TAnalyzeResult &top)
{
    const std::string &fileName = file.FileName();
    const TBlock &first = *top[0];
    const long number = EarlyFileNumber(fileName);
    const bool lec = first.Spec->Index == btOldLE;
    if (!lec && first.Spec->Index != btOldRO && charsetNumber(number) < 0)
        return;  // no file of these games
    tables.Family = TResourceFamily::OldChunked;
    tables.Version = lec || number >= 900 ? 4 : 3;
    const TOldIndex index = readOldIndex(tables, fileName, tables.Version == 4 ? "000.LFL" : "00.LFL");
    tables.RoomNamesBlock = index.RoomNamesBlock;

    std::map<int32_t, int64_t> bases;
    if (lec) {
        bases = readLecRooms(tables, analyzer, index, *top[0]);
    } else if (first.Spec->Index == btOldRO) {
        // Version 3 keeps each room in a file of its own, at its start.
        tables.AddRoom(int32_t(number), TResourceTables::TRoom::WholeFile(first, file.FileSize(), nameOf(index, number)));
        bases.emplace(int32_t(number), 0);
    } else if (index.Found && charsetNumber(number) >= 0) {
        tables.Place({{TResourceKind::Charset, charsetNumber(number)}, first.Offset, first.Spec->Index});
    }
    auto typeAt = [&](int64_t offset) { return analyzer.FindSpec(analyzer.TextAt(offset + 4, 2))->Index; };
    for (const TDirectory &directory : index.Directories)
        PlaceDirectory(tables, directory, bases, typeAt, [](int32_t) { return false; });
}
