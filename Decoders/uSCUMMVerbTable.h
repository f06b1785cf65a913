#pragma once
// The table at the start of a "VERB" block: for each verb of the object the
// offset, counted from the block's first byte, at which the code that runs
// for it starts. Rows are a verb byte and a 16-bit offset, ended by a 0
// byte; in version 8 a 32-bit verb and a 32-bit offset, ended by a 32-bit 0.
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

// The table of a block of size bytes (header included) of that version.
TSCUMMVerbTable ReadSCUMMVerbTable(const uint8_t *block, uint32_t size, uint8_t version);

// "verb 2"; the verb that any verb without a row of its own reaches is
// named "verb 255 (default)" (0xFFFFFFFF in version 8).
std::string SCUMMVerbName(uint32_t verb, uint8_t version);
