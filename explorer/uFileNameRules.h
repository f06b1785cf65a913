#pragma once
// What the explorer and the bookmarks accept as a file name, and the name a
// block is offered under when it is dumped to a file.
#include "uBlockNames.h"
#include "uDVTypes.h"

#include <string>

// Not empty and free of forbidden characters.
bool IsValidFileName(const std::string &name);

// The extension of dump files, without its period.
inline constexpr const char *kDumpFileExtension = "dvb";
// The name a dump of the block is offered under: a bundle entry's own name,
// else its tag and identification with ".dvb" ("SCRP_42.dvb",
// "RMIM_0x4D2.dvb"); forbidden characters become underscores.
std::string DumpFileName(const TBlockIdentity &identity);
std::string DumpFileName(const TBlock &block);
