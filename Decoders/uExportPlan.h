#pragma once
// The plan of a whole-game export: one walk over a file's tree that decides,
// block by block, what is written and where, laid out by the game's own
// numbers:
//
//   rooms/012-lab/room.png, background.png, zplanes/1.png, boxes.png,
//                 palette.png, objects/086-door-0.png,
//                 scripts/local-200.txt, entry.txt, exit.txt, object-086-verbs.txt
//   scripts/042.txt   costumes/007/cel-000.png   sounds/003.wav
//   charsets/2.png    videos/intro.avi   lua/logic.lua   entries/readme.txt
//
// A block that the game's tables do not number is named by its offset
// ("scripts/offset-84613.txt"). The plan holds plain values only (a block
// is named by its path of child positions from the file's root), so that
// every worker finds the same blocks in a tree of its own.
#include "uResourceIndex.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

class TAnalyzer;
class TDecoderSet;

// What --only chooses among.
enum class TExportKind : uint8_t { Rooms, Objects, Costumes, Scripts, Sounds, Charsets, Videos, Lua, Entries };
constexpr size_t kExportKindCount = 9;
using TExportKinds = std::bitset<kExportKindCount>;

// "rooms", "objects", ...
const char *ExportKindKey(TExportKind kind);
// A comma-separated list of kind keys; raises EDelvorinError naming an
// unknown one and the kinds there are.
TExportKinds ParseExportKinds(const std::string &list);

enum class TScriptForm : uint8_t { Listing, Decompiled, Structured };
// "listing", "decompiled", "structured" or "all"; raises EDelvorinError for
// anything else.
std::vector<TScriptForm> ParseScriptForms(const std::string &text);
const char *ScriptFormKey(TScriptForm form);

struct TExportOptions {
    TExportKinds Kinds = TExportKinds().set();
    std::vector<TScriptForm> ScriptForms{TScriptForm::Decompiled};
    // The game version given by hand (0: from the file's name or blocks).
    uint8_t GameVersion = 0;
};

// What a job does with its block.
enum class TExportAction : uint8_t {
    Room,         // a room decoder's room: room.png, background.png, z-planes, boxes, palettes
                  // (kind rooms), and its objects' images (kind objects)
    RoomPicture,  // a room's picture block, where no room decoder reads the room: background.png
    RoomPalette,  // likewise its palette block: palette.png
    Script,       // each script form asked for
    Costume,      // every cel
    Sound,        // each sound as its file: WAV, MIDI, or as stored
    Charset,      // the glyph sheet
    Video,        // an AVI file
    Lua,          // the decompiled chunk
    Entry,        // a bundle entry or a loose file: what its first decoder makes, else its bytes
};

struct TExportJob {
    TExportAction Action = TExportAction::Entry;
    TExportKind Kind = TExportKind::Entries;  // of a room: rooms, also when it writes only objects
    size_t File = 0;             // which of the files given
    std::vector<int32_t> Path;   // child positions from the file's root
    int32_t Offset = 0;
    uint8_t Type = 0;
    std::string Tag;
    TResourceId Resource;
    std::string What;    // for messages: "room 12 lab", "the SCRP block at 84613"
    std::string Folder;  // relative to the file's folder, '/'-separated: "rooms/012-lab"
    std::string Name;    // the job's one output name (scripts, videos, lua, entries) without extension
};

// Plans the export of the analyser's current file (or, with a subtree path,
// of that block and what lies below it). The decoders are those of the same
// registry; a block is planned only where a decoder is offered for it, or
// where it is a bundle entry or a loose file (written as stored).
std::vector<TExportJob> PlanExport(TAnalyzer &analyzer, TDecoderSet &decoders, const std::string &fileName,
                                   const TExportOptions &options, const std::vector<int32_t> &subtree = {});
