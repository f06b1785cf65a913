#pragma once
// The directory file "00.LFL" of the earliest games, read with the key FFh:
// its layout and its five tables (objects, rooms, costumes, scripts,
// sounds). The analyser cuts a room file by it; the identification numbers
// the room file's resources by it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TLogger;
class TSCUMMFile;

enum class TEarlyLayout { None, FirstReleaseA, FirstReleaseB, Enhanced };

// The tables in the order they are stored.
enum TEarlyTable { etObjects, etRooms, etCostumes, etScripts, etSounds, kEarlyTableCount };

struct TEarlyDirectoryTable {
    int64_t Offset;      // where the table starts, its count included
    int64_t CountBytes;  // 0 in the first-release layouts
    int64_t Count;
    int64_t EntrySize;   // 1 for objects, 3 for the other tables
    int64_t Size() const { return CountBytes + Count * EntrySize; }
    // Resource tables: where the room byte and the 16-bit offset of entry i lie.
    int64_t RoomAt(int64_t i) const { return Offset + CountBytes + i; }
    int64_t OffsetAt(int64_t i) const { return Offset + CountBytes + Count + 2 * i; }
};

constexpr uint8_t kEarlyGameKey = 0xFF;

// The layout from the value at 0 and the file's length; an unknown value is
// logged as a warning when a log is given.
TEarlyLayout EarlyDirectoryLayout(const TSCUMMFile &directory, const TLogger *log);
// The five tables of a directory of that layout (none for TEarlyLayout::None).
std::vector<TEarlyDirectoryTable> EarlyDirectoryTables(TEarlyLayout layout, const TSCUMMFile &directory);

// The decimal number a file of the earliest games is named with ("01.LFL"
// is 1, "00.LFL" 0), or -1.
long EarlyFileNumber(const std::string &fileName);

// The directory file beside a room file, opened on its own (not in the file
// registry) and set to the key FFh; null when there is none.
std::unique_ptr<TSCUMMFile> OpenEarlyDirectory(const std::string &roomFileName);
// The name the directory is looked for under, for messages.
std::string EarlyDirectoryPath(const std::string &roomFileName);
