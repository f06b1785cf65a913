#include "uSCUMMVerbTable.h"

namespace {

uint32_t readLE(const uint8_t *bytes, uint32_t count)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < count; ++i)
        value |= uint32_t(bytes[i]) << (8 * i);
    return value;
}

} // namespace

TSCUMMVerbTable ReadSCUMMVerbTable(const uint8_t *block, uint32_t size, uint8_t version)
{
    TSCUMMVerbTable table;
    const uint32_t verbSize = version == 8 ? 4 : 1;
    const uint32_t offsetSize = version == 8 ? 4 : 2;
    table.RowSize = verbSize + offsetSize;
    table.EndSize = verbSize;
    uint32_t row = 8;  // after the chunk header
    while (row + verbSize <= size) {
        const uint32_t verb = readLE(block + row, verbSize);
        if (verb == 0) {
            table.EndRow = row;
            table.End = row + verbSize;
            table.Ended = true;
            return table;
        }
        if (row + table.RowSize <= size)
            table.Entries.push_back({verb, readLE(block + row + verbSize, offsetSize), row});
        row += table.RowSize;
    }
    // No end inside the block: the table's end lies past it.
    table.EndRow = row;
    table.End = row + verbSize;
    return table;
}

std::string SCUMMVerbName(uint32_t verb, uint8_t version)
{
    const uint32_t any = version == 8 ? 0xFFFFFFFFu : 0xFFu;
    return "verb " + std::to_string(verb) + (verb == any ? " (default)" : "");
}
