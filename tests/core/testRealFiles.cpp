// The real game files of the shared data folder, when it is present.
#include "analyzerFixture.h"

#include <functional>

namespace {

// An empty result means that the folder was not found, which is what REQUIRE_DATA tests.
std::string dataFolder()
{
    return fixtures::SharedDataFolder(DELVORIN_SHARED_DATA);
}

// GTEST_SKIP returns from the function it stands in, so this must be used directly in a test's
// body, before any file is opened. The path is joined to the message at compile time, so
// DELVORIN_SHARED_DATA has to be a string literal.
#define REQUIRE_DATA()                                                                              \
    if (dataFolder().empty())                                                                      \
    GTEST_SKIP() << "real game files not found at " DELVORIN_SHARED_DATA

// The whole tree as lines of tag, offset and size.
void flatten(TAnalyzer &analyzer, TBlock *block, std::vector<std::string> &lines, int depth = 0)
{
    TAnalyzeResult children;
    analyzer.Analyze(block, children);
    for (const auto &c : children.Blocks) {
        // A block's line goes in before those of its children, indented by one space per level, so
        // two trees are equal exactly when their lines are.
        lines.push_back(std::string(size_t(depth), ' ') + c->Spec->Tag + c->Name + "@" + std::to_string(c->Offset) +
                        "+" + std::to_string(c->Size));
        // There is no walk guard here, so this suits only files whose tree is known to end.
        if (analyzer.HasChildren(c.get()))
            flatten(analyzer, c.get(), lines, depth + 1);
    }
}

} // namespace

TEST_F(AnalyzerTest, RoadResourceFilesGiveTheSameTreeWithEachKey)
{
    REQUIRE_DATA();
    std::vector<std::string> reference;
    struct Case {
        const char *file;
        uint8_t key;
    } cases[] = {{"scummc6.001", 0x00}, {"tentacle.001", 0x69}, {"keyff.001", 0xFF}};
    for (const Case &c : cases) {
        OpenExisting(dataFolder() + "/scumm6-road/" + c.file);
        std::vector<std::string> lines;
        flatten(analyzer, nullptr, lines);
        EXPECT_EQ(c.key, analyzer.CurrentFile()->XorKey()) << c.file;
        // The first file, with key 0, sets the reference, and the two encoded ones are held
        // against it.
        if (reference.empty())
            reference = lines;
        EXPECT_EQ(reference, lines) << c.file;
    }
    // Three empty trees would also be equal, so the size and the first line are checked as well.
    EXPECT_GT(reference.size(), 100u);
    EXPECT_EQ("LECF@0+125241", reference[0]);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AnalyzerTest, RoadIndexFilesListTheirDirectories)
{
    REQUIRE_DATA();
    for (const char *file : {"scumm6-road/scummc6.000", "scumm6-road/tentacle.000", "scumm6-road/keyff.000",
                             "scumm7-road/scummc7.000"}) {
        OpenExisting(dataFolder() + "/" + file);
        std::vector<std::string> tags;
        for (const auto &b : List().Blocks)
            tags.push_back(b->Spec->Tag);
        // The tags are looked for one by one, so their order and further blocks between them do
        // not matter.
        for (const char *tag : {"RNAM", "MAXS", "DROO", "DSCR", "DSOU", "DCOS", "DCHR", "DOBJ"})
            EXPECT_NE(tags.end(), std::find(tags.begin(), tags.end(), tag)) << file << " " << tag;
    }
}

TEST_F(AnalyzerTest, RealBundlesListTheirEntries)
{
    REQUIRE_DATA();
    OpenExisting(dataFolder() + "/grim/grim-patch.lab");
    TAnalyzeResult top = List();
    ASSERT_EQ("LABN", top[0]->Spec->Tag);
    TAnalyzeResult entries = List(top[0]);
    ASSERT_EQ(30, entries.Count());
    // The suffix has 7 characters, and a longer name is required so that something stands before
    // it.
    for (const auto &e : entries.Blocks)
        EXPECT_TRUE(e->Name.size() > 7 && e->Name.compare(e->Name.size() - 7, 7, ".patchr") == 0) << e->Name;

    std::vector<std::string> plainNames;
    for (const char *file : {"grim/scripts.lab", "grim/scripts-encoded-names.m4b"}) {
        OpenExisting(dataFolder() + "/" + file);
        std::vector<std::string> names;
        for (const auto &e : List(List()[0]).Blocks)
            names.push_back(e->Name);
        if (plainNames.empty())
            plainNames = names;
        // The first bundle supplies the list, and the one with encoded names must decode to the
        // same names in the same order.
        EXPECT_EQ(plainNames, names) << file;
    }
    EXPECT_NE(plainNames.end(), std::find(plainNames.begin(), plainNames.end(), "readme.txt"));

    OpenExisting(dataFolder() + "/grim/emi-patch.m4b");
    // A wrongly decoded name would probably hold bytes outside printable ASCII. Bytes from 0x80 up
    // fail this test whether char is signed or not.
    for (const auto &e : List(List()[0]).Blocks)
        EXPECT_TRUE(std::all_of(e->Name.begin(), e->Name.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
            << e->Name;
}

TEST_F(AnalyzerTest, MonsterSoundFileSizesItsVoiceBlocks)
{
    REQUIRE_DATA();
    OpenExisting(dataFolder() + "/scumm6-road/monster.sou");
    TAnalyzeResult top = List();
    ASSERT_EQ("SOU ", top[0]->Spec->Tag);
    TAnalyzeResult voices = List(top[0]);
    ASSERT_EQ(6, voices.Count());
    EXPECT_EQ("Crea", voices[1]->Spec->Tag);
    // A voice block has to end exactly where the next begins, and the last one where its container
    // ends. A wrong size would break this chain.
    EXPECT_EQ(voices[1]->End(), voices[2]->Offset);
    EXPECT_EQ(top[0]->End(), voices[5]->End());
}
