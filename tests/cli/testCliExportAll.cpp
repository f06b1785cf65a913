// delvorin-cli export-all on the road games and the bundles: the layout by
// the game's numbers, the same bytes as export of one block, damaged blocks
// passed over, hostile names kept inside the folder, the same folder on one
// worker or two, refusing to overwrite, --only, --json and an interrupt.
#include "aviReadBack.h"
#include "cliRunner.h"
#include "fixtureBuilders.h"
#include "gameFixtures.h"
#include "scratchFolder.h"
#include "smushEncoder.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <thread>

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// Every file below the folder: its path relative to the folder, and its bytes.
using TFolder = std::map<std::string, Bytes>;

// Keys use forward slashes on any platform, so they can be compared with the literal paths in the
// tests. Folders themselves leave no entry, so an empty folder does not show. The iterator throws
// if the folder does not exist, which fails the calling test.
TFolder readFolder(const fs::path &folder)
{
    TFolder files;
    for (const auto &e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            files[fs::relative(e.path(), folder).generic_string()] = ReadFile(e.path().string());
    return files;
}

std::string text(const Bytes &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The manifest's items: path, and the size or the error.
struct TItem {
    // All three hold the manifest's raw text, and an empty string means that the item's line had
    // no such member. Bytes stays in decimal digits, so callers compare it with std::to_string of
    // a size.
    std::string Bytes, Error, Warnings;
};
// Reads the manifest line by line with patterns, not as real JSON, so it relies on each item
// standing on one line with both "offset" and "path". A line holding "path":"charsets/1.png" and
// "bytes":812 gives items["charsets/1.png"].Bytes == "812". Two items of the same path would merge
// into one entry.
std::map<std::string, TItem> manifestItems(const std::string &manifest)
{
    std::map<std::string, TItem> items;
    // The path and error patterns end at the first quote and the warnings pattern at the first
    // closing bracket, so an escaped quote or a bracket inside the text cuts the value short
    // there.
    const std::regex path(R"re("path":"([^"]*)")re"), bytes(R"re("bytes":(\d+))re"), error(R"re("error":"([^"]*)")re"),
        warnings(R"re("warnings":\[([^\]]*)\])re");
    std::istringstream lines(manifest);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (line.find("\"offset\"") == std::string::npos || !std::regex_search(line, m, path))
            continue;
        // The path has to be taken out of m here, since the searches below reuse m for their own
        // matches.
        TItem &item = items[m[1]];
        if (std::regex_search(line, m, bytes))
            item.Bytes = m[1];
        if (std::regex_search(line, m, error))
            item.Error = m[1];
        if (std::regex_search(line, m, warnings))
            item.Warnings = m[1];
    }
    return items;
}

class CliExportAll : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp and keeps the test's body from running, so the bodies can
    // count on data and road being set.
    void SetUp() override
    {
        data = SharedDataFolder(DELVORIN_SHARED_DATA);
        if (data.empty())
            GTEST_SKIP() << "real game files not found at " DELVORIN_SHARED_DATA;
        road = data + "/scumm6-road/scummc6.001";
    }

    // Puts the command's name in front, so callers pass just the inputs and options. The result
    // carries the exit status and both output streams.
    CliResult exportAll(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "export-all");
        return RunCliProgram(arguments);
    }

    // A copy of the version 6 road game in the scratch folder, with the
    // bytes given written over its resource file at their offsets.
    std::string damagedRoad(const std::vector<std::pair<long, Bytes>> &damage)
    {
        // The index file goes along unchanged under its own name, so the copy is a complete game
        // and differs from the original just in the bytes written below.
        fs::copy_file(data + "/scumm6-road/scummc6.000", scratch.File("scummc6.000"));
        Bytes resource = ReadFile(road);
        // Bytes are replaced in place and the size stays the same, so the blocks after the damage
        // keep their offsets. Each range has to lie inside the resource file, as the copy does not
        // check it.
        for (const auto &[offset, bytes] : damage)
            std::copy(bytes.begin(), bytes.end(), resource.begin() + offset);
        WriteFile(scratch.File("scummc6.001"), resource);
        return scratch.File("scummc6.001");
    }

    std::string data, road;
    // GoogleTest builds a new fixture object for each test, so no test finds the output of another
    // in its scratch folder.
    ScratchFolder scratch;
};

