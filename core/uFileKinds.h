#pragma once
// The kinds of file the program opens, grouped for the open dialog, and the
// game version of a resource file, known from its base name.
#include <cstdint>
#include <string>
#include <vector>

struct TDelvorinFileType {
    std::string Description;
    std::string Mask;  // one pattern, or several separated by ";"
    uint8_t Group;     // position in FileKindGroups()
};

struct TSCUMMFileVersion {
    std::string BaseName;  // lower case, without folder and extension
    uint8_t Version;
};

const std::vector<std::string> &FileKindGroups();
const std::vector<TDelvorinFileType> &FileKinds();
const std::vector<TSCUMMFileVersion> &GameVersions();

struct TOpenFilter {
    std::string Filter;        // "Name|patterns;|Name|patterns;|..."
    int DefaultIndex = 10;     // 1-based: "All Supported Files"
};
TOpenFilter BuildOpenFilter();

// Whether the file's name matches the mask of one of the kinds above
// (letter case ignored).
bool IsKnownFileKind(const std::string &path);

// The SCUMM version of the game a file belongs to, or 0 when not known.
uint8_t GetGameVersion(const std::string &fileName);

// File name helpers shared by the readers.
std::string FileNameOf(const std::string &path);  // without its folder
std::string BaseNameWithoutExtension(const std::string &path);
std::string ExtensionOf(const std::string &path);  // with its period, as stored
std::string DirectoryOf(const std::string &path);  // with a trailing "/", or empty
// The path of the regular file named so (letter case ignored) in the folder
// of path, or empty when there is none. Game files come in either case.
std::string FindFileBeside(const std::string &path, const std::string &name);
std::string ToUpperAscii(std::string text);
std::string ToLowerAscii(std::string text);
