#pragma once
// The game version of a resource file whose name does not give it, inferred
// from what the file holds: its blocks of two-character tags (versions 3
// and 4), the size of its first room header (version 7 and 8 rooms carry
// longer ones), of its first object code header (version 5 packs positions
// in bytes, version 6 in words), and the index file beside it (version 6 and
// later index arrays in "AARY"; "MAXS" grew with versions).
#include <cstdint>
#include <string>

class TAnalyzer;

struct TGameVersionGuess {
    uint8_t Version = 0;  // 0: the contents do not tell
    std::string Reason;   // what decided it, or what was missing
};

TGameVersionGuess InferGameVersion(TAnalyzer &analyzer, const std::string &fileName);

// The index file beside a resource file ("X.001" -> "X.000", "X.la2" ->
// "X.la0", "X.sm1" -> "X.sm0", letter case ignored), or empty when there is
// none.
std::string IndexFileBeside(const std::string &fileName);
