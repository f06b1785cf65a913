// Identification of blocks as the resources the games' own tables make them.
#include "fixtureBuilders.h"
#include "gameFixtures.h"
#include "scratchFolder.h"
#include "uAnalyzer.h"
#include "uBlockTypes.h"
#include "uErrors.h"
#include "uFileHandler.h"
#include "uResourceIndex.h"
#include "uResourceTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace fixtures;

namespace {

struct Row {
    const char *Tag;
    int32_t Offset;
    const char *Expected;  // DescribeResource of the block, "" for no resource
};

// A row naming a block of a fixture game by its recorded place.
struct NamedRow {
    // Rows name a block by key and not by offset, so one table serves fixture games whose layouts
    // differ.
    const char *Block;  // key of Game::At
    const char *Tag;
    const char *Expected;
};

// Tests write files, call Open or OpenGame, and then ask for blocks by tag and offset. Block and
// Described work on the file in opened, so a file has to be opened first, and opening another
// moves them on to that one. Messages pile up in warnings over several openings unless a test
// clears them.
class ResourceIndexTest : public ::testing::Test {
protected:
    ResourceIndexTest()
    {
        // The level is ignored, so a test that expects warnings to be empty expects no message of
        // any level to reach the sink.
        log.SetSink([this](TLogLevel, const std::string &message) { warnings.push_back(message); });
    }

    // Writes a file into the scratch folder; returns its path.
    std::string Write(const std::string &name, const Bytes &bytes)
    {
        const std::string path = scratch.File(name);
        WriteFile(path, bytes);
        return path;
    }
    // Opens a file and lists its top level, as the explorer does first.
    const TResourceIndex &Open(const std::string &path)
    {
        // The file has to be open before the analyzer is set to it, and the top level is listed
        // before the identification is asked for. The reference returned is to the identification
        // kept for this file: asking again gives the same object until the file's version is
        // changed by hand.
        files.OpenFile(path);
        opened = path;
        analyzer.SetFile(path);
        TAnalyzeResult top;
        analyzer.Analyze(nullptr, top);
        return ResourceIndexOf(analyzer, path);
    }
    // The block of that tag at the offset, as the tree lists it.
    TBlock Block(const std::string &tag, int32_t offset)
    {
        TBlock found;
        // The search hands over the blocks of the whole file, so each call costs a full walk. The
        // one wanted is picked by its exact offset and copied, because the callback only gets a
        // reference.
        analyzer.FindEveryBlock(tag, opened, nullptr, [&](const TBlock &block) {
            if (block.Offset == offset && block.Spec->Tag == tag)
                found.CopyFrom(block);
        });
        // A block that is not found fails the test without ending it. It comes back with a null
        // Spec, which callers have to check before they use it.
        EXPECT_NE(nullptr, found.Spec) << "no " << tag << " at " << offset;
        return found;
    }
    std::string Described(const std::string &tag, int32_t offset)
    {
        // A missing block gives "(no block)", which no row expects, so it can't be mistaken for
        // "", a block that is no resource. The identification is fetched anew for each call and so
        // follows a change of version.
        TBlock block = Block(tag, offset);
        return block.Spec ? DescribeResource(ResourceIndexOf(analyzer, opened).Identify(block)) : "(no block)";
    }
    void ExpectRows(const std::vector<Row> &rows, const std::string &context)
    {
        // Failed rows do not stop the loop, so one run shows each row that differs, with its
        // context.
        for (const Row &row : rows)
            EXPECT_EQ(row.Expected, Described(row.Tag, row.Offset)) << context << ": " << row.Tag << " at " << row.Offset;
    }
    void ExpectNamedRows(const Game &game, const std::vector<NamedRow> &rows, const std::string &context)
    {
        // Each row's Block has to be a key of game.At. Where a game holds only part of a table,
        // heldBy takes out the other rows first.
        for (const NamedRow &row : rows)
            EXPECT_EQ(row.Expected, Described(row.Tag, int32_t(game.At.at(row.Block)))) << context << ": " << row.Block;
    }
    // Writes a game's index and resource files; opens the resource file.
    const TResourceIndex &OpenGame(const Game &game, const std::string &resourceFile, const std::string &indexFile)
    {
        // The index file has to lie beside the resource file before that is opened, as Open
        // already identifies the resources with its help.
        Write(indexFile, game.Index);
        return Open(Write(resourceFile, game.Resource));
    }
    // An empty result means that the folder was not found, which is what REQUIRE_DATA tests.
    static std::string Data() { return SharedDataFolder(DELVORIN_SHARED_DATA); }