TEST_F(CliExportAll, LaysTheRoadGameOutByItsNumbersAndListsEveryFile)
{
    const CliResult r = exportAll({road, "-o", scratch.File("out")});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_NE(std::string::npos, r.Out.find("done: 122 files written")) << r.Out;
    // Each input gets a folder of its own below the -o folder, named after the input file. The map
    // is not const because the manifest is taken out of it further down.
    TFolder files = readFolder(scratch.File("out/scummc6.001"));
    for (const char *path :
         {"rooms/002/room.png", "rooms/002/background.png", "rooms/002/zplanes/1.png", "rooms/002/zplanes/2.png",
          "rooms/002/boxes.png", "rooms/002/palette.png", "rooms/002/objects/020-the-door-0.png",
          "rooms/002/objects/019-the-axe-0.png", "rooms/002/scripts/local-200.txt", "rooms/002/scripts/entry.txt",
          "rooms/002/scripts/exit.txt", "rooms/002/scripts/object-023-verbs.txt", "rooms/001/objects/018-cursor-0.png",
          "scripts/001.txt", "scripts/024.txt", "costumes/001/cel-063.png", "costumes/002/cel-000.png",
          "charsets/1.png", "charsets/3.png"})
        EXPECT_EQ(1u, files.count(path)) << path;
    // The manifest names every file written, with its size, and nothing else.
    const std::map<std::string, TItem> items = manifestItems(text(files.at("manifest.json")));
    // The manifest does not list itself, so it has to go before the counts are compared.
    files.erase("manifest.json");
    // Equal counts, together with every file being found among the items below, prove that the two
    // sets of paths are the same. The loop alone would miss an item whose file was never written.
    ASSERT_EQ(files.size(), items.size());
    for (const auto &[path, bytes] : files) {
        ASSERT_EQ(1u, items.count(path)) << path;
        EXPECT_EQ(std::to_string(bytes.size()), items.at(path).Bytes) << path;
    }
}

// The small games of every generation whose tables number their blocks:
// their blocks are no real pictures or costumes, but the names are the
// games' numbers.
TEST(CliExportAllGenerations, NamesTheOutputsByTheGamesNumbers)
{
    // These games are built in memory and the test does not use the CliExportAll fixture, so it
    // also runs where the real game files are not found and the others skip.
    struct TCase {
        const char *Resource, *Index;
        Game Made;
        std::vector<std::string> Paths;
    };
    // Shared by the first two cases, which hold the same rooms and scripts in different
    // generations of the format. A room's folder joins its three-digit number and its name, as in
    // 003-lab.
    const std::vector<std::string> chunked = {
        "rooms/003-lab/scripts/local-200.txt", "rooms/003-lab/scripts/entry.txt", "rooms/003-lab/scripts/exit.txt",
        "rooms/003-lab/scripts/object-086-verbs.txt", "rooms/007-hall/scripts/local-201.txt",
        "rooms/007-hall/scripts/object-090-verbs.txt", "scripts/005.txt", "scripts/042.txt", "scripts/043.txt"};
    // The EarlyGame case expects plain rooms/003 where the others expect rooms/003-lab: with no
    // room name, the number stands alone.
    const TCase cases[] = {
        {"game.001", "game.000", ChunkedGame(5), chunked},
        {"game.la1", "game.la0", ChunkedGame(8), chunked},
        {"03.lfl", "00.lfl", EarlyGame(), {"rooms/003/scripts/entry.txt", "rooms/003/scripts/exit.txt", "scripts/042.txt"}},
        // The two-letter blocks of version 4: global scripts beside the rooms, local ones in their room.
        {"DISK01.LEC", "000.LFL", LecGame(),
         {"rooms/003-lab/scripts/local-200.txt", "rooms/003-lab/scripts/entry.txt",
          "rooms/003-lab/scripts/exit.txt", "rooms/003-lab/scripts/object-086-verbs.txt",
          "rooms/007-hall/scripts/object-090-verbs.txt", "scripts/042.txt"}},
    };
    for (const TCase &c : cases) {
        // A new folder for each case, so one game's index file cannot be picked up while the next
        // game is exported.
        ScratchFolder scratch;
        WriteFile(scratch.File(c.Resource), c.Made.Resource);
        WriteFile(scratch.File(c.Index), c.Made.Index);
        const CliResult r = RunCliProgram({"export-all", scratch.File(c.Resource), "-o", scratch.File("out")});
        EXPECT_EQ(2, r.Status) << c.Resource << ": " << r.Err;  // pictures and costumes that are none
        // Status 2 still leaves a filled folder: the scripts must be there although other blocks
        // of the same game failed.
        const TFolder files = readFolder(scratch.File("out/") + c.Resource);
        for (const std::string &path : c.Paths)
            EXPECT_EQ(1u, files.count(path)) << c.Resource << ": " << path;
    }
}

