// Every text of the small games of each generation, with its place: the
// room names of the index, object names, the messages of every script and
// of the objects' verbs, in file order; each text gives back the bytes at
// its place.
#include "decoderTestSupport.h"
#include "gameFixtures.h"
#include "uGameTextForm.h"
#include "uGameTexts.h"
#include "uSCUMMFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>

using namespace dectest;
using fixtures::Game;
using fixtures::Scripts;

namespace {

struct TGameFiles {
    const char *What;
    std::function<Game()> Make;
    const char *Resource;  // the names the files are written under
    const char *Index;
    uint8_t Version;
    uint8_t ResourceKey, IndexKey;  // the XOR keys the files are stored with
};

const TGameFiles kGames[] = {
    {"version 8", [] { return fixtures::ChunkedGame(8, Scripts::Talking); }, "game.la1", "game.la0", 8, 0x00, 0x00},
    {"version 7", [] { return fixtures::ChunkedGame(7, Scripts::Talking); }, "game.001", "game.000", 7, 0x69, 0x69},
    {"version 6", [] { return fixtures::ChunkedGame(6, Scripts::Talking); }, "game.001", "game.000", 6, 0x69, 0x69},
    {"version 5", [] { return fixtures::ChunkedGame(5, Scripts::Talking); }, "game.001", "game.000", 5, 0x69, 0x69},
    {"version 4", [] { return fixtures::LecGame(Scripts::Talking); }, "DISK01.LEC", "000.LFL", 4, 0x69, 0x00},
    {"version 3", [] { return fixtures::OldRoomGame(Scripts::Talking); }, "03.LFL", "00.LFL", 3, 0xFF, 0xFF},
    {"version 1", [] { return fixtures::EarlyGame(Scripts::Talking); }, "03.LFL", "00.LFL", 1, 0xFF, 0xFF},
};

struct TRow {
    int32_t Room;
    std::string Resource, Kind, Text;
    bool operator==(const TRow &) const = default;
};

std::ostream &operator<<(std::ostream &out, const TRow &row)
{
    return out << row.Room << " | " << row.Resource << " | " << row.Kind << " | " << row.Text;
}

// What the fixture games hold (gameFixtures.h), in file order: each room's
// name, then its objects' names and verbs, its room scripts and its global
// scripts; room 7 "hall" first where the game has it.
std::vector<TRow> expectedRows(uint8_t version)
{
    const std::string say = version >= 6 || version <= 2 ? "say-line-simple-default" : "print-string";
    const std::string wait = version == 8 ? "\\255\\003\\000\\000\\000\\000" : version <= 2 ? "\\003" : "\\255\\003";
    auto talk = [&](int room, const std::string &resource, const std::string &key) {
        return TRow{room, resource, say, key + " waits" + wait + "then ends"};
    };
    // Versions 1 to 4 keep an object's name before its code, the later
    // versions after it.
    auto object = [&](std::vector<TRow> &rows, int room, int number, const std::string &name) {
        const std::string resource = "object " + std::to_string(number);
        const TRow named{room, resource, "object-name", name};
        const TRow verb = talk(room, resource + " verb 1", "object" + std::to_string(number));
        if (version <= 4)
            rows.insert(rows.end(), {named, verb});
        else
            rows.insert(rows.end(), {verb, named});
    };
    std::vector<TRow> rows;
    if (version != 3 && version != 1) {
        rows.push_back({7, "room 7", "room-name", "hall"});
        object(rows, 7, 90, "lamp");
        rows.push_back(talk(7, "local script 201", "local201"));
        rows.push_back(talk(7, "script 5", "script5"));
        rows.push_back(talk(7, "script 43", "script43"));
    }
    if (version != 1)
        rows.push_back({3, "room 3", "room-name", "lab"});
    object(rows, 3, 86, "door");
    rows.push_back(talk(3, "exit script", "exit3"));
    rows.push_back(talk(3, "entry script", "entry3"));
    if (version != 1)
        rows.push_back(talk(3, "local script 200", "local200"));
    rows.push_back(talk(3, "script 42", "script42"));
    return rows;
}

// A fixture game written to the test's folder, its resource file open.
struct TGameOnDisk {
    explicit TGameOnDisk(const TGameFiles &game)
        : Files(game.Make()), Folder(ScratchFolder() + "/" + std::to_string(game.Version)),
          File((std::filesystem::create_directories(Folder), std::to_string(game.Version) + "/" + game.Resource),
               Files.Resource)
    {
        fixtures::WriteFile(Folder + "/" + game.Index, Files.Index);
        File.Context().Files.GetFile(File.Path())->SetGameVersion(game.Version);
    }
    Game Files;
    std::string Folder;
    TOpenFile File;
};

std::vector<TGameText> textsOf(TOpenFile &file, TBlock *block = nullptr)
{
    std::vector<TGameText> texts;
    TGameTexts collector(file.Context());
    collector.Collect(file.Path(), block, [&](const TGameText &text) { texts.push_back(text); });
    return texts;
}

} // namespace

