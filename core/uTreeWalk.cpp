#include "uTreeWalk.h"

#include "uAnalyzer.h"
#include "uFormat.h"

namespace {

// Whether a block lies in a block of its own type that starts where it
// starts: that block again, seen through a part of itself (a bundle entry
// pointing back at its bundle's first byte, with a size of its own).
bool withinItself(const TBlock &block)
{
    for (const TBlock *outer = block.Parent; outer; outer = outer->Parent)
        if (outer->Offset == block.Offset && outer->Spec == block.Spec)
            return true;
    return false;
}

} // namespace

bool TWalkGuard::Enter(const TBlock &block, int depth)
{
    int parentType = block.Parent && block.Parent->Spec ? block.Parent->Spec->Index : -1;
    bool fresh = !withinItself(block) && entered_.emplace(block.Offset, block.Size, block.Spec->Index, parentType).second;
    if (fresh && depth < TAnalyzer::kMaxTreeDepth)
        return true;
    if (!warned_) {
        warned_ = true;
        if (fresh)
            log_.Warning(Format("Blocks are nested deeper than %d levels at 0x%x; the walk goes no deeper",
                                {TAnalyzer::kMaxTreeDepth, block.Offset}));
        else
            log_.Warning(Format("Block \"%s\" at 0x%x contains itself; the walk does not enter it again",
                                {block.Spec->Tag, block.Offset}));
    }
    return false;
}
