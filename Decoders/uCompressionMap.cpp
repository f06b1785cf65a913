/*
 * Reads the two map layouts into lists of entries, with numbers high byte first. Data that ends
 * early shortens the lists instead of raising an error.
 */
#include "uCompressionMap.h"

#include "uSoundBytes.h"

namespace {

// One byte of codec index, then the unpacked and the packed size in four bytes each.
constexpr size_t kMcmpEntry = 9;
constexpr size_t kMcmpEntries = 6;
constexpr size_t kCodecNameSize = 5;  // four characters and a zero byte
constexpr size_t kCompHeader = 16;
constexpr size_t kCompEntry = 16;

std::string cString(const TSoundBytes &b, size_t at, size_t max)
{
    std::string text;
    for (size_t i = at; i < at + max && b.Has(i, 1) && b.Byte(i) != 0; ++i)
        text += char(b.Byte(i));
    return text;
}

} // namespace

size_t McmpMapBytesAtMost(int32_t count)
{
    // The last two terms are the name table's size field and the largest size it can hold. Ten
    // entries give 6 + 90 + 2 + 65535 = 65633.
    return kMcmpEntries + kMcmpEntry * size_t(std::max(count, 0)) + 2 + 0xFFFF;
}

TMcmpMap ParseMcmpMap(std::span<const uint8_t> bytes)
{
    const TSoundBytes b(bytes);
    TMcmpMap map;
    map.Count = int32_t(b.BE(4, 2));
    const size_t namesAt = kMcmpEntries + kMcmpEntry * size_t(map.Count);
    const size_t namesSize = b.BE(namesAt, 2);
    for (size_t i = 0; i < namesSize / kCodecNameSize; ++i)
        map.CodecNames.push_back(cString(b, namesAt + 2 + i * kCodecNameSize, kCodecNameSize));
    // Uses the stated table size, including bytes left over after the last whole name.
    map.DataStart = namesAt + 2 + namesSize;
    for (int32_t i = 0; i < map.Count; ++i) {
        const size_t at = kMcmpEntries + size_t(i) * kMcmpEntry;
        if (!b.Has(at, 1))
            break;
        map.Entries.push_back({b.Byte(at), b.BE(at + 1, 4), b.BE(at + 5, 4)});
    }
    return map;
}

std::vector<TCompEntry> ParseCompMap(std::span<const uint8_t> bytes, uint32_t &count)
{
    const TSoundBytes b(bytes);
    count = b.BE(4, 4);
    std::vector<TCompEntry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = kCompHeader + size_t(i) * kCompEntry;
        // The loop ends at the first incomplete entry, so a huge count costs nothing.
        if (!b.Has(at, kCompEntry))
            break;
        entries.push_back({b.BE(at, 4), b.BE(at + 4, 4), b.BE(at + 8, 4)});
    }
    return entries;
}
