#pragma once
// How a block is named to the user: on viewer tabs, in tooltips and in the
// file names that save dialogs offer. A block is told apart from its kin by
// its identification, what the game's own tables make of it ("SCRP 42",
// "LSCR 2/200"), or its offset when they say nothing of it ("RMHD at
// 0x2B"). Every caption and offered name goes through IdentifyBlock.
#include "uDVTypes.h"
#include "uResourceIndex.h"

#include <string>

class TLogger;
class TSCUMMFileHandler;

struct TBlockIdentity {
    // A bundle entry's own file name; empty for chunks, which go by tag.
    std::string EntryName;
    // The type tag ("SCRP"), or an unknown tag's own text.
    std::string Tag;
    // What tells the block from others of its tag: the game's number of it
    // ("42", "2/200"), else its offset in the file ("0x4D2").
    std::string Identification;
    // Whether the identification is the game's number, not the offset.
    bool Numbered = false;
    // Whether the block starts its file (a loose video is its file).
    bool AtFileStart = false;
};

// The block as such; resource, when known, gives its number.
TBlockIdentity IdentifyBlock(const TBlock &block, const TResourceId &resource = {});
// The block of the named open file, numbered by the file's identification
// (an unknown file, or a damaged index, leaves the offset).
TBlockIdentity IdentifyBlock(TSCUMMFileHandler &files, const std::string &fileName, const TBlock &block,
                             const TLogger &log);

// "arrow_down.tga" for a bundle entry, "SCRP 42" for a numbered chunk,
// "RMHD at 0x2B" for another.
std::string BlockCaption(const TBlockIdentity &identity);
std::string BlockCaption(const TBlock &block);
// The caption followed by " - " and the first word of the decoder's name in
// small letters ("SCRP 42 - decompiled" for "Decompiled Script (SCUMM)"),
// for a window that shows the block through more than one decoder.
std::string BlockCaption(const TBlockIdentity &identity, const std::string &decoderName);
// "File: PATH", "Offset: N (0xN)", "Size: N (0xN)" on three lines.
std::string BlockToolTip(const TBlock &block, const std::string &fileName);

// Characters a file name may not hold: codes 0-31, the double quote and
// * / : < > ? \ |
bool IsForbiddenFileNameChar(char c);
// The name with every forbidden character replaced by an underscore.
std::string SanitizeFileName(std::string name);

// The name a save dialog offers for the block: the entry's name, the game
// file's own name for a block at its start (a loose video is the file), or
// the tag and identification ("SCRP_42", "RMHD_0x2B"); ending in extension
// (".avi", with its period; empty: as it is), which replaces a name's own.
// Forbidden characters become underscores.
std::string OfferedFileName(const TBlockIdentity &identity, const std::string &extension,
                            const std::string &gameFileName = std::string());
std::string OfferedFileName(const TBlock &block, const std::string &extension,
                            const std::string &gameFileName = std::string());
