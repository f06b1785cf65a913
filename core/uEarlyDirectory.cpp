/*
 * Locates the directory file beside a room file, tells which of three layouts it has and computes
 * where its five tables start. A caller opens the directory first, because the layout is read from
 * its decoded bytes, then uses that layout to get the tables. A directory that cannot be opened
 * comes back as null, an unknown layout as None.
 */
#include "uEarlyDirectory.h"

#include "uFileKinds.h"
#include "uFormat.h"
#include "uLogger.h"
#include "uSCUMMFile.h"

#include <algorithm>
#include <cctype>

TEarlyLayout EarlyDirectoryLayout(const TSCUMMFile &directory, const TLogger *log)
{
    const uint16_t value = directory.WordAt(0);
    if (value == 0x0100)
        return TEarlyLayout::Enhanced;
    // Both first releases start with this value, so the length decides between them; any other
    // length gives None without a warning.
    if (value == 0x0A31) {
        if (directory.FileSize() == 1972)
            return TEarlyLayout::FirstReleaseA;
        if (directory.FileSize() == 1896)
            return TEarlyLayout::FirstReleaseB;
        return TEarlyLayout::None;
    }
    if (log)
        log->Warning(Format("Unknown SCUMM v1-2 magic: 0x%.4x", {value}));
    return TEarlyLayout::None;
}

std::vector<TEarlyDirectoryTable> EarlyDirectoryTables(TEarlyLayout layout, const TSCUMMFile &directory)
{
    static const int64_t kFixedCounts[2][kEarlyTableCount] = {{800, 55, 35, 200, 100}, {775, 61, 37, 155, 120}};
    std::vector<TEarlyDirectoryTable> tables;
    if (layout == TEarlyLayout::None)
        return tables;
    // The tables follow the 2-byte value without gaps, so each start depends on the sizes before
    // it. For FirstReleaseA 2 + 800 + 165 + 105 + 600 + 300 gives 1972, the length
    // EarlyDirectoryLayout expects.
    int64_t position = 2;
    for (int t = 0; t < kEarlyTableCount; ++t) {
        TEarlyDirectoryTable table{position, 0, 0, t == etObjects ? 1 : 3};
        if (layout == TEarlyLayout::Enhanced) {
            table.CountBytes = t == etObjects ? 2 : 1;
            table.Count = t == etObjects ? directory.WordAt(position) : directory.ByteAt(position);
        } else {
            table.Count = kFixedCounts[layout == TEarlyLayout::FirstReleaseA ? 0 : 1][t];
        }
        tables.push_back(table);
        position += table.Size();
    }
    return tables;
}

long EarlyFileNumber(const std::string &fileName)
{
    std::string base = BaseNameWithoutExtension(fileName);
    // At most six digits, and nothing but digits, so std::stol can neither overflow nor throw.
    if (base.empty() || base.size() > 6 ||
        !std::all_of(base.begin(), base.end(), [](unsigned char c) { return std::isdigit(c); }))
        return -1;
    return std::stol(base);
}

std::string EarlyDirectoryPath(const std::string &roomFileName) { return DirectoryOf(roomFileName) + "00.LFL"; }

std::unique_ptr<TSCUMMFile> OpenEarlyDirectory(const std::string &roomFileName)
{
    const std::string path = FindFileBeside(roomFileName, "00" + ExtensionOf(roomFileName));
    if (path.empty())
        return nullptr;
    try {
        auto directory = std::make_unique<TSCUMMFile>(path);
        directory->SetXorKey(kEarlyGameKey);
        return directory;
    } catch (const std::exception &) {
        return nullptr;
    }
}