TEST(GameTexts, EveryTextOfTheSmallGameOfEachGeneration)
{
    for (const TGameFiles &game : kGames) {
        SCOPED_TRACE(game.What);
        TGameOnDisk disk(game);
        std::vector<TRow> rows;
        for (const TGameText &text : textsOf(disk.File))
            rows.push_back({text.Room, text.Resource, text.Kind, text.Text});
        EXPECT_EQ(rows, expectedRows(game.Version));
        EXPECT_TRUE(disk.File.Warnings().empty()) << disk.File.Warnings().front();
    }
}

// The place of each text holds its bytes, up to the 0 that ends them: in the
// resource file, or (room names, stored with their bits inverted) in the
// index.
TEST(GameTexts, EachPlaceHoldsTheTextsBytes)
{
    for (const TGameFiles &game : kGames) {
        SCOPED_TRACE(game.What);
        TGameOnDisk disk(game);
        for (const TGameText &text : textsOf(disk.File)) {
            SCOPED_TRACE(text.Resource + " " + text.Kind);
            const bool inIndex = text.File == game.Index;
            EXPECT_TRUE(inIndex || text.File == game.Resource) << text.File;
            const Bytes &stored = inIndex ? disk.Files.Index : disk.Files.Resource;
            const uint8_t key = (inIndex ? game.IndexKey : game.ResourceKey) ^ (text.Kind == "room-name" ? 0xFF : 0);
            const std::string bytes = GameTextBytes(text.Text, game.Version);
            const size_t at = size_t(text.Block + text.Offset);
            ASSERT_LT(at + bytes.size(), stored.size());
            for (size_t i = 0; i <= bytes.size(); ++i)
                EXPECT_EQ(uint8_t(stored[at + i] ^ key), i < bytes.size() ? uint8_t(bytes[i]) : 0) << "byte " << i;
        }
    }
}

// A room's texts alone: its name, its objects and scripts, none of the
// other room's.
TEST(GameTexts, TextsOfOneRoom)
{
    TGameOnDisk disk(kGames[3]);  // version 5
    TBlock &lab = disk.File.At({0, 2});  // after the room offset table and room 7
    ASSERT_EQ(lab.Offset, int32_t(disk.Files.At.at("room3.container")));
    std::vector<TRow> rows;
    for (const TGameText &text : textsOf(disk.File, &lab))
        rows.push_back({text.Room, text.Resource, text.Kind, text.Text});
    const std::vector<TRow> all = expectedRows(5);
    EXPECT_EQ(rows, std::vector<TRow>(all.begin() + 6, all.end()));
}

