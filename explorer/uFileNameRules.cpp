/*
 * One character test serves both uses: validation stops at the first forbidden character, while
 * sanitizing replaces each one in place, so the length stays the same.
 */
#include "uFileNameRules.h"

#include <cstring>

bool IsForbiddenFileNameChar(char c)
{
    // Where char is signed, bytes from 128 up would be negative and pass as codes below 32.
    const auto code = static_cast<unsigned char>(c);
    return code < 32 || (c != '\0' && std::strchr("\"*/:<>?\\|", c) != nullptr);
}

bool IsValidFileName(const std::string &name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (IsForbiddenFileNameChar(c))
            return false;
    return true;
}

std::string SanitizeFileName(std::string name)
{
    for (char &c : name)
        if (IsForbiddenFileNameChar(c))
            c = '_';
    return name;
}

std::string DumpFileName(const TBlock &block)
{
    std::string name = block.Name;
    if (name.empty()) {
        name = block.Spec ? block.Spec->Tag : std::string();
        if (name.find('.') == std::string::npos)
            name += std::string(".") + kDumpFileExtension;
    }
    return SanitizeFileName(std::move(name));
}
