/*
 * Holds the fixed tables of file kinds and game names, and the path helpers that split, compare
 * and find file names. The mask table serves two users: IsKnownFileKind matches a name against it,
 * and BuildOpenFilter turns it into the text of the open dialog. The game version comes from a
 * separate table, looked up by the lower-case base name. The tables are built on first use and do
 * not change afterwards, so the references handed out stay valid.
 */
#include "uFileKinds.h"

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>

const std::vector<std::string> &FileKindGroups()
{
    // The order matters: the kinds refer to these names by position, and BuildOpenFilter writes
    // them in this order.
    static const std::vector<std::string> groups = {
        "Main Resource Files", "Directory Files", "Bundle Files",
        "De-bundled Files", "Monster Sound Files", "SMUSH Files",
        "Savegame Files", "FLUP Files", "Delvorin Internal Files",
    };
    return groups;
}

const std::vector<TDelvorinFileType> &FileKinds()
{
    static const std::vector<TDelvorinFileType> kinds = {
        {"SCUMM Main Resource File", "*.001", 0},
        {"New SCUMM Main Resource File", "*.la1", 0},
        {"New SCUMM Main Resource File", "*.la2", 0},
        {"Old SCUMM Room File", "*.lfl", 0},
        {"Old SCUMM Main Resource File", "*.lec", 0},
        {"Sam & Max Main Resource File", "*.sm1", 0},
        {"SCUMM Directory File", "*.000", 1},
        {"New SCUMM Directory File", "*.la0", 1},
        {"Sam & Max Directory File", "*.sm0", 1},
        {"LucasArts Language Table File", "*.tab", 1},
        {"EMI Bundle", "*.m4b", 2},
        {"Long Filename Bundle", "*.lab", 2},
        {"8.3 Filename Bundle", "*.bun", 2},
        {"iMUSE File", "*.imu", 3},
        {"iMUSE File", "*.imc", 3},
        {"iMUSE File", "*.imx", 3},
        {"LucasArts Font File", "*.laf", 3},
        {"GrimE Lip Synch File", "*.lip", 3},
        {"GrimE/JK 3D Object File", "*.3do", 3},
        {"GrimE Costume File", "*.cos", 3},
        {"GrimE/JK Material File", "*.mat", 3},
        {"GrimE/JK Animation Key File", "*.key", 3},
        {"GrimE/JK Bitmap File", "*.bm", 3},
        {"GrimE Z-Buffer Bitmap File", "*.zbm", 3},
        {"GrimE/JK Color Map File", "*.cmp", 3},
        {"Leia Room Setup File", "*.set", 3},
        {"Compiled Lua File", "*.lua", 3},
        {"Monster Sound File", "*.sou", 4},
        {"SMUSH Animation File", "*.san", 5},
        {"Compressed SMUSH Animation File", "*.snm", 5},
        {"SMUSH-style Font File", "*.nut", 5},
        {"LucasArts Savegame file", "*.0*;*.9*;*.s0*;*.s1*;*.s2*;*.s3*;*.s4*;*.s5*", 6},
        {"FLUP File", "*.flu", 7},
        {"Delvorin Dumped File", "*.dvb", 8},
        {"Delvorin Bookmark File", "*.dvm", 8},
    };
    return kinds;
}

const std::vector<TSCUMMFileVersion> &GameVersions()
{
    // The names must be in lower case, because GetGameVersion lowers only the name it looks up.
    static const std::vector<TSCUMMFileVersion> versions = {
        {"monkey1", 5}, {"mi2demo", 5}, {"monkey2", 5}, {"fate", 5},
        {"atlantis", 5}, {"dottdemo", 6}, {"tentacle", 6}, {"samdemo", 6},
        {"samnmax", 6}, {"ft", 7}, {"dig", 7}, {"comi", 8},
    };
    return versions;
}

bool IsKnownFileKind(const std::string &path)
{
    // DirectoryOf keeps the trailing slash, so cutting off its length leaves the bare file name.
    const std::string name = path.substr(DirectoryOf(path).size());
    for (const auto &kind : FileKinds()) {
        size_t start = 0;
        while (start <= kind.Mask.size()) {
            // The last pattern has no ";" behind it, so its end is the end of the mask.
            // "*.0*;*.9*" gives the ranges 0 to 4 and 5 to 9; start then becomes 10, past the size
            // of 9, and the loop ends.
            const size_t end = std::min(kind.Mask.find(';', start), kind.Mask.size());
            const std::string pattern = kind.Mask.substr(start, end - start);
            if (!pattern.empty() && ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
                return true;
            start = end + 1;
        }
    }
    return false;
}

TOpenFilter BuildOpenFilter()
{
    TOpenFilter result;
    std::string &f = result.Filter;
    // Each group becomes one name and pattern pair, its masks joined with ";". A kind whose Group
    // matches no position would be missing here but still appear under "All Supported Files".
    for (size_t g = 0; g < FileKindGroups().size(); ++g) {
        f += FileKindGroups()[g] + "|";
        for (const auto &kind : FileKinds())
            if (kind.Group == g)
                f += kind.Mask + ";";
        f += "|";
    }
    f += "All Supported Files|";
    for (const auto &kind : FileKinds())
        f += kind.Mask + ";";
    f += "|All Files|*.*";
    // The nine groups take the entries 1 to 9, so "All Supported Files" is the tenth; adding or
    // removing a group means changing this number too.
    result.DefaultIndex = 10;
    return result;
}

std::string ToUpperAscii(std::string text)
{
    // Only a to z change, whatever the locale, so the bytes of UTF-8 letters outside ASCII pass
    // through intact.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : char(c); });
    return text;
}

std::string ToLowerAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : char(c); });
    return text;
}

std::string FileNameOf(const std::string &path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string BaseNameWithoutExtension(const std::string &path)
{
    std::string name = FileNameOf(path);
    // Only the last period counts: "a.b.lfl" gives "a.b" here and ".lfl" in ExtensionOf.
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ExtensionOf(const std::string &path)
{
    std::string name = FileNameOf(path);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string DirectoryOf(const std::string &path)
{
    // The slash stays in the result, so a file name can be appended directly; a path without a
    // folder gives an empty text.
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FindFileBeside(const std::string &path, const std::string &name)
{
    namespace fs = std::filesystem;
    const std::string folder = DirectoryOf(path);
    std::error_code error;
    const fs::path exact = fs::path(folder) / name;
    // The exact spelling is tried first, so it wins when the folder also holds names that differ
    // only in letter case, and the folder need not be listed.
    if (fs::is_regular_file(exact, error))
        return exact.string();
    const std::string wanted = ToLowerAscii(name);
    // The error code form is used so that a folder that cannot be read ends the loop and gives an
    // empty result instead of an exception.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), error), end; !error && it != end;
         it.increment(error)) {
        if (ToLowerAscii(it->path().filename().string()) == wanted && it->is_regular_file(error))
            return (fs::path(folder) / it->path().filename()).string();
    }
    return {};
}

uint8_t GetGameVersion(const std::string &fileName)
{
    std::string base = ToLowerAscii(BaseNameWithoutExtension(fileName));
    for (const auto &entry : GameVersions())
        if (entry.BaseName == base)
            return entry.Version;
    return 0;
}
