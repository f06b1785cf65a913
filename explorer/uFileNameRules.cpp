#include "uFileNameRules.h"

#include <algorithm>

bool IsValidFileName(const std::string &name)
{
    return !name.empty() && std::none_of(name.begin(), name.end(), IsForbiddenFileNameChar);
}

std::string DumpFileName(const TBlock &block)
{
    // An entry's dump is the entry's file itself.
    const bool entry = !IdentifyBlock(block).EntryName.empty();
    return OfferedFileName(block, entry ? std::string() : std::string(".") + kDumpFileExtension);
}