    ScratchFolder scratch;
    TLogger log;
    std::vector<std::string> warnings;
    TSCUMMFileHandler files;
    // Built from files and log, so it has to be declared after them; it is then also destroyed
    // before them.
    TAnalyzer analyzer{files, log};
    std::string opened;
};

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test's body,
// ahead of the first use of the data. DELVORIN_SHARED_DATA has to be a string literal, since it is
// joined to the message at compile time.
#define REQUIRE_DATA()                                                                              \
    if (Data().empty())                                                                            \
    GTEST_SKIP() << "real game files not found at " DELVORIN_SHARED_DATA

// What every generation's fixture game holds, by its recorded places.
const std::vector<NamedRow> kLabAndHall = {
    {"room3", "", "room 3 lab"},            {"room7", "", "room 7 hall"},
    {"script42", "", "script 42"},          {"script5", "", "script 5"},
    {"script43", "", "script 43"},          {"costume7", "", "costume 7"},
    {"sound3", "", "sound 3"},              {"object86", "", "object 86 door"},
    {"image86", "", "object 86 door"},      {"object90", "", "object 90 lamp"},
    {"local200", "", "room 3 local script 200"}, {"local201", "", "room 7 local script 201"},
    {"entry3", "", "room 3 entry script"},  {"exit3", "", "room 3 exit script"},
};

// The rows with the tags of a generation.
std::vector<NamedRow> withTags(const std::vector<NamedRow> &rows, const std::map<std::string, const char *> &tags)
{
    std::vector<NamedRow> tagged;
    // Taken by value, because the tag is filled in on a copy and the shared table stays as it is.
    for (NamedRow row : rows) {
        std::string block = row.Block;
        // The kind is the part before the first digit: "local200" gives "local" and "object86"
        // gives "object". A kind without a tag in the map drops the row, so a generation may leave
        // kinds out.
        const std::string kind = block.substr(0, block.find_first_of("0123456789"));
        auto tag = tags.find(kind);
        if (tag == tags.end())
            continue;
        // Only the pointer is copied. The map is often a temporary of the caller, so its values
        // have to be string literals, which outlive it.
        row.Tag = tag->second;
        tagged.push_back(row);
    }
    return tagged;
}

// The rows of the blocks a game holds.
std::vector<NamedRow> heldBy(const Game &game, const std::vector<NamedRow> &rows)
{
    std::vector<NamedRow> held;
    for (const NamedRow &row : rows)
        if (game.At.count(row.Block))
            held.push_back(row);
    return held;
}

} // namespace

TEST_F(ResourceIndexTest, RoadGamesAreNumberedAsTheirIndexAndRoomTableSay)
{
    REQUIRE_DATA();
    // Offsets in the real files, the same for all three. LOFF at 8 takes 8 bytes of header, 1 of
    // count and 5 for each of two rooms, so the first LFLF starts at 27, its ROOM at 35 and RMHD
    // at 43. The LFLF and its ROOM are both named as the room, while headers such as RMHD and CDHD
    // are no resources.
    const std::vector<Row> rows = {
        {"LOFF", 8, ""},
        {"LFLF", 27, "room 2"},
        {"ROOM", 35, "room 2"},
        {"RMHD", 43, ""},
        {"OBIM", 76168, "object 20 the door"},
        {"OBIM", 77046, "object 21 the window"},
        {"OBCD", 77802, "object 21 the window"},
        {"CDHD", 77810, ""},
        {"EXCD", 80065, "room 2 exit script"},
        {"ENCD", 80091, "room 2 entry script"},
        {"LSCR", 80516, "room 2 local script 200"},
        {"COST", 82532, "costume 2"},
        {"LFLF", 83024, "room 1"},
        {"OBCD", 84416, "object 17 the axe"},
        {"SCRP", 84613, "script 1"},
        {"SCRP", 85568, "script 24"},
        {"SCRP", 89631, "script 11"},
        {"COST", 89692, "costume 1"},
        // The directory lists the character sets in the reverse of their order.
        {"CHAR", 109104, "charset 3"},
        {"CHAR", 120135, "charset 1"},
    };
    for (const char *file : {"scummc6.001", "tentacle.001", "keyff.001"}) {
        const TResourceIndex &index = Open(Data() + "/scumm6-road/" + file);
        EXPECT_EQ(6, index.GameVersion()) << file;
        ExpectRows(rows, file);
        // Described compares text only; this also checks the parts of an id: kind, number, room
        // and name.
        const TResourceId object = index.Identify(Block("OBCD", 77802));
        EXPECT_EQ(TResourceId(TResourceKind::Object, 21, 2, "the window"), object) << file;
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(warnings.empty()) << file << ": " << warnings.front();
    }
}