TEST_F(CliExportAll, WritesWhatExportWritesOfTheSameBlock)
{
    ASSERT_EQ(0, exportAll({road, "-o", scratch.File("out"), "--scripts", "all"}).Status);
    struct TCase {
        std::vector<std::string> Export;
        const char *Written;
    };
    // A room's images are numbered in one run: 0 is the background, 1 and 2 are the object images,
    // and 3 is the first z-plane. The charset needs its decoder named, because export otherwise
    // takes single glyphs while export-all writes the sheet.
    const TCase cases[] = {
        {{"room:2"}, "rooms/002/room.png"},
        {{"room:2", "--image", "0"}, "rooms/002/background.png"},
        {{"room:2", "--image", "3"}, "rooms/002/zplanes/1.png"},  // after the two object images
        {{"script:1"}, "scripts/001.decompiled.txt"},
        {{"script:1", "--decoder", "Undumped Script"}, "scripts/001.listing.txt"},
        {{"script:1", "--structured"}, "scripts/001.structured.txt"},
        {{"local-script:2/200"}, "rooms/002/scripts/local-200.decompiled.txt"},
        {{"costume:1", "--image", "5"}, "costumes/001/cel-005.png"},
        {{"charset:2", "--decoder", "Glyph Sheet"}, "charsets/2.png"},
    };
    for (const TCase &c : cases) {
        std::vector<std::string> arguments = {"export", road};
        arguments.insert(arguments.end(), c.Export.begin(), c.Export.end());
        arguments.insert(arguments.end(), {"-o", scratch.File("one")});
        // The same file "one" is used for every case, so a failed export must stop the test here,
        // before the output of the case before it is compared.
        ASSERT_EQ(0, RunCliProgram(arguments).Status) << c.Written;
        EXPECT_EQ(ReadFile(scratch.File("one")), ReadFile(scratch.File("out/scummc6.001/") + c.Written)) << c.Written;
    }
}

