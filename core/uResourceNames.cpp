// The words and texts of resources: kinds, descriptions and addresses.
#include "uResourceIndex.h"

#include "uErrors.h"

#include <cstdlib>

namespace {

// Key is the exact spelling that addresses use and that parsing compares against; Word is for
// messages and may contain a space.
struct TKindNames {
    TResourceKind Kind;
    const char *Key;
    const char *Word;
};

// None has no row, which is why its key and word come out empty. A new kind needs a row here, and
// its key also belongs in the list that ParseResourceAddress spells out in its error.
const TKindNames kKinds[] = {
    {TResourceKind::Room, "room", "room"},
    {TResourceKind::Script, "script", "script"},
    {TResourceKind::LocalScript, "local-script", "local script"},
    {TResourceKind::EntryScript, "entry-script", "entry script"},
    {TResourceKind::ExitScript, "exit-script", "exit script"},
    {TResourceKind::Object, "object", "object"},
    {TResourceKind::ObjectImage, "object-image", "object image"},
    {TResourceKind::Costume, "costume", "costume"},
    {TResourceKind::Sound, "sound", "sound"},
    {TResourceKind::Charset, "charset", "charset"},
};

// Returns null for a kind without a row, so callers have to test the result.
const TKindNames *namesOf(TResourceKind kind)
{
    for (const TKindNames &names : kKinds)
        if (names.Kind == kind)
            return &names;
    return nullptr;
}

// A decimal number of at most nine digits, or -1.
int32_t parseNumber(const std::string &text)
{
    // Nine digits reach 999999999 at most, which fits an int32_t; ten could overflow it. Signs and
    // blanks are refused below, so -1 can only mean failure. Leading zeros are allowed and stay
    // decimal: "007" gives 7.
    if (text.empty() || text.size() > 9)
        return -1;
    for (char c : text)
        if (c < '0' || c > '9')
            return -1;
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

} // namespace

const char *ResourceKindKey(TResourceKind kind)
{
    const TKindNames *names = namesOf(kind);
    return names ? names->Key : "";
}

// The comparison is exact and case-sensitive, so "Room" yields None.
TResourceKind ResourceKindFromKey(const std::string &key)
{
    for (const TKindNames &names : kKinds)
        if (key == names.Key)
            return names.Kind;
    return TResourceKind::None;
}

const char *ResourceKindWord(TResourceKind kind)
{
    const TKindNames *names = namesOf(kind);
    return names ? names->Word : "";
}

std::string DescribeResource(const TResourceId &id)
{
    if (!id.IsKnown())
        return {};
    const std::string number = std::to_string(id.Number);
    // The name carries its blank in front and the room text carries its blank behind, so either
    // can be empty without leaving a stray space: "room 12 local script 200" shrinks to "local
    // script 200".
    const std::string named = id.Name.empty() ? std::string() : " " + id.Name;
    const std::string inRoom = id.Room >= 0 ? "room " + std::to_string(id.Room) + " " : std::string();
    switch (id.Kind) {
    case TResourceKind::None:
        return {};
    case TResourceKind::Room:
        return "room " + number + named;
    case TResourceKind::LocalScript:
        return inRoom + "local script " + number;
    case TResourceKind::EntryScript:
        return inRoom + "entry script";
    case TResourceKind::ExitScript:
        return inRoom + "exit script";
    // The room is left out here, even when it is known.
    case TResourceKind::Object:
    case TResourceKind::ObjectImage:
        return "object " + number + named;
    default:
        return std::string(ResourceKindWord(id.Kind)) + " " + number;
    }
}

std::string ResourceNumberText(const TResourceId &id)
{
    if (!id.IsKnown())
        return {};
    if (id.Kind == TResourceKind::LocalScript && id.Room >= 0)
        return std::to_string(id.Room) + "/" + std::to_string(id.Number);
    return std::to_string(id.Number);
}

// Yields only text that ParseResourceAddress can read back. Negative numbers are refused because
// the parser accepts digits alone, and a local script needs its room before the slash.
std::string ResourceAddress(const TResourceId &id)
{
    if (!id.IsKnown() || id.Number < 0 || (id.Kind == TResourceKind::LocalScript && id.Room < 0))
        return {};
    return std::string(ResourceKindKey(id.Kind)) + ":" + ResourceNumberText(id);
}

// Checks only the part before the first colon. "room:abc" passes here and is rejected later by
// ParseResourceAddress, while "C:" followed by a path fails because "C" is no key.
bool LooksLikeResourceAddress(const std::string &text)
{
    const size_t colon = text.find(':');
    return colon != std::string::npos && ResourceKindFromKey(text.substr(0, colon)) != TResourceKind::None;
}

// Traced for "local-script:12/200": the key before the colon gives the kind, "12/200" remains, the
// slash splits it, Room becomes 12 and Number 200.
TResourceAddress ParseResourceAddress(const std::string &text)
{
    const size_t colon = text.find(':');
    TResourceAddress address;
    // Without a colon the kind is None, so the error below is raised before colon is used as a
    // position.
    address.Kind = colon == std::string::npos ? TResourceKind::None : ResourceKindFromKey(text.substr(0, colon));
    if (address.Kind == TResourceKind::None)
        throw EDelvorinError("\"" + text + "\" names no kind of resource (room, script, local-script, entry-script, "
                             "exit-script, object, object-image, costume, sound, charset)");
    const std::string key = ResourceKindKey(address.Kind);
    std::string number = text.substr(colon + 1);
    if (address.Kind == TResourceKind::LocalScript) {
        const size_t slash = number.find('/');
        if (slash == std::string::npos)
            throw EDelvorinError("\"" + text + "\": a local script is named by its room and number, as in " + key +
                                 ":12/200");
        // The room is taken before number is cut down to the part after the slash. A second slash
        // stays in that part, so "12/200/3" fails as a number.
        address.Room = parseNumber(number.substr(0, slash));
        number = number.substr(slash + 1);
        if (address.Room < 0)
            throw EDelvorinError("\"" + text + "\": the room of a local script is a whole number, as in " + key +
                                 ":12/200");
    }
    // Empty text, a sign or more than nine digits all come back as -1 and end in the error below.
    address.Number = parseNumber(number);
    if (address.Number < 0)
        throw EDelvorinError("\"" + text + "\": the " + ResourceKindWord(address.Kind) + " is named by a whole number, as in " +
                             key + ":12");
    return address;
}

std::string DescribeAddress(const TResourceAddress &address)
{
    switch (address.Kind) {
    case TResourceKind::LocalScript:
        return "local script " + std::to_string(address.Number) + " of room " + std::to_string(address.Room);
    // Number holds the room for these two kinds; the Room field of an address is filled for local
    // scripts only.
    case TResourceKind::EntryScript:
    case TResourceKind::ExitScript:
        return std::string(ResourceKindWord(address.Kind)) + " of room " + std::to_string(address.Number);
    default:
        return std::string(ResourceKindWord(address.Kind)) + " " + std::to_string(address.Number);
    }
}

// Expects ascending numbers without duplicates, as TResourceIndex::Numbers returns them; the test
// for gaps relies on both.
std::string DescribeNumbers(const std::vector<int32_t> &numbers)
{
    if (numbers.empty())
        return "none";
    // Without gaps the span equals the count: 1 to 23 gives 23 - 1 + 1 = 23. Reading front and
    // back requires the check for an empty list above.
    const bool consecutive = numbers.back() - numbers.front() + 1 == static_cast<int32_t>(numbers.size());
    if (numbers.size() == 1)
        return std::to_string(numbers.front());
    // Two neighbours are still listed singly, as "3 and 4". More than five numbers with gaps are
    // shortened and counted: 1, 2, 3, 5, 7, 9 becomes "1 to 9 (6 of them)".
    if ((consecutive && numbers.size() > 2) || numbers.size() > 5)
        return std::to_string(numbers.front()) + " to " + std::to_string(numbers.back()) +
               (consecutive ? "" : " (" + std::to_string(numbers.size()) + " of them)");
    std::string text;
    // The separator goes in front of each number, with " and " before the last: 3, 7, 9 becomes
    // "3, 7 and 9".
    for (size_t i = 0; i < numbers.size(); ++i)
        text += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[i]);
    return text;
}