TEST_F(ResourceIndexTest, VersionSevenRoadGameNumbersItsCostumesAndWideLocalScripts)
{
    REQUIRE_DATA();
    const TResourceIndex &index = Open(Data() + "/scumm7-road/scummc7.001");
    EXPECT_EQ(7, index.GameVersion());
    // Local scripts are numbered from 2000 in this version, more than one byte can hold, and
    // costumes are AKOS blocks.
    ExpectRows({{"AKOS", 83545, "costume 2"},
                {"LSCR", 81528, "room 2 local script 2000"},
                {"OBIM", 77213, "object 35 the door"},
                {"OBCD", 79140, "object 34 the axe"},
                {"ROOM", 84045, "room 1"},
                {"SCRP", 85621, "script 1"}},
               "scummc7.001");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ResourceIndexTest, RoadGameResourcesAreFoundByNumber)
{
    REQUIRE_DATA();
    const TResourceIndex &index = Open(Data() + "/scumm6-road/tentacle.001");
    // A room's place is its ROOM block and not the LFLF around it: room 1 is at 83032, 8 bytes
    // into the container at 83024. Local script 200 exists in both rooms, so its address needs the
    // room to be unambiguous. Numbers 0, numbers past the last one and rooms that do not exist
    // give no place.
    struct Case {
        const char *Address;
        int32_t Offset;  // -1: not in the file
    } cases[] = {
        {"room:1", 83032},         {"script:24", 85568},         {"costume:2", 82532},
        {"charset:3", 109104},     {"local-script:2/200", 80516}, {"local-script:1/200", 84502},
        {"object:21", 77802},      {"object-image:21", 77046},    {"entry-script:2", 80091},
        {"exit-script:1", 84474},  {"costume:3", -1},             {"script:0", -1},
        {"local-script:3/200", -1}, {"sound:1", -1},              {"room:3", -1},
    };
    for (const Case &c : cases) {
        // An address that is well formed but names nothing in the file gives an empty result and
        // no exception.
        const auto place = index.Locate(ParseResourceAddress(c.Address));
        EXPECT_EQ(c.Offset, place ? place->Offset : -1) << c.Address;
    }
    // Numbers come in ascending order and not in file order: script 24 at 85568 lies ahead of
    // script 11 at 89631.
    std::vector<int32_t> scripts;
    for (int32_t n = 1; n <= 24; ++n)
        scripts.push_back(n);
    EXPECT_EQ(scripts, index.Numbers(TResourceKind::Script));
    EXPECT_EQ((std::vector<int32_t>{1, 2}), index.Numbers(TResourceKind::Room));
    // The second argument limits the list to one room, so objects 20 and 21 of room 2 are left
    // out.
    EXPECT_EQ((std::vector<int32_t>{17, 18}), index.Numbers(TResourceKind::Object, 1));
    EXPECT_TRUE(index.Numbers(TResourceKind::Sound).empty());
}

TEST_F(ResourceIndexTest, ResourcesListsEveryIdentifiedBlockInFileOrder)
{
    REQUIRE_DATA();
    const TResourceIndex &index = Open(Data() + "/scumm6-road/scummc6.001");
    const std::vector<TResourcePlace> &all = index.Resources();
    // Two rooms (each its LFLF and ROOM), ten objects (code and image), two
    // entry, exit and local scripts, 24 scripts, two costumes, three sets.
    EXPECT_EQ(4u + 20 + 6 + 24 + 2 + 3, all.size());
    // Strictly rising offsets also show that no block is listed twice.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(all[i - 1].Offset, all[i].Offset);
    // The way back: the block found again by the tag and offset of its place has to be identified
    // as the same resource.
    for (const TResourcePlace &place : all)
        EXPECT_EQ(place.Id, index.Identify(Block(BlockTypes().SpecByIndex(place.Type)->Tag, place.Offset)));
}

