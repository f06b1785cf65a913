#pragma once
// Guards walks over a whole tree (searches, full listings) against damaged
// files: a block that contains itself (a bundle entry pointing back at its
// own bundle, say) would otherwise be descended into without end.
#include "uDVTypes.h"
#include "uLogger.h"

#include <set>
#include <tuple>

class TWalkGuard {
public:
    explicit TWalkGuard(const TLogger &log) : log_(log) {}

    // Whether a walk at this depth may descend into the block: not when the
    // same block (type, place, size, parent type) was entered before in this
    // walk, nor when it lies in a block of its type that starts where it
    // does, nor past the depth limit. Refusals are logged once per walk.
    bool Enter(const TBlock &block, int depth);

private:
    const TLogger &log_;
    std::set<std::tuple<int32_t, int32_t, uint8_t, int>> entered_;
    bool warned_ = false;
};
