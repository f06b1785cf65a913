#pragma once
// Inside the identification (uResourceIndex.h): what the game's tables say
// about one file, read once by the reader of the file's generation, and the
// reads of the numbers that blocks carry themselves.
#include "uResourceIndex.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class TAnalyzer;
class TSCUMMFile;

// How the file's blocks are cut, which decides where numbers are read.
enum class TResourceFamily {
    None,         // no resource file of a game: a bundle, a video, an index file
    Chunked,      // four-character tags: versions 5 to 8, and blocks saved from them
    OldChunked,   // two-character tags: versions 3 and 4
    Early,        // the pseudo-blocks of the earliest games' room files
};

// A room's name in the index, and where its first byte lies there.
struct TRoomName {
    std::string Name;
    int64_t Position = -1;
};

struct TResourceTables {
    TResourceFamily Family = TResourceFamily::None;
    uint8_t Version = 0;
    std::string IndexFile;  // the index or directory file read, empty when none
    int64_t RoomNamesBlock = -1;  // where the index file holds the room names

    struct TRoom {
        // A room whose blocks are the whole file, its room block at the start.
        static TRoom WholeFile(const TBlock &roomBlock, int64_t fileSize, TRoomName name);

        int32_t Offset = -1;  // the room block ("ROOM", "RO", "v1_ROOM", ...), -1 when missing
        uint8_t Type = 0;
        int32_t ContainerOffset = -1;  // the block around it ("LFLF", "LF"); -1: the whole file
        uint8_t ContainerType = 0;
        int64_t Start = 0, End = 0;  // the part of the file whose blocks belong to the room
        std::string Name;
        int64_t NamePosition = -1;  // of the name in the index file
    };
    std::map<int32_t, TRoom> Rooms;  // by number

    // Blocks the tables place, by (offset, type): rooms, their containers,
    // global scripts, costumes, sounds and character sets.
    std::map<std::pair<int32_t, uint8_t>, TResourceId> Tabled;
    std::map<std::pair<TResourceKind, int32_t>, TResourcePlace> ByNumber;

    // Version 8: the name in an object image's header -> the object number.
    std::map<std::string, int32_t> ObjectNumbersByName;
    // Versions 1 and 2: the position of each object image -> its code's.
    std::map<int32_t, int32_t> EarlyCodeOfImage;

    // What is wrong with the tables, for the one warning of the file.
    std::vector<std::string> Problems;
    // Why there is no index, when there should be one (empty otherwise).
    std::string MissingIndex;

    // Enters a placed resource; a block listed under two numbers keeps the
    // lower as its identity, and both numbers find it.
    void Place(const TResourcePlace &place);
    // Enters a room, its room block and its container; the first entry of a
    // number counts.
    void AddRoom(int32_t number, const TRoom &room);
    // The room whose part of the file holds the offset, or -1.
    int32_t RoomAt(int64_t offset) const;

private:
    // The rooms' parts of the file by where they start, so that RoomAt
    // need not try every room; kept by AddRoom. Parts that overlap (damaged
    // tables) are searched room by room instead.
    struct TRoomSpan {
        int64_t Start, End;
        int32_t Number;
    };
    std::vector<TRoomSpan> roomSpans_;
    bool roomSpansOverlap_ = false;
};

// One entry of a resource directory: the room that holds the resource and
// where in it (from the room's place, which each generation defines).
struct TDirectoryEntry {
    int32_t Room = 0;  // 0: the slot is empty
    int64_t Offset = 0;
};

// A resource directory and the blocks its entries must find.
struct TDirectory {
    TResourceKind Kind = TResourceKind::None;
    const char *Word = "";       // for messages: "script"
    std::vector<uint8_t> Types;  // block types an entry may point at
    std::vector<TDirectoryEntry> Entries;  // entry i is resource i
};

// Enters the entries of a directory whose blocks the file holds: entry i of
// room r and offset o is resource i when a block of the directory's types
// starts at bases[r] + o within that room (typeAt tells the type of the
// block there). Entries of rooms the file does not hold are left out;
// roomBelongsHere says which of them the file should have held. What does
// not fit becomes a problem of the tables.
void PlaceDirectory(TResourceTables &tables, const TDirectory &directory, const std::map<int32_t, int64_t> &bases,
                    const std::function<uint8_t(int64_t)> &typeAt, const std::function<bool(int32_t)> &roomBelongsHere);

// The top level of a resource file's main block ("LECF", "LE"): its room
// offset table ("LOFF", "FO": the first one) and its rooms' containers
// ("LFLF", "LF") by offset.
struct TRoomContainers {
    TAnalyzeResult Children;  // owns the blocks the others point at
    const TBlock *Offsets = nullptr;
    std::map<int64_t, const TBlock *> Rooms;
};
TRoomContainers ListRoomContainers(TAnalyzer &analyzer, TBlock &main, uint8_t offsetsType, uint8_t containerType);

// The entries of a room offset table: a count byte after the header, then a
// room byte and a 32-bit offset per room; no more than the block holds.
struct TRoomOffset {
    int32_t Room;
    int64_t Offset;
};
std::vector<TRoomOffset> ReadRoomOffsets(TResourceTables &tables, const TAnalyzer &analyzer, const TBlock &table,
                                         int64_t headerSize);

// Room names as versions 3 to 8 store them: a room byte and nine name bytes
// XORed with FFh, up to room 0.
std::map<int32_t, TRoomName> ReadRoomNames(const TSCUMMFile &file, int64_t data, int64_t dataSize);

// The readers of each generation's tables; top is the file's top level.
void ReadChunkedTables(TResourceTables &tables, TAnalyzer &analyzer, TSCUMMFile &file, const TAnalyzeResult &top);
void ReadOldChunkedTables(TResourceTables &tables, TAnalyzer &analyzer, TSCUMMFile &file, const TAnalyzeResult &top);
void ReadEarlyTables(TResourceTables &tables, TSCUMMFile &file, const TAnalyzeResult &top);

// What a block says of itself: local script numbers, object numbers and
// names, entry and exit scripts. The room is not filled in (Room -1); an
// object image's name is left to the caller. Unknown for other blocks.
TResourceId ReadBlockIdentity(const TResourceTables &tables, const TSCUMMFile &file, const TBlock &block);

// A text of at most maxLength bytes at a position, up to its first zero byte.
std::string ReadZeroEndedText(const TSCUMMFile &file, int64_t position, int maxLength);
