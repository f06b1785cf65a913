/*
 * Turns game numbers and names found in game files into output names: text is filtered byte by
 * byte, numbers are padded, a record per folder keeps names apart, and a last check guards the
 * path that is joined.
 */
#include "uExportNames.h"

#include "uErrors.h"

#include <algorithm>
#include <filesystem>

std::string SafeFileName(std::string_view text)
{
    std::string name;
    name.reserve(std::min(text.size(), kMaxSafeNameLength));
    for (unsigned char c : text) {
        if (name.size() == kMaxSafeNameLength)
            break;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        // True while nothing but underscores stands in the name, so each dot of a leading run is
        // replaced: "..a" gives "__a", while "a.b" keeps its dot.
        if (c == '.' && name.find_first_not_of('_') == std::string::npos)
            name += '_';  // a leading dot
        else if (plain)
            name += char(c);
        else
            name += c == ' ' ? '-' : '_';
    }
    return name.empty() ? "_" : name;
}

std::string NumberedName(int32_t number, const std::string &name)
{
    // Widened before the sign is turned, because the lowest int32_t has no positive counterpart in
    // 32 bits.
    std::string digits = std::to_string(number < 0 ? -int64_t(number) : int64_t(number));
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    if (number < 0)
        digits.insert(0, "minus-");
    return name.empty() ? digits : digits + "-" + SafeFileName(name);
}

std::string TUniqueNames::Claim(const std::string &folder, const std::string &stem, const std::string &extension)
{
    std::set<std::string> &names = claimed_[folder];
    std::string name = stem + extension;
    // Where the numbering of this name goes on: thousands of entries of one
    // name cost one try each, not one per name before them.
    int &next = next_[folder][name];
    // A new counter starts at 0 and is raised to 2; the loop below also steps over a numbered name
    // that was claimed in its own right.
    next = std::max(next, 2);
    while (!names.insert(name).second)
        name = stem + "~" + std::to_string(next++) + extension;
    return name;
}

std::string PathInside(const std::string &folder, const std::string &relative)
{
    // Checked before joining, since joining an absolute path would drop the folder.
    const std::filesystem::path path(relative);
    bool safe = !relative.empty() && !path.is_absolute();
    for (const auto &part : path)
        safe = safe && !part.empty() && part != "." && part != "..";
    if (!safe)
        throw EDelvorinError("the output name \"" + relative + "\" would not stay inside the export's folder");
    return (std::filesystem::path(folder) / path).string();
}