TEST_F(ResourceIndexTest, EveryChunkedVersionIsNumberedByItsTables)
{
    // The four games use the same two file names. CloseAll at the end of a round is what makes the
    // next one read its own file, since a file that is still open is not opened again.
    for (int version : {5, 6, 7, 8}) {
        const Game game = ChunkedGame(version);
        const TResourceIndex &index = OpenGame(game, "game.001", "game.000");
        EXPECT_EQ(version, index.GameVersion());
        const char *costume = version >= 7 ? "AKOS" : "COST";
        ExpectNamedRows(game,
                        withTags(kLabAndHall, {{"room", "ROOM"}, {"script", "SCRP"}, {"costume", costume},
                                               {"sound", "SOUN"}, {"object", "OBCD"}, {"image", "OBIM"},
                                               {"local", "LSCR"}, {"entry", "ENCD"}, {"exit", "EXCD"}}),
                        "version " + std::to_string(version));
        // The container has a key of its own and is described just like the ROOM inside it.
        EXPECT_EQ("room 3 lab", Described("LFLF", int32_t(game.At.at("room3.container"))));
        EXPECT_EQ("charset 2", Described("CHAR", int32_t(game.At.at("charset2"))));
        EXPECT_TRUE(warnings.empty()) << version << ": " << warnings.front();
        files.CloseAll();
    }
}

namespace {

// A damage done to the version 6 fixture game, what the one warning says
// and what stays identified.
struct Damage {
    const char *Name;
    std::function<void(Game &)> Do;  // may clear Index: no index file
    // Part of the message is enough; offsets and the like may follow it.
    const char *Warning;
    std::vector<NamedRow> Rows;
};

// The index is stored XORed with 0x69, so it is decoded, changed and encoded again. The place
// counts from the start of the file. The bytes overwrite what is there and the file does not grow,
// so place plus length has to stay within it.
void putIndexBytes(Game &game, uint32_t at, const Bytes &bytes)
{
    Bytes plain = Xored(game.Index, 0x69);
    std::copy(bytes.begin(), bytes.end(), plain.begin() + at);
    game.Index = Xored(plain, 0x69);
}

// The same for the resource file, whose LOFF block holds the offsets of the rooms.
void putResourceBytes(Game &game, uint32_t at, const Bytes &bytes)
{
    Bytes plain = Xored(game.Resource, 0x69);
    std::copy(bytes.begin(), bytes.end(), plain.begin() + at);
    game.Resource = Xored(plain, 0x69);
}

} // namespace

