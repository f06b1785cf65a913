// The tables of versions 5 to 8: the index file beside the resource file
// (room names, directories of rooms, scripts, sounds, costumes and character
// sets, the object table of version 8) and the resource file's room offset
// table.
#include "uResourceTables.h"

#include "uAnalyzer.h"
#include "uBlockTypeIndex.h"
#include "uFileKinds.h"
#include "uFormat.h"
#include "uGameVersionGuess.h"

#include <memory>
#include <set>

namespace {

constexpr int64_t kChunkHeader = 8;
constexpr int kVersion8ObjectNameLength = 40;

struct TDirectoryKind {
    const char *Tag;
    TResourceKind Kind;
    const char *Word;
    std::vector<uint8_t> Types;
};

const TDirectoryKind kDirectories[] = {
    {"DSCR", TResourceKind::Script, "script", {btSCRP}},
    {"DSOU", TResourceKind::Sound, "sound", {btSOUN, btSOU}},
    {"DCOS", TResourceKind::Costume, "costume", {btCOST, btAKOS}},
    {"DCHR", TResourceKind::Charset, "character set", {btCHAR}},
};

const std::set<std::string> kIndexTags = {"RNAM", "MAXS", "DROO", "DRSC", "DSCR", "DSOU", "DCOS",
                                          "DCHR", "DOBJ", "AARY", "ANAM"};

// What the index file says.
struct TIndexContents {
    std::map<int32_t, TRoomName> RoomNames;
    int64_t RoomNamesBlock = -1;
    std::map<int32_t, int32_t> RoomDisks;  // room -> the disk (resource file) that holds it
    std::vector<TDirectory> Directories;
    std::map<std::string, int32_t> ObjectNumbersByName;  // version 8
    bool WideCounts = false;  // counts of 32 bits: version 8
    bool AudioNames = false;  // "ANAM": version 7
};

class TIndexReader {
public:
    TIndexReader(TSCUMMFile &index, TResourceTables &tables) : index_(index), tables_(tables) {}

    // The XOR key that makes the first block an index block.
    bool SelectKey()
    {
        for (uint8_t key : {uint8_t(0x00), uint8_t(0x69), uint8_t(0xFF)}) {
            index_.SetXorKey(key);
            if (kIndexTags.count(index_.TextAt(0, 4)))
                return true;
        }
        return false;
    }

    TIndexContents Read()
    {
        const int64_t size = index_.FileSize();
        for (int64_t position = 0; position + kChunkHeader <= size;) {
            const std::string tag = index_.TextAt(position, 4);
            const int64_t chunkSize = index_.DWordBEAt(position + 4);
            if (chunkSize < kChunkHeader || position + chunkSize > size) {
                problem(Format("its block \"%s\" at 0x%x has a size (%d) that does not fit the file",
                               {TAnalyzer::IsTagText(tag) ? tag : "????", position, static_cast<long long>(chunkSize)}));
                break;
            }
            read(tag, position + kChunkHeader, chunkSize - kChunkHeader);
            position += chunkSize;
        }
        return std::move(contents_);
    }

private:
    void problem(const std::string &text)
    {
        tables_.Problems.push_back(Format("the index file \"%s\": %s", {FileNameOf(index_.FileName()), text}));
    }

    void read(const std::string &tag, int64_t data, int64_t dataSize)
    {
        if (tag == "RNAM") {
            contents_.RoomNames = ReadRoomNames(index_, data, dataSize);
            contents_.RoomNamesBlock = data - kChunkHeader;
        } else if (tag == "DROO") {
            const std::vector<TDirectoryEntry> rooms = readEntries(tag, data, dataSize);
            for (size_t room = 0; room < rooms.size(); ++room)
                contents_.RoomDisks[int32_t(room)] = rooms[room].Room;
        } else if (tag == "DOBJ") {
            readObjectNames(data, dataSize);
        } else if (tag == "ANAM") {
            contents_.AudioNames = true;
        } else {
            for (const TDirectoryKind &kind : kDirectories)
                if (tag == kind.Tag)
                    contents_.Directories.push_back({kind.Kind, kind.Word, kind.Types, readEntries(tag, data, dataSize)});
        }
    }

