#pragma once
// What the explorer and the bookmarks accept as a file name, and the name a
// block is offered under when it is dumped to a file.
#include "uDVTypes.h"

#include <string>

// Characters a file name may not hold: codes 0-31, the double quote and
// * / : < > ? \ |
bool IsForbiddenFileNameChar(char c);
// Not empty and free of forbidden characters.
bool IsValidFileName(const std::string &name);
// The name with every forbidden character replaced by an underscore.
std::string SanitizeFileName(std::string name);

// The extension of dump files, without its period.
inline constexpr const char *kDumpFileExtension = "dvb";
// The name a dump of the block is offered under: its name when it has one,
// else its type tag, with ".dvb" added when the tag carries no extension of
// its own (".BM" does); forbidden characters become underscores.
std::string DumpFileName(const TBlock &block);