TEST_F(CliExportAll, WritesEveryKindOfOutput)
{
    // A short video with sound, made here so that its frame count and its audio track are known
    // when the AVI is read back below.
    smush::VideoOptions options;
    options.FrameCount = 4;
    options.Sound = true;
    WriteFile(scratch.File("intro.san"), smush::Video(options));
    // Seven inputs go through one call. Each has its own folder below out, so the paths expected
    // below begin with the input's file name.
    const CliResult r = exportAll({data + "/scumm7-road/scummc7.001", data + "/scumm6-road/monster.sou",
                                   data + "/grim/scripts.lab",
                                   data + "/grim/grim-patch.lab", data + "/grim/emi-patch.m4b", data + "/lua/logic.lua",
                                   scratch.File("intro.san"), "-o", scratch.File("out")});
    EXPECT_EQ(0, r.Status) << r.Err;
    const TFolder files = readFolder(scratch.File("out"));
    for (const char *path : {"scummc7.001/costumes/001/cel-000.png", "scummc7.001/rooms/002/zplanes/2.png",
                             "scummc7.001/rooms/002/objects/035-the-door-0.png", "scripts.lab/lua/actors_debug.lua",
                             "scripts.lab/entries/readme.txt", "grim-patch.lab/entries/bd.lua.patchr",
                             "logic.lua/lua/logic.lua", "intro.san/videos/intro.avi", "scummc7.001/charsets/1.png",
                             "monster.sou/sounds/monster/0002.wav"})
        EXPECT_EQ(1u, files.count(path)) << path;
    // A voice as export writes it.
    ASSERT_EQ(0, RunCliProgram({"export", data + "/scumm6-road/monster.sou", "SOU ", "--sound", "1", "-o",
                                scratch.File("voice.wav")})
                     .Status);
    // The number in the file's name is the one --sound takes: sound 1 is 0001.wav.
    EXPECT_EQ(ReadFile(scratch.File("voice.wav")), files.at("monster.sou/sounds/monster/0001.wav"));
    // Decompiled Lua, against the source it was compiled from.
    EXPECT_NE(std::string::npos, text(files.at("scripts.lab/lua/actors.lua")).find("function"));
    // An entry no decoder reads, as stored; a Lua entry that is source already, as it is.
    const CliResult dumped =
        RunCliProgram({"dump", data + "/grim/grim-patch.lab", "LABN/bd.lua.patchr", "-o", scratch.File("patch")});
    ASSERT_EQ(0, dumped.Status) << dumped.Err;
    EXPECT_EQ(ReadFile(scratch.File("patch")), files.at("grim-patch.lab/entries/bd.lua.patchr"));
    // A find result of 0 means that the text begins with "--", a Lua comment, and not merely that
    // it contains one somewhere.
    EXPECT_EQ(0, text(files.at("emi-patch.m4b/lua/residualvm-prefs.lua")).find("--"));
    // The video, readable with its frames.
    const dectest::TReadBackAVI avi = dectest::ReadBackAVI(scratch.File("out/intro.san/videos/intro.avi"));
    EXPECT_EQ(4u, avi.Frames.size());
    EXPECT_TRUE(avi.HasAudio);
}

TEST_F(CliExportAll, PassesOverDamagedBlocksAndSaysWhatFailed)
{
    // The undamaged export is the reference: its list of files decides below what the damaged one
    // must still hold.
    ASSERT_EQ(0, exportAll({road, "-o", scratch.File("whole")}).Status);
    // The pairs are a file offset and the new bytes. The first clears bytes 51 and 52, the room's
    // width, and leaves its height alone, which is why the message below reads 0 x 144. The last
    // turns bytes 85343 to 85368 into FF.
    const std::string copy = damagedRoad({
        {43 + 8, Bytes{0, 0}},        // room 2 of no width
        {89692 + 15, Bytes{0}},       // costume 1 of no known format
        {85335 + 8, Filled(26, 0xFF)},  // script 10: no instruction the game has
    });
    const CliResult r = exportAll({copy, "-o", scratch.File("out")});
    EXPECT_EQ(2, r.Status) << r.Err;
    EXPECT_NE(std::string::npos, r.Err.find("error: scummc6.001: room 2: rooms/002: A room of 0 x 144 pixels")) << r.Err;
    const std::map<std::string, TItem> items = manifestItems(text(ReadFile(scratch.File("out/scummc6.001/manifest.json"))));
    // A block that cannot be decoded is listed under the path its outputs would have shared, such
    // as rooms/002, with an error. Script 10 is still written, so it keeps its own file name and
    // gets a warning instead.
    EXPECT_NE("", items.at("rooms/002").Error);
    EXPECT_NE("", items.at("costumes/001").Error);
    EXPECT_NE(std::string::npos, items.at("scripts/010.txt").Warnings.find("unknown opcode FF"));
    // Everything else as from the whole game.
    const TFolder whole = readFolder(scratch.File("whole/scummc6.001"));
    const TFolder damaged = readFolder(scratch.File("out/scummc6.001"));
    for (const auto &[path, bytes] : whole) {
        // Room 2 loses its pictures but keeps its scripts, which do not depend on the room's size.
        // The manifest and script 10 count as lost because their content changes, though both
        // files still exist.
        const bool lost = path.starts_with("costumes/001/") || path == "manifest.json" || path == "scripts/010.txt" ||
                          (path.starts_with("rooms/002/") && !path.starts_with("rooms/002/scripts/"));
        if (!lost) {
            EXPECT_EQ(1u, damaged.count(path)) << path;
        }
        // Both sides say whether the file should be, and is, missing. For costumes/001/cel-063.png
        // both must be true. For scripts/010.txt the left side is false, so the file has to be
        // there.
        EXPECT_EQ(lost && path != "scripts/010.txt" && path != "manifest.json", damaged.count(path) == 0) << path;
    }
}