    // A directory: a count, the count's room bytes, then the count's 32-bit
    // offsets. The count has 16 bits, 32 in version 8; the block's size
    // tells which.
    std::vector<TDirectoryEntry> readEntries(const std::string &tag, int64_t data, int64_t dataSize)
    {
        const int64_t narrow = index_.WordAt(data), wide = index_.DWordAt(data);
        int64_t count = -1, first = 0;
        if (2 + 5 * narrow == dataSize) {
            count = narrow;
            first = data + 2;
        } else if (4 + 5 * wide == dataSize) {
            count = wide;
            first = data + 4;
            contents_.WideCounts = true;
        }
        if (count < 0) {
            problem(Format("its %s block holds %d bytes, which fit no number of entries",
                           {tag, static_cast<long long>(dataSize)}));
            return {};
        }
        std::vector<TDirectoryEntry> entries(static_cast<size_t>(count));
        for (int64_t i = 0; i < count; ++i)
            entries[size_t(i)] = {index_.ByteAt(first + i), index_.DWordAt(first + count + 4 * i)};
        return entries;
    }

    void readObjectNames(int64_t data, int64_t dataSize)
    {
        // Only version 8 names its objects here: a 32-bit count, then per
        // object a 40-byte name, its state, its room and its classes.
        const int64_t count = index_.DWordAt(data);
        const int64_t entrySize = kVersion8ObjectNameLength + 1 + 1 + 4;
        if (4 + entrySize * count != dataSize)
            return;
        for (int64_t i = 0; i < count; ++i) {
            std::string name = ReadZeroEndedText(index_, data + 4 + i * entrySize, kVersion8ObjectNameLength);
            if (!name.empty())
                contents_.ObjectNumbersByName.emplace(name, int32_t(i));
        }
    }

