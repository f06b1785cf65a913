/*
 * Reads an object's verb table into rows of verb and code offset, with the field sizes and the
 * start picked from block type and version. Numbers are little-endian and a verb of 0 ends the
 * table.
 */
#include "uSCUMMVerbTable.h"

#include "uBlockTypeIndex.h"

namespace {

// The lowest byte comes first: 34 12 gives 0x1234. At most 4 bytes fit the result.
uint32_t readLE(const uint8_t *bytes, uint32_t count)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < count; ++i)
        value |= uint32_t(bytes[i]) << (8 * i);
    return value;
}

struct TLayout {
    uint32_t Start, VerbSize, OffsetSize;
};

TLayout layoutOf(uint8_t blockType, uint8_t version)
{
    switch (blockType) {
    case btOldOC: return {19, 1, 2};
    case btV1OBCD: return {15, 1, 1};
    default: return version == 8 ? TLayout{8, 4, 4} : TLayout{8, 1, 2};
    }
}

} // namespace

bool HoldsSCUMMVerbTable(uint8_t blockType)
{
    return blockType == btVERB || blockType == btOldOC || blockType == btV1OBCD;
}

TSCUMMVerbTable ReadSCUMMVerbTable(const uint8_t *block, uint32_t size, uint8_t version, uint8_t blockType)
{
    TSCUMMVerbTable table;
    const TLayout layout = layoutOf(blockType, version);
    const uint32_t verbSize = layout.VerbSize;
    table.RowSize = verbSize + layout.OffsetSize;
    table.EndSize = verbSize;
    uint32_t row = layout.Start;
    // Asks only for the verb's bytes, since the closing 0 has no offset after it.
    while (row + verbSize <= size) {
        const uint32_t verb = readLE(block + row, verbSize);
        if (verb == 0) {
            table.EndRow = row;
            table.End = row + verbSize;
            table.Ended = true;
            return table;
        }
        // A row cut off by the block's end is not listed, but is still stepped over, which ends
        // the loop.
        if (row + table.RowSize <= size)
            table.Entries.push_back({verb, readLE(block + row + verbSize, layout.OffsetSize), row});
        row += table.RowSize;
    }
    // No end inside the block: the table's end lies past it.
    table.EndRow = row;
    // Always beyond size here, because the loop ended on that condition.
    table.End = row + verbSize;
    return table;
}

std::string SCUMMVerbName(uint32_t verb, uint8_t version)
{
    const uint32_t any = version == 8 ? 0xFFFFFFFFu : 0xFFu;
    return "verb " + std::to_string(verb) + (verb == any ? " (default)" : "");
}