TEST_F(CliExportAll, KeepsHostileEntryNamesInsideTheFolder)
{
    // The names climb with slashes and with backslashes, start at the root, are a folder's own "."
    // and "..", occur twice, or exceed the 255 bytes that common file systems allow for a name.
    const std::vector<std::string> names = {"../../escape.txt", "/etc/escape.txt", "a/../../b.txt", "..", ".",
                                            "..\\..\\win.txt", "same", "same", std::string(300, 'x')};
    std::vector<BundleEntry> entries;
    for (const std::string &name : names)
        entries.push_back({name, Text("hostile " + name)});
    // The export runs two levels down so that a path climbing out of it still lands in the scratch
    // folder, where the last loop sees it. Unchanged, "../../escape.txt" would go from
    // out/hostile.lab/entries to out/escape.txt.
    fs::create_directories(scratch.File("deep/inside"));
    WriteFile(scratch.File("deep/inside/hostile.lab"), LongNameBundle(entries, false));
    const CliResult r = exportAll({scratch.File("deep/inside/hostile.lab"), "-o", scratch.File("deep/inside/out")});
    EXPECT_EQ(0, r.Status) << r.Err;
    // Every entry written, each once, and nothing outside the export's folder.
    const TFolder written = readFolder(scratch.File("deep/inside/out/hostile.lab/entries"));
    // Nine entries must give nine files. If the second "same" replaced the first, or
    // "a/../../b.txt" ended up one folder higher, there would be fewer.
    EXPECT_EQ(names.size(), written.size());
    for (const auto &[path, bytes] : written)
        EXPECT_EQ(std::string::npos, path.find('/')) << path;
    const TFolder everything = readFolder(scratch.Path());
    for (const auto &[path, bytes] : everything)
        EXPECT_TRUE(path == "deep/inside/hostile.lab" || path.starts_with("deep/inside/out/hostile.lab/")) << path;
}

TEST_F(CliExportAll, OneWorkerAndTwoWriteTheSameFolders)
{
    // The number of workers also names the output folder, so the two exports do not meet.
    for (const char *jobs : {"1", "2"})
        ASSERT_EQ(0, exportAll({road, data + "/grim/scripts.lab", "--jobs", jobs, "-o", scratch.File(jobs)}).Status);
    const TFolder one = readFolder(scratch.File("1")), two = readFolder(scratch.File("2"));
    // Two empty folders would be equal too, so the comparison counts only once there is something
    // in them.
    EXPECT_GT(one.size(), 120u);
    // Compares paths and bytes, the manifests included. A manifest therefore must not depend on
    // the order in which workers finish, nor mention the output folder or the number of jobs.
    EXPECT_TRUE(one == two);
}

TEST_F(CliExportAll, RefusesAFolderThatHoldsFilesUnlessForced)
{
    // One file at a path the export would itself write is enough to be refused, and its content
    // shows afterwards whether it was touched.
    fs::create_directories(scratch.File("out/scummc6.001/rooms/002"));
    WriteFile(scratch.File("out/scummc6.001/rooms/002/room.png"), Text("old"));
    const CliResult refused = exportAll({road, "-o", scratch.File("out")});
    // Status 1 stands for a request turned down as a whole, unlike status 2, where the export ran
    // and some outputs failed.
    EXPECT_EQ(1, refused.Status);
    EXPECT_NE(std::string::npos, refused.Err.find("already holds files; --force replaces them")) << refused.Err;
    EXPECT_EQ(Text("old"), ReadFile(scratch.File("out/scummc6.001/rooms/002/room.png")));

    ASSERT_EQ(0, exportAll({road, "-o", scratch.File("out"), "--force"}).Status);
    EXPECT_NE(Text("old"), ReadFile(scratch.File("out/scummc6.001/rooms/002/room.png")));
}