// What is lost depends on where it was recorded. Numbers of scripts and costumes and the names of
// rooms come from the index, so they go with it. Object numbers and names, local script numbers
// and room numbers can be read from the resource file and stay.
TEST_F(ResourceIndexTest, DamagedOrMissingIndexIsSaidOnceAndTheResourceFileStillTells)
{
    // Places start with 8 bytes of header. DSCR has a 2-byte count and 5 bytes per entry: 2 + 50 *
    // 5 = 252, while a count of 49 would need 247. DCOS lists 8 room bytes after its count and
    // then 4-byte offsets, so 4 * 7 reaches costume 7. LOFF has a 1-byte count and 5-byte entries,
    // a room number and an offset; skipping one entry and one number byte reaches the second
    // offset, that of room 3.
    const std::vector<Damage> damages = {
        {"no index file", [](Game &g) { g.Index.clear(); }, "No index file \"game.000\" beside \"game.001\"",
         {{"room3", "ROOM", "room 3"},
          {"object86", "OBCD", "object 86 door"},
          {"image86", "OBIM", "object 86 door"},
          {"local200", "LSCR", "room 3 local script 200"},
          {"script42", "SCRP", ""},
          {"costume7", "COST", ""}}},
        {"an index of other bytes", [](Game &g) { g.Index = Filled(300, 0x42); }, "holds no index blocks",
         {{"room7", "ROOM", "room 7"}, {"object90", "OBCD", "object 90 lamp"}, {"script5", "SCRP", ""}}},
        {"a script directory of the wrong size",
         [](Game &g) { putIndexBytes(g, g.IndexAt.at("DSCR") + 8, U16LE(49)); },
         "its DSCR block holds 252 bytes, which fit no number of entries",
         {{"room3", "ROOM", "room 3 lab"}, {"script42", "SCRP", ""}, {"costume7", "COST", "costume 7"}}},
        {"a costume entry pointing into a block",
         [](Game &g) { putIndexBytes(g, g.IndexAt.at("DCOS") + 8 + 2 + 8 + 4 * 7, U32LE(4)); },
         "1 of the index's costume entries point at no costume",
         {{"costume7", "COST", ""}, {"script42", "SCRP", "script 42"}, {"sound3", "SOUN", "sound 3"}}},
        {"an index cut short",
         [](Game &g) { g.Index.resize(g.IndexAt.at("DSCR") + 40); },
         "its block \"DSCR\" at 0x",
         {{"room3", "ROOM", "room 3 lab"}, {"script42", "SCRP", ""}}},
        {"a room offset pointing nowhere",
         [](Game &g) { putResourceBytes(g, g.IndexAt.at("LOFF") + 8 + 1 + 5 + 1, U32LE(12)); },
         "1 of the 2 entries of its room offset table point at no room",
         {{"room3", "ROOM", ""},
          {"script42", "SCRP", ""},
          {"object86", "OBCD", "object 86 door"},
          {"room7", "ROOM", "room 7 hall"},
          {"script43", "SCRP", "script 43"}}},
    };
    for (const Damage &damage : damages) {
        // Each damage gets a new game, so none builds on the one before.
        Game game = ChunkedGame(6);
        damage.Do(game);
        // An index left by the case before would otherwise be found beside the file, and a case
        // without an index would not be one.
        std::filesystem::remove(scratch.File("game.000"));
        if (!game.Index.empty())
            Write("game.000", game.Index);
        // Cleared before the file is opened, because opening it can already log the warning that
        // is counted below.
        warnings.clear();
        const TResourceIndex &index = Open(Write("game.001", game.Resource));
        ExpectNamedRows(game, damage.Rows, damage.Name);
        // Asked again and again, the file's identification is the one made first.
        EXPECT_EQ(&index, &ResourceIndexOf(analyzer, opened));
        // Counted after the rows were looked up, so repeated walks and questions must not have
        // added a second message. It also ends the test before warnings[0] is read from an empty
        // list.
        ASSERT_EQ(1u, warnings.size()) << damage.Name;
        EXPECT_NE(std::string::npos, warnings[0].find(damage.Warning)) << damage.Name << ": " << warnings[0];
        // game.001 is written anew in the next round; without closing it here the old one would
        // still be in use.
        files.CloseAll();
    }
}

TEST_F(ResourceIndexTest, VersionFourLecFileIsNumberedByItsDirectoryAndFileOffsets)
{
    const Game game = LecGame();
    const TResourceIndex &index = OpenGame(game, "DISK01.LEC", "000.LFL");
    EXPECT_EQ(4, index.GameVersion());
    ExpectNamedRows(game,
                    withTags(kLabAndHall, {{"room", "RO"}, {"script", "SC"}, {"costume", "CO"}, {"sound", "SO"},
                                           {"object", "OC"}, {"image", "OI"}, {"local", "LS"}, {"entry", "EN"},
                                           {"exit", "EX"}}),
                    "DISK01.LEC");
    EXPECT_EQ("room 7 hall", Described("LF", int32_t(game.At.at("room7.container"))));
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    // Without its directory the file still numbers its rooms.
    files.CloseAll();
    std::filesystem::remove(scratch.File("000.LFL"));
    Open(scratch.File("DISK01.LEC"));
    // Room 3 keeps its number but loses the name "lab", and script 42 is no longer numbered. The
    // object keeps both number and name, as they lie in the room.
    ExpectNamedRows(game, {{"room3", "RO", "room 3"}, {"script42", "SC", ""}, {"object86", "OC", "object 86 door"}},
                    "without 000.LFL");
    ASSERT_EQ(1u, warnings.size());
    EXPECT_NE(std::string::npos, warnings[0].find("No directory file \"000.LFL\"")) << warnings[0];
}

