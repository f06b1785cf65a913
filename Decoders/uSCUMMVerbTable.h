#pragma once
// The table of an object's verbs: for each verb the offset, counted from the
// first byte of the block that holds the table, at which the code that runs
// for it starts. In a "VERB" block the table follows the chunk header: rows
// of a verb byte and a 16-bit offset, ended by a 0 byte (version 8: a 32-bit
// verb and a 32-bit offset, ended by a 32-bit 0). The object code blocks of
// versions 3 and 4 ("OC") hold the table at byte 19 with the same rows; those
// of versions 1 and 2 at byte 15, with rows of a verb byte and an offset
// byte.
#include <cstdint>
#include <string>
#include <vector>

struct TSCUMMVerbEntry {
    uint32_t Verb = 0;
    uint32_t Offset = 0;  // of the verb's code
    uint32_t Row = 0;     // where the table row starts
};

struct TSCUMMVerbTable {
    std::vector<TSCUMMVerbEntry> Entries;
    uint32_t RowSize = 3;
    uint32_t EndSize = 1;  // of the 0 that ends the table
    uint32_t EndRow = 0;   // where that 0 starts
    uint32_t End = 0;      // the first byte after the table; past the block when it has no end
    bool Ended = false;
};

// Whether blocks of that type hold a verb table: "VERB", and the object code
// blocks of versions 1 to 4.
bool HoldsSCUMMVerbTable(uint8_t blockType);

// The table of a block of size bytes (header included) of that type and
// version.
TSCUMMVerbTable ReadSCUMMVerbTable(const uint8_t *block, uint32_t size, uint8_t version, uint8_t blockType);

// "verb 2"; the verb that any verb without a row of its own reaches is
// named "verb 255 (default)" (0xFFFFFFFF in version 8).
std::string SCUMMVerbName(uint32_t verb, uint8_t version);