    TSCUMMFile &index_;
    TResourceTables &tables_;
    TIndexContents contents_;
};

// The disk a resource file is: "X.la2" is disk 2, "X.001" disk 1.
int32_t diskOf(const std::string &fileName)
{
    const std::string ext = ExtensionOf(fileName);
    return !ext.empty() && ext.back() >= '1' && ext.back() <= '9' ? ext.back() - '0' : 1;
}

// The index file's name beside a resource file, for a message saying it is missing.
std::string expectedIndexName(const std::string &fileName)
{
    const std::string ext = ExtensionOf(fileName);
    if (ext.size() == 4 && ext.back() >= '1' && ext.back() <= '9')
        return BaseNameWithoutExtension(fileName) + ext.substr(0, 3) + "0";
    return BaseNameWithoutExtension(fileName) + ".000";
}

TIndexContents readIndexFile(TResourceTables &tables, const std::string &fileName)
{
    const std::string path = IndexFileBeside(fileName);
    if (path.empty()) {
        tables.MissingIndex = Format("No index file \"%s\" beside \"%s\": its rooms are numbered by its room offset "
                                     "table, its objects and local scripts by their own blocks; its scripts, costumes, "
                                     "sounds and character sets are not identified",
                                     {expectedIndexName(fileName), FileNameOf(fileName)});
        return {};
    }
    std::unique_ptr<TSCUMMFile> index;
    try {
        index = std::make_unique<TSCUMMFile>(path);
    } catch (const std::exception &e) {
        tables.MissingIndex = Format("The index file \"%s\" cannot be read (%s): the scripts, costumes, sounds and "
                                     "character sets of \"%s\" are not identified",
                                     {FileNameOf(path), e.what(), FileNameOf(fileName)});
        return {};
    }
    tables.IndexFile = path;
    TIndexReader reader(*index, tables);
    if (!reader.SelectKey()) {
        tables.Problems.push_back(Format("the index file \"%s\" holds no index blocks", {FileNameOf(path)}));
        return {};
    }
    return reader.Read();
}

uint8_t versionOf(TAnalyzer &analyzer, TSCUMMFile &file, const TIndexContents &index)
{
    if (file.GameVersion())
        return file.GameVersion();
    if (const uint8_t byName = GetGameVersion(file.FileName()))
        return byName;
    if (const uint8_t guessed = InferGameVersion(analyzer, file.FileName()).Version)
        return guessed;
    return index.WideCounts ? 8 : index.AudioNames ? 7 : 0;
}

// Where each room lies: from the room offset table, checked against the
// rooms the resource file holds. Returns room -> the place that the
// directories' offsets count from: the room in versions 5 to 7, the block
// around it in version 8 (the table points at either).
std::map<int32_t, int64_t> readRooms(TResourceTables &tables, TAnalyzer &analyzer, const TIndexContents &index,
                                     TBlock &resourceFile)
{
    std::map<int32_t, int64_t> bases;
    const TRoomContainers list = ListRoomContainers(analyzer, resourceFile, btLOFF, btLFLF);
    if (!list.Offsets) {
        tables.Problems.push_back("it has no room offset table (LOFF), so its rooms are not numbered");
        return bases;
    }
    const std::vector<TRoomOffset> entries = ReadRoomOffsets(tables, analyzer, *list.Offsets, 8);
    int wrong = 0;
    for (const auto &[number, offset] : entries) {
        // Versions 5 to 7 point at the room, version 8 at the block around it.
        const std::string tag = analyzer.TextAt(offset, 4);
        auto container = list.Rooms.find(tag == "ROOM" ? offset - 8 : offset);
        if (container == list.Rooms.end() || (tag != "ROOM" && tag != "LFLF")) {
            ++wrong;
            continue;
        }
        const TBlock &lflf = *container->second;
        TResourceTables::TRoom room;
        room.ContainerOffset = lflf.Offset;
        room.ContainerType = btLFLF;
        room.Start = lflf.Offset;
        room.End = lflf.End();
        if (analyzer.TextAt(int64_t(lflf.Offset) + 8, 4) == "ROOM") {
            room.Offset = lflf.Offset + 8;
            room.Type = btROOM;
        }
        if (auto name = index.RoomNames.find(number); name != index.RoomNames.end()) {
            room.Name = name->second.Name;
            room.NamePosition = name->second.Position;
        }
        tables.AddRoom(number, room);
        bases.emplace(number, offset);
    }
    if (wrong > 0)
        tables.Problems.push_back(Format("%d of the %d entries of its room offset table point at no room",
                                         {wrong, static_cast<long long>(entries.size())}));
    return bases;
}

} // namespace

void ReadChunkedTables(TResourceTables &tables, TAnalyzer &analyzer, TSCUMMFile &file, const TAnalyzeResult &top)
{
    tables.Family = TResourceFamily::Chunked;
    const TIndexContents index = readIndexFile(tables, file.FileName());
    tables.Version = versionOf(analyzer, file, index);
    tables.ObjectNumbersByName = index.ObjectNumbersByName;
    tables.RoomNamesBlock = index.RoomNamesBlock;
    const std::map<int32_t, int64_t> bases = readRooms(tables, analyzer, index, *top[0]);
    const int32_t disk = diskOf(file.FileName());
    auto typeAt = [&](int64_t offset) { return analyzer.FindSpec(analyzer.TextAt(offset, 4))->Index; };
    // A room the index gives to this disk should be in this file.
    auto belongsHere = [&](int32_t room) {
        auto held = index.RoomDisks.find(room);
        return held != index.RoomDisks.end() && held->second == disk;
    };
    for (const TDirectory &directory : index.Directories)
        PlaceDirectory(tables, directory, bases, typeAt, belongsHere);
}
