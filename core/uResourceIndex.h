#pragma once
// What each block of a game file is to the game: room 12 "lab", script 42,
// object 86 "door", costume 7 - the numbers the engine, its debugger and the
// game's own scripts use.
//
// The numbers come from the game's own tables:
// - versions 5 to 8: the index file beside the resource file ("X.000" beside
//   "X.001", "X.la0" beside "X.la1") with its room names and its directories
//   of rooms, scripts, sounds, costumes, character sets and objects, and the
//   resource file's room offset table ("LOFF");
// - versions 3 and 4: the directories of "00.LFL" ("000.LFL" beside the
//   "DISKnn.LEC" files of version 4) and the file offsets ("FO") of a LEC file;
// - versions 1 and 2: the tables of "00.LFL".
// Objects, local scripts and the entry and exit scripts are numbered by the
// blocks themselves (an object's code and image headers and its name block,
// the number a local script starts with) and belong to the room that holds
// them.
//
// A missing or damaged index is said once in the log, when the
// identification is built; what the resource file alone tells (room numbers
// from its room offset table, objects, local scripts) is still identified.
// Bundles name their entries themselves and are not identified here.
//
// Using it:
//
//   const TResourceIndex &index = ResourceIndexOf(analyzer, fileName);
//   TResourceId id = index.Identify(block);        // what the block is
//   DescribeResource(id);                          // "room 12 lab", "script 42"
//   ResourceAddress(id);                           // "room:12", "local-script:12/200"
//   ResourceNumberText(id);                        // "12", "42", "12/200"
//   index.Locate(ParseResourceAddress("costume:7"));  // where costume 7 is
//   index.Resources();                             // every resource, in file order
//
// Tab captions: the block's tag and ResourceNumberText ("SCRP 42"). Export by
// number: Resources() (a room appears twice, as its container "LFLF" and as
// its "ROOM"; Type tells which), with Kind, Number, Room and Name of each.
// Strings by resource: Identify the SCRP, LSCR or OBCD block they come from.
//
// The identification is worked out once per open file, on first use, from
// the tables (not by walking every block), and kept with the file
// (TSCUMMFile::ResourceIndex) until the file closes; nothing is global.
// Objects and local scripts are found by walking the rooms' top levels only
// when they are asked for by number or listed (Locate, Numbers, Resources).
// Like the rest of the core it belongs to one thread at a time.
#include "uDVTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TAnalyzer;
class TLogger;
class TSCUMMFileHandler;
struct TResourceTables;

enum class TResourceKind : uint8_t {
    None,
    Room,         // "LFLF" and "ROOM" (or "LF" and "RO", or an early room file)
    Script,       // a global script: "SCRP", "SC", "v1_SCRP"
    LocalScript,  // "LSCR", "LS": numbered within its room
    EntryScript,  // "ENCD", "EN", "v1_ENCD" of a room
    ExitScript,   // "EXCD", "EX", "v1_EXCD" of a room
    Object,       // an object's code: "OBCD", "OC", "v1_OBCD"
    ObjectImage,  // an object's image: "OBIM", "OI", "v1_OBIM"
    Costume,      // "COST", "AKOS", "CO", "v1_COST"
    Sound,        // "SOUN", "SO", "v1_SOUN"
    Charset,      // "CHAR", or a character set file of versions 3 and 4
};

struct TResourceId {
    TResourceId() = default;
    TResourceId(TResourceKind kind, int32_t number = -1, int32_t room = -1, std::string name = {})
        : Kind(kind), Number(number), Room(room), Name(std::move(name))
    {
    }

    TResourceKind Kind = TResourceKind::None;
    // The game's number of the resource; for rooms and for entry and exit
    // scripts, the room's number.
    int32_t Number = -1;
    // The room whose data holds it; -1 when not known (a block saved on its
    // own, a damaged room table). For rooms, the room itself.
    int32_t Room = -1;
    // The room's name (from the index) or the object's (its name block);
    // empty when there is none.
    std::string Name;

    bool IsKnown() const { return Kind != TResourceKind::None; }
    bool operator==(const TResourceId &) const = default;
};

// A resource as a command names it: "room:12", "local-script:12/200".
struct TResourceAddress {
    TResourceKind Kind = TResourceKind::None;
    int32_t Number = -1;
    int32_t Room = -1;  // local scripts only: the room they belong to
    bool operator==(const TResourceAddress &) const = default;
};

// Where an identified resource's block lies.
struct TResourcePlace {
    TResourceId Id;
    int32_t Offset = 0;   // of the block in the file
    uint8_t Type = 0;     // the block's type number (TBlockSpec::Index)
};