TEST_F(CliExportAll, WritesOnlyTheKindsAsked)
{
    // Files is the exact count without the manifest. Allowed has to match a whole path, so a file
    // of any other kind fails even if the count happens to be right.
    struct TCase {
        const char *Only;
        std::regex Allowed;
        size_t Files;
    };
    // The three sets do not overlap: an object's picture belongs to "objects" and not to "rooms".
    // Their counts, 40 + 4 + 75 = 119, together with charsets 1 to 3 give the 122 files of the
    // full export.
    const TCase cases[] = {
        {"scripts", std::regex(R"((rooms/00\d/)?scripts/[^/]+\.txt)"), 40},
        {"objects", std::regex(R"(rooms/00\d/objects/[^/]+\.png)"), 4},
        {"rooms,costumes", std::regex(R"(rooms/00\d/[^/]+\.png|rooms/002/zplanes/\d\.png|costumes/00\d/cel-\d{3}\.png)"),
         75},
    };
    for (const TCase &c : cases) {
        const std::string out = scratch.File(c.Only);
        ASSERT_EQ(0, exportAll({road, "--only", c.Only, "-o", out}).Status) << c.Only;
        TFolder files = readFolder(out + "/scummc6.001");
        files.erase("manifest.json");
        EXPECT_EQ(c.Files, files.size()) << c.Only;
        for (const auto &[path, bytes] : files)
            EXPECT_TRUE(std::regex_match(path, c.Allowed)) << c.Only << ": " << path;
    }
    // One unknown kind turns down the whole list, although "rooms" beside it is valid.
    const CliResult unknown = exportAll({road, "--only", "rooms,noises", "-o", scratch.File("x")});
    EXPECT_EQ(1, unknown.Status);
    EXPECT_NE(std::string::npos, unknown.Err.find("no kind \"noises\"")) << unknown.Err;
}

TEST_F(CliExportAll, PrintsTheManifestAsJson)
{
    const CliResult r = exportAll({data + "/grim/scripts.lab", "--json", "-o", scratch.File("out")});
    ASSERT_EQ(0, r.Status) << r.Err;
    // With --json, standard output holds the manifest byte for byte and nothing else, so the
    // closing "done" line moves to standard error.
    EXPECT_EQ(text(ReadFile(scratch.File("out/scripts.lab/manifest.json"))), r.Out);
    EXPECT_NE(std::string::npos, r.Err.find("done: 7 files written")) << r.Err;
}

TEST_F(CliExportAll, InterruptedLeavesOnlyWholeFilesAndAManifest)
{
    // 1500 frames keep the export busy long enough for the signal to arrive while the video is
    // still being written.
    smush::VideoOptions options;
    options.Width = 64;
    options.Height = 48;
    options.FrameCount = 1500;
    WriteFile(scratch.File("long.san"), smush::Video(options));
    const fs::path videos = scratch.File("out/long.san/videos");
    bool signalled = false;
    const CliResult r = RunCliProgram({"export-all", scratch.File("long.san"), "-o", scratch.File("out")}, [&](pid_t pid) {
        // The video's temporary file shows that the export is under way.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Polls until the signal has been sent or 20 seconds have passed, so an export that never
        // starts its video cannot hang the test.
        while (!signalled && std::chrono::steady_clock::now() < giveUp) {
            // The videos folder does not exist at first. With an error code the iterator then
            // comes out empty instead of throwing, and the loop simply tries again.
            std::error_code error;
            for (const auto &e : fs::directory_iterator(videos, error))
                if (e.path().filename().string().starts_with("long.avi.part"))
                    signalled = ::kill(pid, SIGINT) == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // Without a signal sent, the checks below would judge an ordinary export.
    ASSERT_TRUE(signalled);
    // 130 is the shell's convention for a program ended by SIGINT: 128 + 2.
    EXPECT_EQ(130, r.Status) << r.Err;
    EXPECT_NE(std::string::npos, r.Out.find("cancelled: 0 files written")) << r.Out;
    const TFolder left = readFolder(scratch.File("out"));
    // The manifest is the one file left, so the temporary long.avi.part file must have been
    // removed as well.
    ASSERT_EQ(1u, left.size());
    EXPECT_NE(std::string::npos, text(left.at("long.san/manifest.json")).find("\"complete\":false,\"written\":0"));
}

} // namespace