TEST_F(ResourceIndexTest, VersionThreeRoomAndCharacterSetFilesAreNumberedByTheirNames)
{
    const Game game = OldRoomGame();
    const TResourceIndex &index = OpenGame(game, "03.LFL", "00.LFL");
    EXPECT_EQ(3, index.GameVersion());
    const auto rows = withTags(kLabAndHall, {{"room", "RO"}, {"script", "SC"}, {"costume", "CO"}, {"sound", "SO"},
                                             {"object", "OC"}, {"image", "OI"}, {"local", "LS"}, {"entry", "EN"},
                                             {"exit", "EX"}});
    // Nine of the fourteen rows belong to room 3. The exact count makes sure that heldBy has not
    // quietly dropped rows that should be tested.
    ASSERT_EQ(9u, heldBy(game, rows).size());
    ExpectNamedRows(game, heldBy(game, rows), "03.LFL");
    // Room 7 and its scripts live in a file of their own.
    EXPECT_FALSE(index.Locate({TResourceKind::Script, 5}));
    EXPECT_EQ((std::vector<int32_t>{42}), index.Numbers(TResourceKind::Script));

    // "98.LFL" is character set 1.
    Open(Write("98.LFL", Xored(Filled(40, 0x12), 0xFF)));
    EXPECT_EQ("charset 1", Described("????", 0));
}