// The texts of the shared games: each text gives back the bytes at its place
// (the string constants of compiled Lua stored with their bits inverted),
// and what ends them follows: a 0 byte, or the end of a Lua string.
TEST(GameTexts, PlacesOfTheSharedGamesHoldTheirTexts)
{
    // The road games: their scripts' strings (as many as descumm shows), one
    // empty, and their objects' names; the room of a commercial game: the
    // names of its twenty objects, all empty.
    struct TFile {
        const char *Name;
        uint8_t Version;
        size_t Texts;
    } files[] = {{"scumm6-road/scummc6.001", 6, 126}, {"scumm7-road/scummc7.001", 7, 104},
                 {"scumm5-blocks/someroom.dump", 5, 20}, {"grim/scripts.lab", 0, 112}};
    for (const TFile &shared : files) {
        SCOPED_TRACE(shared.Name);
        if (!HaveSharedData(shared.Name))
            GTEST_SKIP() << "real game files not found at " << SharedData(shared.Name);
        TOpenFile file(SharedData(shared.Name));
        if (shared.Version)
            file.Context().Files.GetFile(file.Path())->SetGameVersion(shared.Version);
        const Bytes stored = fixtures::ReadFile(file.Path());
        const std::vector<TGameText> texts = textsOf(file);
        EXPECT_EQ(texts.size(), shared.Texts);
        for (const TGameText &text : texts) {
            SCOPED_TRACE(text.Resource + " at " + std::to_string(text.Block) + "+" + std::to_string(text.Offset));
            const bool lua = text.Kind == "lua-string";
            const std::string bytes = GameTextBytes(text.Text, shared.Version);
            const size_t at = size_t(text.Block + text.Offset);
            ASSERT_LE(at + bytes.size() + 1, stored.size());
            Bytes here(stored.begin() + long(at), stored.begin() + long(at + bytes.size() + 1));
            if (lua)
                for (uint8_t &b : here)
                    b ^= 0xFF;
            EXPECT_EQ(here, fixtures::Concat({Bytes(bytes.begin(), bytes.end()), Bytes{0}}));
        }
    }
}

namespace {

// The string literals of a Lua source ("..." with the language's escapes),
// as the texts of its chunk show them.
std::vector<std::string> luaLiterals(const std::string &source)
{
    std::vector<std::string> literals;
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i] != '"')
            continue;
        std::string bytes;
        for (++i; i < source.size() && source[i] != '"'; ++i) {
            if (source[i] != '\\') {
                bytes += source[i];
                continue;
            }
            const char e = source[++i];
            if (std::isdigit(static_cast<unsigned char>(e))) {
                size_t digits = 0;
                const int value = std::stoi(source.substr(i, 3), &digits);
                bytes += char(value);
                i += digits - 1;
            } else {
                bytes += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            }
        }
        literals.push_back(GameTextForm(bytes));
    }
    return literals;
}

} // namespace

// Each chunk of the bundle has the string literals of the source it was
// compiled from among its texts, control characters written as byte values.
TEST(GameTexts, LuaChunksHoldTheStringsOfTheirSources)
{
    if (!HaveSharedData("grim/scripts.lab") || !HaveSharedData("lua/source"))
        GTEST_SKIP() << "real game files not found at " << SharedData("grim") << " and " << SharedData("lua");
    TOpenFile file(SharedData("grim/scripts.lab"));
    std::map<std::string, std::set<std::string>> byChunk;  // entry -> its texts
    for (const TGameText &text : textsOf(file)) {
        EXPECT_EQ(text.Kind, "lua-string");
        byChunk[text.Resource.substr(0, text.Resource.find(' '))].insert(text.Text);
    }
    EXPECT_EQ(byChunk.size(), 6u);
    for (const auto &[entry, texts] : byChunk) {
        SCOPED_TRACE(entry);
        std::string source = entry.substr(0, entry.find('.'));
        if (source.size() > 6 && source.substr(source.size() - 6) == "_debug")
            source.resize(source.size() - 6);
        const Bytes text = fixtures::ReadFile(SharedData("lua/source/" + source + ".lua"));
        const std::vector<std::string> literals = luaLiterals(std::string(text.begin(), text.end()));
        EXPECT_FALSE(literals.empty());
        for (const std::string &literal : literals)
            EXPECT_TRUE(texts.count(literal)) << literal;
    }
}
