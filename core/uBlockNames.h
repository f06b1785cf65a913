#pragma once
// How a block is named to the user: on viewer tabs, in tooltips and in the
// file names that save dialogs offer. A block is told apart from its kin by
// its identification; every caption and offered name goes through
// IdentifyBlock, so that what identifies a block is decided in one place.
#include "uDVTypes.h"

#include <string>

struct TBlockIdentity {
    // A bundle entry's own file name; empty for chunks, which go by tag.
    std::string EntryName;
    // The type tag ("SCRP"), or an unknown tag's own text.
    std::string Tag;
    // What tells the block from others of its tag: its offset in the file
    // ("0x4D2").
    std::string Identification;
};

TBlockIdentity IdentifyBlock(const TBlock &block);

// "arrow_down.tga" for a bundle entry, "SCRP at 0x4D2" for a chunk.
std::string BlockCaption(const TBlock &block);
// The caption followed by " - " and the first word of the decoder's name in
// small letters ("SCRP at 0x4D2 - decompiled" for "Decompiled Script
// (SCUMM)"), for a window that shows the block through more than one decoder.
std::string BlockCaption(const TBlock &block, const std::string &decoderName);
// "File: PATH", "Offset: N (0xN)", "Size: N (0xN)" on three lines.
std::string BlockToolTip(const TBlock &block, const std::string &fileName);

// Characters a file name may not hold: codes 0-31, the double quote and
// * / : < > ? \ |
bool IsForbiddenFileNameChar(char c);
// The name with every forbidden character replaced by an underscore.
std::string SanitizeFileName(std::string name);

// The name a save dialog offers for the block: the entry's name, the game
// file's own name for a block at its start (a loose video is the file), or
// the tag and identification ("SCRP_0x4D2"); ending in extension (".avi",
// with its period; empty: as it is), which replaces a name's own.
// Forbidden characters become underscores.
std::string OfferedFileName(const TBlock &block, const std::string &extension,
                            const std::string &gameFileName = std::string());
