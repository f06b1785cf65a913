#include "uExportNames.h"

#include "uErrors.h"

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
    for (int n = 2; !names.insert(name).second; ++n)
        name = stem + "~" + std::to_string(n) + extension;
    return name;
}

std::string PathInside(const std::string &folder, const std::string &relative)
{
    const std::filesystem::path path(relative);
    bool safe = !relative.empty() && !path.is_absolute();
    for (const auto &part : path)
        safe = safe && !part.empty() && part != "." && part != "..";
    if (!safe)
        throw EDelvorinError("the output name \"" + relative + "\" would not stay inside the export's folder");
    return (std::filesystem::path(folder) / path).string();
}
