/*
 * Infers the game version from a file's contents, trying one clue after another and returning at
 * the first that decides, with the reason in words. The file's own blocks come first:
 * two-character tags, then the sizes of the room header and the object code header. Only if these
 * leave the version open is the index file beside it found, read and decoded, and its facts are
 * weighed together with the room header size already known. Version 0 means that no clue decided.
 */
#include "uGameVersionGuess.h"

#include "uAnalyzer.h"
#include "uBlockTypeIndex.h"
#include "uFileKinds.h"
#include "uFormat.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace {

constexpr int32_t kChunkHeader = 8;
// Caps the memory an index file can take at 16 MiB; chunks that start beyond that are not seen.
constexpr std::streamsize kIndexReadLimit = 16 << 20;

struct TIndexFacts {
    bool Found = false;
    bool HasArrays = false;   // an "AARY" block
    int32_t MaximaSize = -1;  // total size of "MAXS"
};

bool isTagByte(uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

// The top-level chunks of an index file, under whichever of the games' XOR
// keys makes its first tag readable.
TIndexFacts readIndexFacts(const std::string &path)
{
    TIndexFacts facts;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return facts;
    const std::streamsize length = std::min<std::streamsize>(in.tellg(), kIndexReadLimit);
    in.seekg(0);
    // A failed length query gives -1, which becomes an empty buffer here and ends in the size test
    // below.
    std::vector<uint8_t> bytes(size_t(std::max<std::streamsize>(length, 0)));
    in.read(reinterpret_cast<char *>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));
    if (bytes.size() < size_t(kChunkHeader))
        return facts;
    for (uint8_t key : {uint8_t(0x00), uint8_t(0x69), uint8_t(0xFF)}) {
        bool readable = true;
        // All four bytes must pass, since one alone can mislead: "Y" (59h) stored under key 69h is
        // 30h, which reads as the digit "0" under key 00h. If no key fits, the bytes stay as they
        // were read.
        for (int i = 0; i < 4; ++i)
            readable = readable && isTagByte(bytes[size_t(i)] ^ key);
        if (!readable)
            continue;
        for (uint8_t &b : bytes)
            b ^= key;
        break;
    }
    size_t pos = 0;
    while (pos + kChunkHeader <= bytes.size()) {
        const std::string tag(reinterpret_cast<const char *>(&bytes[pos]), 4);
        const uint32_t size = uint32_t(bytes[pos + 4]) << 24 | uint32_t(bytes[pos + 5]) << 16 |
                              uint32_t(bytes[pos + 6]) << 8 | bytes[pos + 7];
        // The size includes the 8-byte header, so a smaller one cannot be valid, and a size of 0
        // would keep the loop on the same chunk forever.
        if (size < uint32_t(kChunkHeader))
            break;
        facts.Found = true;
        if (tag == "AARY")
            facts.HasArrays = true;
        else if (tag == "MAXS")
            facts.MaximaSize = int32_t(size);
        // A size that runs past the buffer ends the walk, but the chunk itself has already been
        // counted.
        pos += size;
    }
    return facts;
}

int32_t firstBlockDataSize(TAnalyzer &analyzer, const std::string &fileName, uint8_t type)
{
    TBlock found;
    if (!analyzer.FindBlockOfType(type, fileName, nullptr, 0, found, true))
        return -1;
    // The result leaves out the header, so a room header block of 18 bytes in total gives 10; -1
    // stands for a block that was not found.
    return found.Size - kChunkHeader;
}

} // namespace

std::string IndexFileBeside(const std::string &fileName)
{
    // "X.001" -> "X.000", "X.la2" -> "X.la0", "X.sm1" -> "X.sm0".
    const std::string ext = ExtensionOf(fileName);
    // The extension must be a period and three characters ending in 1 to 9. ".001" becomes ".000",
    // while ".lec" and an index file's own ".000" give an empty result.
    if (ext.size() != 4 || ext.back() < '1' || ext.back() > '9')
        return {};
    const std::string name = BaseNameWithoutExtension(fileName) + ext.substr(0, 3) + "0";
    return FindFileBeside(fileName, name);
}

TGameVersionGuess InferGameVersion(TAnalyzer &analyzer, const std::string &fileName)
{
    // The two-character blocks of versions 3 and 4: a file of all rooms
    // ("LE") is version 4's, a file of one room ("RO") version 3's.
    TAnalyzeResult top;
    analyzer.AnalyzeIn(fileName, nullptr, top);
    if (top.Count() > 0 && top[0]->Spec->Index == btOldLE)
        return {4, "it holds its rooms in an \"LE\" block"};
    if (top.Count() > 0 && top[0]->Spec->Index == btOldRO)
        return {3, "it is one room (\"RO\") of its own"};

    const int32_t roomHeader = firstBlockDataSize(analyzer, fileName, btRMHD);
    if (roomHeader == 10)
        return {7, "its room header holds 10 bytes"};
    if (roomHeader == 24)
        return {8, "its room header holds 24 bytes"};

    // Versions 5 and 6 share this size, so the object code header has to separate them. If it is
    // absent or has another size, the index file is asked next.
    if (roomHeader == 6) {
        const int32_t codeHeader = firstBlockDataSize(analyzer, fileName, btCDHD);
        if (codeHeader == 17)
            return {6, "its room header holds 6 bytes and its object code header 17"};
        if (codeHeader == 13)
            return {5, "its room header holds 6 bytes and its object code header 13"};
    }

    const std::string index = IndexFileBeside(fileName);
    // Without an index file the facts keep their defaults, so Found is false and the tests below
    // are skipped.
    const TIndexFacts facts = index.empty() ? TIndexFacts{} : readIndexFacts(index);
    const std::string indexName = BaseNameWithoutExtension(index) + ExtensionOf(index);
    if (facts.Found) {
        // MAXS sizes are totals that include the 8-byte header, unlike the room and code header
        // sizes above.
        if (facts.MaximaSize == 138)
            return {7, Format("its index file \"%s\" has a MAXS block of 138 bytes", {indexName})};
        if (roomHeader == 6 && facts.HasArrays)
            return {6, Format("its room header holds 6 bytes and its index file \"%s\" has an AARY block", {indexName})};
        if (roomHeader == 6)
            return {5, Format("its room header holds 6 bytes and its index file \"%s\" has no AARY block", {indexName})};
        // Reached only when the room header is absent or of an unexpected size; an AARY block
        // alone is not enough then, so the MAXS size must agree.
        if (facts.MaximaSize == 38 && facts.HasArrays)
            return {6, Format("its index file \"%s\" has an AARY block and a MAXS block of 38 bytes", {indexName})};
    }
    // Nothing decided, so the version is 0 and the reason tells a missing room header from one
    // whose size did not help.
    if (roomHeader < 0)
        return {0, index.empty() ? "it has no room header and no index file beside it"
                                 : "it has no room header and its index file does not tell"};
    return {0, Format("its room header of %d bytes does not tell and %s", {roomHeader,
                                                                         index.empty() ? std::string("there is no index file beside it")
                                                                                       : std::string("its index file does not tell")})};
}