// Where the index file names a room.
struct TRoomNamePlace {
    std::string Name;
    std::string IndexFile;  // its path
    int64_t Block = 0;      // the block of the room names in it
    int64_t Position = 0;   // the name's first byte in it
};

class TResourceIndex {
public:
    // Works the identification out for an open file: prefer ResourceIndexOf,
    // which keeps it with the file. files and log must outlive the index
    // (the file registry owns the file that keeps it).
    TResourceIndex(TSCUMMFileHandler &files, const std::string &fileName, const TLogger &log);
    ~TResourceIndex();
    TResourceIndex(const TResourceIndex &) = delete;
    TResourceIndex &operator=(const TResourceIndex &) = delete;

    // What the block is; an unknown id (Kind None) for blocks that are no
    // resource of the game (a room header, a palette, a bundle entry) or that
    // the tables do not place. A block of this file: its Offset and Spec are
    // what counts, its Parent is not needed.
    TResourceId Identify(const TBlock &block) const;

    // The block of a resource, when the file holds it.
    std::optional<TResourcePlace> Locate(const TResourceAddress &address) const;
    // The numbers of the resources of a kind that the file holds, ascending
    // (local scripts, entry and exit scripts: of the room given, or of every
    // room for -1). For messages such as "scripts here are 1 to 23".
    std::vector<int32_t> Numbers(TResourceKind kind, int32_t room = -1) const;
    // Every identified resource of the file, in file order: each room twice
    // (its container and its room block), an object as its code and, where
    // it has one, its image.
    const std::vector<TResourcePlace> &Resources() const;

    // The name the index gives a room, and where; none when it gives none.
    std::optional<TRoomNamePlace> RoomName(int32_t room) const;

    // The game version the identification worked with (0: not known).
    uint8_t GameVersion() const;
    // The index (or directory) file it read, empty when none was found.
    const std::string &IndexFileName() const;

private:
    TResourceId identifyFromBlock(const TBlock &block) const;
    std::string objectName(int32_t room, int32_t object) const;
    void walk() const;

    TSCUMMFileHandler &files_;
    std::string fileName_;
    const TLogger &log_;
    std::unique_ptr<TResourceTables> tables_;

    mutable std::map<std::pair<int32_t, uint8_t>, TResourceId> read_;  // resources identified from their blocks
    mutable std::map<int32_t, std::map<int32_t, std::string>> objectNames_;  // by room: object -> name
    mutable bool walked_ = false;
    mutable std::vector<TResourcePlace> resources_;  // every resource, once walked
};

// The identification of the named open file: built on first use, then kept
// with the file until it closes (or until its game version is set anew).
// Raises what TSCUMMFileHandler::GetFile raises for a file that is not open.
const TResourceIndex &ResourceIndexOf(TSCUMMFileHandler &files, const std::string &fileName, const TLogger &log);
// The same through an analyser's registry and log.
const TResourceIndex &ResourceIndexOf(TAnalyzer &analyzer, const std::string &fileName);

// ---- names and texts --------------------------------------------------------

// The word of a kind in addresses and JSON: "room", "script",
// "local-script", "entry-script", "exit-script", "object", "object-image",
// "costume", "sound", "charset"; empty for None.
const char *ResourceKindKey(TResourceKind kind);
// The kind a key names, None when it names none.
TResourceKind ResourceKindFromKey(const std::string &key);
// The kind as a reader says it: "room", "local script", "object image".
const char *ResourceKindWord(TResourceKind kind);

// The resource for a reader: "room 12 lab", "script 42", "object 86 door",
// "room 12 local script 200", "room 12 entry script", "costume 7"; empty
// for an unknown id. An object's image reads as the object does.
std::string DescribeResource(const TResourceId &id);
// The number as captions show it: "12", "42", local scripts "12/200" (room,
// number; the number alone when the room is not known).
std::string ResourceNumberText(const TResourceId &id);
// The address that names it: "room:12", "script:42", "local-script:12/200";
// empty for an unknown id or a local script whose room is not known.
std::string ResourceAddress(const TResourceId &id);

// Whether the text is written as KIND:... with a kind of ResourceKindKey.
bool LooksLikeResourceAddress(const std::string &text);
// The address written so; raises EDelvorinError naming what is wrong with
// it ("local-script:200" lacks its room) when it is not of that form.
TResourceAddress ParseResourceAddress(const std::string &text);
// "room 12", "script 42", "local script 200 of room 12", for messages.
std::string DescribeAddress(const TResourceAddress &address);
// The numbers as a message lists them: "1 to 23", "3, 7 and 9", "none".
std::string DescribeNumbers(const std::vector<int32_t> &numbers);
