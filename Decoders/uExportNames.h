#pragma once
// Names of the files and folders a whole-game export writes. Every name that
// comes from a game file (a room's or an object's name, a bundle entry's) is
// made safe first: one path component of plain characters, so that no name
// of a damaged or hostile file can reach outside the export's folder.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

// Longest name SafeFileName gives, in bytes; file systems take 255.
constexpr size_t kMaxSafeNameLength = 120;

// The text as one file name: letters, digits, '.', '-' and '_' kept, a
// blank as '-', every other byte (path separators, control characters,
// bytes of 80h and above) as '_'; leading dots as '_', so that neither "."
// nor ".." nor a hidden name comes out; cut to kMaxSafeNameLength; "_" for
// an empty text.
std::string SafeFileName(std::string_view text);

// "012" for 12, "012-lab" with a name (made safe); numbers of more digits
// stay whole.
std::string NumberedName(int32_t number, const std::string &name = {});

// Claims names within folders, so that two outputs never share one: the
// second claim of "a" + ".txt" in a folder gets "a~2.txt", the third
// "a~3.txt". Folders and names are compared as given.
class TUniqueNames {
public:
    std::string Claim(const std::string &folder, const std::string &stem, const std::string &extension = {});

private:
    std::map<std::string, std::set<std::string>> claimed_;
    std::map<std::string, std::map<std::string, int>> next_;  // per folder and name: the next number to try
};

// Joins a relative path of safe components ("rooms/012-lab/room.png") to a
// folder. Raises EDelvorinError for a path that is absolute or has an empty,
// "." or ".." component: those never come from SafeFileName, and a path
// that has one would not stay inside the folder.
std::string PathInside(const std::string &folder, const std::string &relative);
