/*
 * Settles how many entries each limb's picture table has, then numbers the distinct pictures those
 * tables name as cels. The lengths come first, worked out over the tables in ascending offset
 * order, because a picture named by an earlier table also limits the later ones. The listing then
 * goes limb by limb, so cel numbers follow limb order and not file order. Limbs that share a table
 * get the same entries.
 */
#include "uClassicCostumeTables.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr int64_t kPictureHeader = 12;

uint16_t wordAt(std::span<const uint8_t> bytes, int64_t at)
{
    // Low byte first. There is no bounds check, so callers make sure that at + 2 lies within the
    // bytes.
    return uint16_t(bytes[size_t(at)] | bytes[size_t(at) + 1] << 8);
}

// Pictures follow the table entry that names them, header and all inside
// the costume.
bool namesPicture(int64_t picture, int64_t entryAt, int64_t dataEnd)
{
    // With an entry at 40 and data ending at 100, pictures from 42 to 88 count.
    return picture >= entryAt + 2 && picture + kPictureHeader <= dataEnd;
}

// How many entries each table is read for, by table offset.
std::map<int64_t, int64_t> tableLengths(std::span<const uint8_t> bytes,
                                        const std::array<uint16_t, kClassicLimbs> &tables,
                                        const TClassicTableBounds &bounds)
{
    const int64_t dataEnd = int64_t(bytes.size());
    std::map<int64_t, int32_t> used;  // the tables in ascending order
    for (int32_t limb = 0; limb < kClassicLimbs; ++limb) {
        const int64_t table = tables[size_t(limb)];
        // A table inside the header or without room for one entry gets no length, which leaves its
        // limb's list empty. For a shared table the largest use counts.
        if (table >= bounds.HeaderEnd && table + 2 <= dataEnd)
            used[table] = std::max(used[table], bounds.UsedEntries[size_t(limb)]);
    }
    std::set<int64_t> starts(bounds.Definitions.begin(), bounds.Definitions.end());
    starts.insert(bounds.Commands);
    for (const auto &entry : used)
        starts.insert(entry.first);

    std::map<int64_t, int64_t> lengths;
    int64_t firstPicture = dataEnd;
    for (const auto &[table, usedEntries] : used) {
        const auto next = starts.upper_bound(table);
        const bool atDefinition =
            std::find(bounds.Definitions.begin(), bounds.Definitions.end(), table) != bounds.Definitions.end();
        // A table on a definition gets its own start as its end, so only entries the animations
        // use are read from it.
        const int64_t nextStart = atDefinition ? table : next == starts.end() ? dataEnd : *next;
        int64_t count = 0;
        for (int64_t at = table; at + 2 <= dataEnd; at += 2, ++count) {
            // firstPicture carries over from table to table and shrinks while reading. A table at
            // 20 whose first entry names a picture at 26 stops after the entries at 20, 22 and 24,
            // unless more are used.
            if (at + 2 > std::min(nextStart, firstPicture) && count >= usedEntries)
                break;
            const int64_t picture = wordAt(bytes, at);
            if (namesPicture(picture, at, dataEnd))
                firstPicture = std::min(firstPicture, picture);
        }
        lengths[table] = count;
    }
    return lengths;
}

} // namespace

TClassicCelList ListClassicCels(std::span<const uint8_t> bytes, const std::array<uint16_t, kClassicLimbs> &tables,
                                const TClassicTableBounds &bounds)
{
    const int64_t dataEnd = int64_t(bytes.size());
    const std::map<int64_t, int64_t> lengths = tableLengths(bytes, tables, bounds);
    TClassicCelList list;
    std::map<int64_t, int32_t> celOf;  // picture offset -> cel
    std::map<int64_t, int32_t> listedBy;  // table offset -> the limb it was listed with
    for (int32_t limb = 0; limb < kClassicLimbs; ++limb) {
        const int64_t table = tables[size_t(limb)];
        const auto length = lengths.find(table);
        if (length == lengths.end())
            continue;
        if (const auto first = listedBy.find(table); first != listedBy.end()) {
            list.LimbCels[size_t(limb)] = list.LimbCels[size_t(first->second)];
            continue;
        }
        listedBy[table] = limb;
        std::vector<int32_t> &entries = list.LimbCels[size_t(limb)];
        for (int64_t n = 0; n < length->second; ++n) {
            const int64_t at = table + 2 * n;
            const int64_t picture = wordAt(bytes, at);
            if (!namesPicture(picture, at, dataEnd)) {
                // The placeholder keeps list positions equal to entry numbers.
                entries.push_back(-1);
                continue;
            }
            // The next free number is taken only if the picture is new; otherwise the earlier
            // cel's number stays.
            auto [cel, added] = celOf.try_emplace(picture, int32_t(list.Cels.size()));
            if (added)
                list.Cels.push_back({limb, picture});
            entries.push_back(cel->second);
        }
    }
    return list;
}
