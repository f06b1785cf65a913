/*
 * Tests names against a shared forbidden-character predicate and builds dump names from a block's
 * identity, which the block overload works out first.
 */
#include "uFileNameRules.h"

#include <algorithm>

bool IsValidFileName(const std::string &name)
{
    return !name.empty() && std::none_of(name.begin(), name.end(), IsForbiddenFileNameChar);
}

std::string DumpFileName(const TBlockIdentity &identity)
{
    // An entry's dump is the entry's file itself.
    const bool entry = !identity.EntryName.empty();
    // An empty extension leaves the entry's name without an added ".dvb".
    return OfferedFileName(identity, entry ? std::string() : std::string(".") + kDumpFileExtension);
}

std::string DumpFileName(const TBlock &block) { return DumpFileName(IdentifyBlock(block)); }
