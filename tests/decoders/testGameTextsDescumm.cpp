// The texts of every script of the shared games against descumm, a
// disassembler of these scripts written by others: each string descumm shows
// in a script's statements is one of ours for that script, with the same
// characters and control codes, in the same order.
#include "realScriptSupport.h"
#include "scummSourceSupport.h"
#include "uGameTextForm.h"
#include "uGameTexts.h"
#include "uSCUMMFile.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace dectest;

namespace {

// A string as a run of pieces: characters, or the name of a control code.
struct TPiece {
    bool Control = false;
    std::string Text;
    bool operator==(const TPiece &) const = default;
};
using TPieces = std::vector<TPiece>;

std::string shown(const TPieces &pieces)
{
    std::string text;
    for (const TPiece &piece : pieces)
        text += piece.Control ? "<" + piece.Text + ">" : piece.Text;
    return text;
}

void addCharacters(TPieces &pieces, const std::string &characters)
{
    if (characters.empty())
        return;
    if (!pieces.empty() && !pieces.back().Control)
        pieces.back().Text += characters;
    else
        pieces.push_back({false, characters});
}

// ---- descumm's side --------------------------------------------------------------

// The functions descumm writes for the control codes of a message.
bool isControlName(const std::string &name)
{
    static const char *const names[] = {"newline", "keepText", "wait",     "getInt",    "getVerb",   "getName",
                                        "getString", "startAnim", "sound", "setColor", "unknown13", "setFont"};
    for (const char *known : names)
        if (name == known)
            return true;
    return name.rfind("unknown", 0) == 0;
}

bool isIdentifier(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// A quoted string at at ("\\", "\"" and "\xNN" escaped) or a control
// function call; at moves past it.
bool readItem(const std::string &line, size_t &at, TPieces &pieces)
{
    if (at < line.size() && line[at] == '"') {
        std::string characters;
        size_t i = at + 1;
        for (; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] != '\\' || i + 1 >= line.size()) {
                characters += line[i];
            } else if (line[i + 1] == 'x' && i + 3 < line.size()) {
                characters += char(std::stoi(line.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else {
                characters += line[++i];
            }
        }
        if (i >= line.size())
            return false;
        addCharacters(pieces, characters);
        at = i + 1;
        return true;
    }
    // A function of its own, not an operation of another ("verbOps.setColor").
    if (at > 0 && (isIdentifier(line[at - 1]) || line[at - 1] == '.'))
        return false;
    size_t end = at;
    while (end < line.size() && isIdentifier(line[end]))
        ++end;
    if (end == at || end >= line.size() || line[end] != '(' || !isControlName(line.substr(at, end - at)))
        return false;
    int depth = 0;
    size_t i = end;
    for (; i < line.size(); ++i) {
        depth += line[i] == '(' ? 1 : line[i] == ')' ? -1 : 0;
        if (depth == 0)
            break;
    }
    if (i >= line.size())
        return false;
    pieces.push_back({true, line.substr(at, end - at)});
    at = i + 1;
    return true;
}

// The string expressions of one line of descumm: items joined by " + ".
std::vector<TPieces> descummStrings(const std::string &line)
{
    std::vector<TPieces> strings;
    for (size_t at = 0; at < line.size();) {
        TPieces pieces;
        size_t end = at;
        if (!readItem(line, end, pieces)) {
            ++at;
            continue;
        }
        while (line.compare(end, 3, " + ") == 0) {
            size_t next = end + 3;
            if (!readItem(line, next, pieces))
                break;
            end = next;
        }
        strings.push_back(std::move(pieces));
        at = end;
    }
    return strings;
}

// ---- our side ---------------------------------------------------------------------

// A message's bytes read by the engine's rules (versions 3 to 7): after an
// escape byte a code, then none (1, 2, 3, 8), fourteen (10) or two bytes
// (the others; a variable of versions 3 to 5 with bit 13 set names its index
// in two more).
TPieces piecesOf(const std::string &bytes, uint8_t version)
{
    static const std::map<int, std::string> names = {
        {1, "newline"}, {2, "keepText"}, {3, "wait"}, {4, "getInt"}, {5, "getVerb"}, {6, "getName"},
        {7, "getString"}, {9, "startAnim"}, {10, "sound"}, {12, "setColor"}, {13, "unknown13"}, {14, "setFont"}};
    TPieces pieces;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t c = uint8_t(bytes[i]);
        if (c != 0xFF && c != 0xFE) {
            addCharacters(pieces, std::string(1, char(c)));
            continue;
        }
        const int code = i + 1 < bytes.size() ? uint8_t(bytes[++i]) : -1;
        auto name = names.find(code);
        pieces.push_back({true, name != names.end() ? name->second : "unknown" + std::to_string(code)});
        if (code == 10)
            i += 14;
        else if (code >= 4 && code <= 7)
            i += version <= 5 && i + 2 < bytes.size() && (uint8_t(bytes[i + 2]) & 0x20) ? 4 : 2;
        else if (code != 1 && code != 2 && code != 3 && code != 8)
            i += 2;
    }
    return pieces;
}

// Returns how many strings descumm shows.
size_t expectDescummStrings(TOpenFile &file, TBlock &block, uint8_t version)
{
    SCOPED_TRACE(block.Spec->Tag + " at " + std::to_string(block.Offset));
    std::vector<TPieces> ours;
    TGameTexts texts(file.Context());
    texts.Collect(file.Path(), &block, [&](const TGameText &text) {
        if (!text.Text.empty())
            ours.push_back(piecesOf(GameTextBytes(text.Text, version), version));
    });
    const std::vector<uint8_t> bytes = file.Context().Files.GetFile(file.Path())->ReadBytes(block.Offset, block.Size);
    const std::string path = ScratchFolder() + "/script.bin";
    fixtures::WriteFile(path, bytes);
    std::vector<TPieces> theirs;
    for (const std::string &line : scripttest::DescummLines(path, version))
        for (TPieces &string : descummStrings(line))
            theirs.push_back(std::move(string));
    EXPECT_EQ(theirs.size(), ours.size());
    for (size_t i = 0; i < std::min(theirs.size(), ours.size()); ++i)
        EXPECT_EQ(shown(ours[i]), shown(theirs[i])) << "string " << i;
    return theirs.size();
}

struct TGame {
    const char *File;
    uint8_t Version;
    size_t Strings;  // how many descumm shows in all
};

class GameTextsDescumm : public testing::TestWithParam<TGame> {};

} // namespace

TEST_P(GameTextsDescumm, EveryScriptsStringsAsDescummShowsThem)
{
    if (!scripttest::HaveDescumm())
        GTEST_SKIP() << "descumm is not installed (" << scripttest::DescummPath << ")";
    const TGame game = GetParam();
    if (!HaveSharedData(game.File))
        GTEST_SKIP() << "real game files not found at " << SharedData(game.File);
    const std::string path = SharedData(game.File);
    const bool folder = std::filesystem::is_directory(path);
    std::vector<std::string> files;
    if (folder) {
        for (const auto &entry : std::filesystem::directory_iterator(path))
            files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(path);
    }
    size_t strings = 0;
    for (const std::string &name : files) {
        TOpenFile file(name);
        file.Context().Files.GetFile(name)->SetGameVersion(game.Version);
        for (TBlock *block : ScriptBlocksOf(file))
            strings += expectDescummStrings(file, *block, game.Version);
    }
    EXPECT_EQ(strings, game.Strings);
}

INSTANTIATE_TEST_SUITE_P(Games, GameTextsDescumm,
                         testing::Values(TGame{"scumm6-road/scummc6.001", 6, 115}, TGame{"scumm7-road/scummc7.001", 7, 94},
                                         TGame{"scumm5-blocks", 5, 157}),
                         [](const testing::TestParamInfo<TGame> &info) {
                             std::string name = std::filesystem::path(info.param.File).filename().string();
                             std::replace_if(name.begin(), name.end(), [](char c) { return !isIdentifier(c); }, '_');
                             return name;
                         });
