#pragma once
// Where the hex viewer's "Go to" lands. No Qt.
#include <cstdint>

enum class THexGotoRelation { Block, CurrentPosition, File };

// The byte index within the block for the value v taken relative to the
// block's start, the caret or the file's start (not yet clamped to the block).
inline int64_t HexGotoTarget(int64_t value, THexGotoRelation relation, int64_t caret, int64_t blockOffset)
{
    switch (relation) {
    case THexGotoRelation::Block: return value;
    case THexGotoRelation::CurrentPosition: return caret + value;
    case THexGotoRelation::File: return value - blockOffset;
    }
    return value;
}

// Only a jump relative to the caret may go backwards.
inline bool HexGotoValueAllowed(int64_t value, THexGotoRelation relation)
{
    return value >= 0 || relation == THexGotoRelation::CurrentPosition;
}