TEST_F(ResourceIndexTest, EarliestRoomFilesAreNumberedByTheirDirectoryAndRoomHeader)
{
    const Game game = EarlyGame();
    const TResourceIndex &index = OpenGame(game, "03.LFL", "00.LFL");
    EXPECT_EQ(1, index.GameVersion());
    // These blocks have tags of their own, so the rows are written out here and do not go through
    // withTags.
    ExpectNamedRows(game,
                    {{"room3", "v1_ROOM", "room 3"},
                     {"object86", "v1_OBCD", "object 86 door"},
                     {"image86", "v1_OBIM", "object 86 door"},
                     {"exit3", "v1_EXCD", "room 3 exit script"},
                     {"entry3", "v1_ENCD", "room 3 entry script"},
                     {"costume7", "v1_COST", "costume 7"},
                     {"script42", "v1_SCRP", "script 42"},
                     // The last resource of a room file has no type of its own.
                     {"sound3", "v1_Unknown5", "sound 3"}},
                    "03.LFL");
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(ResourceIndexTest, EnhancedRoomFileIsOneRoom)
{
    Write("00.LFL", EarlyDirectoryFile(EarlyLayout::Enhanced));
    // The content is nothing but one repeated byte, so the number can only come from the file
    // name, and the file is listed as a single block of unknown type at 0.
    const TResourceIndex &index = Open(Write("01.LFL", Xored(Filled(64, 0x20), 0xFF)));
    EXPECT_EQ(2, index.GameVersion());
    EXPECT_EQ("room 1", Described("????", 0));
}

TEST_F(ResourceIndexTest, FilesOfNoGameAndSavedBlocksTellWhatTheyCan)
{
    std::vector<BundleEntry> entries = {{"a.txt", Text("hello")}};
    Open(Write("b.lab", LongNameBundle(entries, false)));
    // The five bytes of "hello" end the bundle, so the entry starts 5 bytes before its end. It is
    // found as a block but is no resource.
    EXPECT_EQ("", Described(".TXT", int32_t(LongNameBundle(entries, false).size() - 5)));

    // A local script saved on its own: its number, no room.
    Open(Write("lscr.dump", Chunk("LSCR", Bytes{201, 0x65})));
    EXPECT_EQ("local script 201", Described("LSCR", 0));
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(ResourceIndexTest, AVersionGivenByHandRebuildsTheIdentification)
{
    const TResourceIndex &first = OpenGame(ChunkedGame(6), "game.001", "game.000");
    EXPECT_EQ(6, first.GameVersion());
    // Changing the version on the open file is enough: the next call to ResourceIndexOf builds a
    // new identification, and the one after that returns the same object again. The reference
    // first is not used after this point.
    files.GetFile(opened)->SetGameVersion(5);
    const TResourceIndex &second = ResourceIndexOf(analyzer, opened);
    EXPECT_EQ(5, second.GameVersion());
    EXPECT_EQ(&second, &ResourceIndexOf(analyzer, opened));
}

TEST(ResourceNames, AddressesParseOrSayWhatIsWrong)
{
    // In text the room comes ahead of the number, in the address behind it: "local-script:12/200"
    // is number 200 in room 12.
    struct Good {
        const char *Text;
        TResourceAddress Address;
    } good[] = {
        {"room:12", {TResourceKind::Room, 12}},
        {"script:42", {TResourceKind::Script, 42}},
        {"local-script:12/200", {TResourceKind::LocalScript, 200, 12}},
        {"entry-script:3", {TResourceKind::EntryScript, 3}},
        {"object-image:86", {TResourceKind::ObjectImage, 86}},
        {"charset:0", {TResourceKind::Charset, 0}},
    };
    for (const Good &g : good) {
        EXPECT_TRUE(LooksLikeResourceAddress(g.Text)) << g.Text;
        EXPECT_EQ(g.Address, ParseResourceAddress(g.Text)) << g.Text;
    }
    // One rule is broken by each: a local script without a room, a room or number that is not
    // numeric, an empty, negative or fractional number, a trailing space and an unknown kind.
    for (const char *bad : {"local-script:200", "local-script:a/2", "script:x", "script:", "room:-1", "script:1.5",
                            "costume:7 ", "thing:3"})
        EXPECT_THROW(ParseResourceAddress(bad), EDelvorinError) << bad;
    // Block paths, bare tags, plain numbers and unknown kinds are not taken for addresses, so they
    // can be told apart before parsing, which would throw.
    for (const char *notAddress : {"LECF/LFLF[1]", "SCRP", "thing:3", "1234"})
        EXPECT_FALSE(LooksLikeResourceAddress(notAddress)) << notAddress;
}

TEST(ResourceNames, TextsOfResources)
{
    const TResourceId local(TResourceKind::LocalScript, 200, 12);
    EXPECT_EQ("room 12 local script 200", DescribeResource(local));
    EXPECT_EQ("12/200", ResourceNumberText(local));
    EXPECT_EQ("local-script:12/200", ResourceAddress(local));
    const TResourceId alone(TResourceKind::LocalScript, 200);
    EXPECT_EQ("local script 200", DescribeResource(alone));
    EXPECT_EQ("", ResourceAddress(alone));  // no address without its room
    EXPECT_EQ("room 12 lab", DescribeResource({TResourceKind::Room, 12, 12, "lab"}));
    EXPECT_EQ("entry-script:12", ResourceAddress({TResourceKind::EntryScript, 12, 12}));
    // An id that names nothing gives empty text; the rows above use "" for a block that is no
    // resource.
    EXPECT_EQ("", DescribeResource({}));

    // The numbers are given in ascending order. Two are joined with "and" even when they follow
    // each other, and three in a row become a range. The last list is longer and has gaps, so it
    // is shortened to its ends and its count: seven numbers between 1 and 10.
    struct Case {
        std::vector<int32_t> Numbers;
        const char *Text;
    } cases[] = {{{}, "none"},
                 {{5}, "5"},
                 {{1, 2}, "1 and 2"},
                 {{1, 2, 3}, "1 to 3"},
                 {{3, 7, 9}, "3, 7 and 9"},
                 {{1, 2, 4, 5, 6, 9, 10}, "1 to 10 (7 of them)"}};
    for (const Case &c : cases)
        EXPECT_EQ(c.Text, DescribeNumbers(c.Numbers));
}

TEST(ResourceTables, RoomAtFindsTheRoomWhosePartHoldsTheOffset)
{
    // The end is the first offset behind the room. With rooms at 100 to 200 and 200 to 300, offset
    // 199 belongs to the first and 200 to the second.
    auto room = [](int64_t start, int64_t end) {
        TResourceTables::TRoom r;
        r.Start = start;
        r.End = end;
        return r;
    };
    // The rooms are added in the order of neither their numbers nor their starts, so the lookup
    // can't depend on the order of the calls.
    TResourceTables apart;
    apart.AddRoom(7, room(100, 200));
    apart.AddRoom(3, room(300, 400));
    apart.AddRoom(5, room(200, 300));
    apart.AddRoom(9, room(500, 500));  // holds nothing
    // Damaged tables: rooms 4 and 2 overlap, the lower number wins.
    TResourceTables overlapping;
    overlapping.AddRoom(4, room(100, 300));
    overlapping.AddRoom(2, room(200, 400));
    // Tables are held by reference, so both have to outlive the cases. Offset 250 lies in room 4
    // (100 to 300) and in room 2 (200 to 400) and gives 2, while 150 lies in room 4 alone. -1
    // stands for no room.
    const struct {
        const TResourceTables &Tables;
        int64_t Offset;
        int32_t Room;
    } cases[] = {
        {apart, 99, -1},       {apart, 100, 7},       {apart, 199, 7},      {apart, 200, 5},
        {apart, 399, 3},       {apart, 400, -1},      {apart, 500, -1},     {overlapping, 150, 4},
        {overlapping, 250, 2}, {overlapping, 350, 2}, {overlapping, 50, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Room, c.Tables.RoomAt(c.Offset)) << "offset " << c.Offset;
}
