// The shipped script file: it compiles, and it describes the blocks of real
// game files correctly and without a single fault.
#include "specScriptTestHelpers.h"

#include "uSpecScript.h"
#include "uSpecScriptErrors.h"

#include "uAnalyzer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Compiles the shipped script and runs it over two kinds of input: chunks put together in memory
// and blocks found in sample files below this folder. The built chunks go straight from the
// compiler to the test helpers, so they need no game data. The sample files go through file
// handler, analyzer and script manager together, and those tests are skipped if the folder does
// not exist.
const std::string kData = DELVORIN_SHARED_DATA;

TEST(ShippedSpecs, CompilesWithoutErrors)
{
    // Checked first because a missing script counts as an empty one: the compile would succeed and
    // the real cause would show up merely as a list of missing names.
    ASSERT_TRUE(fs::exists(DELVORIN_SPECS_FILE)) << DELVORIN_SPECS_FILE;
    TCompiledBlocks blocks;
    TSpecScriptCompiler compiler;
    EXPECT_NO_THROW(compiler.Compile(DELVORIN_SPECS_FILE, blocks));
    // These are declaration names, not tags. The tag "MAP " ends in a blank, which an identifier
    // cannot hold, so its declaration is called MAP_.
    for (const char *name : {"RMHD", "IMHD", "RMIH", "CDHD", "APAL", "CLUT", "TRNS", "CYCL", "SCAL", "BOXD", "DROO",
                             "DSCR", "DSOU", "DCOS", "DCHR", "DOBJ", "MAXS", "NLSC", "LSCR", "COST", "AKHD", "AHDR",
                             "FRME", "FOBJ", "MAP_", "FRMT", "REGN", "JUMP", "COMP", "MCMP", "LABN", "LB83"})
        EXPECT_TRUE(blocks.count(name)) << name;
}

// Chunks of formats with no sample file here, built byte by byte.
class TChunk {
public:
    // Adds the tag alone. For a chunk with a size field, the next call has to be be32(0) to
    // reserve the four bytes that sized() fills in. The old HD block starts with an empty tag,
    // since its size comes before its name.
    explicit TChunk(const std::string &tag) { bytes_.assign(tag.begin(), tag.end()); }
    // Highest byte first: 0x2000 becomes 00 00 20 00. The append methods return the chunk itself,
    // so a case can list its fields in file order in one expression.
    TChunk &be32(uint32_t v) { for (int i = 3; i >= 0; --i) bytes_.push_back(uint8_t(v >> (8 * i))); return *this; }
    // Lowest byte first: 800 is 0x320 and becomes 20 03 00 00.
    TChunk &le32(uint32_t v) { for (int i = 0; i < 4; ++i) bytes_.push_back(uint8_t(v >> (8 * i))); return *this; }
    TChunk &be16(uint16_t v) { bytes_.push_back(uint8_t(v >> 8)); bytes_.push_back(uint8_t(v)); return *this; }
    // Negative values are passed as their 16-bit pattern: 0xFFFB is stored as FB FF and reads back
    // as -5 in a signed field.
    TChunk &le16(uint16_t v) { bytes_.push_back(uint8_t(v)); bytes_.push_back(uint8_t(v >> 8)); return *this; }
    TChunk &byte(uint8_t v) { bytes_.push_back(v); return *this; }
    // Adds no terminating zero. A fixed-width name needs zeros() behind it, as with "lamp" and 28
    // zeros for a field of 32 bytes.
    TChunk &text(const std::string &t) { bytes_.insert(bytes_.end(), t.begin(), t.end()); return *this; }
    TChunk &zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); return *this; }
    // A chunk with a big-endian total size at 4, filled in at the end.
    std::vector<uint8_t> sized() const
    {
        // Works on a copy, so the builder keeps its placeholder. The chunk must already hold at
        // least 8 bytes, because bytes 4 to 7 are overwritten. A bare tag with its placeholder
        // gets 00 00 00 08.
        std::vector<uint8_t> b = bytes_;
        uint32_t size = uint32_t(b.size());
        for (int i = 0; i < 4; ++i)
            b[size_t(4 + i)] = uint8_t(size >> (8 * (3 - i)));
        return b;
    }
    // For layouts whose bytes 4 to 7 are not a total size, such as COMP, where the entry count
    // stands there. The reference points into the builder, which in the cases is a temporary, so
    // the bytes have to be copied within the same expression, as filling TChunkCase does.
    const std::vector<uint8_t> &raw() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

struct TChunkCase {
    std::string Tag;
    std::vector<uint8_t> Bytes;
    TRows Expected;  // these rows, in this order, among the output
};

void PrintTo(const TChunkCase &c, std::ostream *os) { *os << ::testing::PrintToString(c.Tag); }

class ShippedSpecsOnBuiltChunks : public ::testing::TestWithParam<TChunkCase> {};

TEST_P(ShippedSpecsOnBuiltChunks, DescribeTheFields)
{
    const TChunkCase &c = GetParam();
    TCompiledBlocks blocks;
    TSpecScriptCompiler compiler;
    compiler.Compile(DELVORIN_SPECS_FILE, blocks);
    // The block spans the whole chunk from offset 0, so the length of the built bytes is also the
    // block size the script sees.
    TBlock block = MakeBlock(c.Tag, 0, int32_t(c.Bytes.size()));
    // The tag is turned into a declaration name first, because the compiled blocks are stored
    // under names such as MAP_.
    TRunResult r = RunCompiled(blocks, DeclarationNameForTag(c.Tag), c.Bytes, block);
    EXPECT_EQ(r.Error, "") << c.Tag;
    // The complete row lists are compared, so an extra row fails the case just as a missing or
    // misplaced one does.
    EXPECT_EQ(r.Rows, c.Expected) << c.Tag;
}

// Several tags appear twice because their layout depends on a version or on the size. An AHDR of
// version 1 ends after its 768 palette bytes, 256 colours of 3 bytes, and must not report the
// rates that version 2 adds. The RMHD of version 800 uses 32-bit fields where the version 6 header
// has 16-bit ones. Signed fields are tried with negative values: 0xFFF0 is -16 and 0xFFFF is -1.
// MCMP passes the length 10 explicitly, since its two names contain zero bytes that would
// otherwise cut the text short.
INSTANTIATE_TEST_SUITE_P(
    Formats, ShippedSpecsOnBuiltChunks,
    ::testing::Values(
        TChunkCase{"AHDR", TChunk("AHDR").be32(0).le16(2).le16(1200).le16(0).zeros(768).le32(15).le32(0).le32(22050).sized(),
                   {{"Version", "2"}, {"Frame count", "1200"}, {"Palette colours", "256"}, {"Frame rate", "15"}, {"Audio rate", "22050"}}},
        TChunkCase{"AHDR", TChunk("AHDR").be32(0).le16(1).le16(30).le16(0).zeros(768).sized(),
                   {{"Version", "1"}, {"Frame count", "30"}, {"Palette colours", "256"}}},
        TChunkCase{"FOBJ", TChunk("FOBJ").be32(0).byte(47).byte(0).le16(0xFFFB).le16(10).le16(320).le16(200).zeros(8).sized(),
                   {{"Codec", "47"}, {"Codec parameter", "0"}, {"X", "-5"}, {"Y", "10"}, {"Width", "320"}, {"Height", "200"}}},
        TChunkCase{"FRME", TChunk("FRME").be32(0).text("FOBJ").be32(8).sized(), {{"First chunk", "FOBJ"}}},
        TChunkCase{"MAP ", TChunk("MAP ").be32(0).text("FRMT").be32(20).zeros(20).sized(), {{"First chunk", "FRMT"}}},
        TChunkCase{"FRMT", TChunk("FRMT").be32(0).be32(1024).be32(16).be32(22050).be32(2).sized(),
                   {{"Data position", "1024"}, {"Bits per sample", "16"}, {"Sample rate", "22050"}, {"Channels", "2"}}},
        TChunkCase{"REGN", TChunk("REGN").be32(0).be32(100).be32(5000).sized(), {{"Offset", "100"}, {"Length", "5000"}}},
        TChunkCase{"JUMP", TChunk("JUMP").be32(0).be32(4000).be32(800).be32(3).be32(60).sized(),
                   {{"Offset", "4000"}, {"Destination", "800"}, {"Hook", "3"}, {"Fade delay", "60"}}},
        TChunkCase{"STOP", TChunk("STOP").be32(0).be32(9000).sized(), {{"Offset", "9000"}}},
        TChunkCase{"COMP", TChunk("COMP").be32(2).zeros(8).be32(0x40).be32(0x2000).be32(13).zeros(4).be32(0x2040).be32(0x1000).be32(13).zeros(4).zeros(2).raw(),
                   {{"Entry count", "2"}, {"First entry offset", "64"}, {"First entry size", "8192"}, {"First entry codec", "13"}}},
        TChunkCase{"MCMP", TChunk("MCMP").be16(2).byte(0).be32(48).be32(48).byte(1).be32(0x8000).be32(0x3000).be16(10).text(std::string("NULL\0VIMA\0", 10)).raw(),
                   {{"Entry count", "2"}, {"First entry codec", "0"}, {"First entry decompressed size", "48"},
                    {"First entry compressed size", "48"}, {"Codec count", "2"}, {"First codec", "NULL"}}},
        TChunkCase{"LB83", TChunk("LB83").be32(4096).be32(12).zeros(100).raw(), {{"Directory position", "4096"}, {"Entry count", "12"}}},
        TChunkCase{"CYCL", TChunk("CYCL").be32(0).byte(1).zeros(2).be16(0x0AAA).be16(2).byte(16).byte(31).byte(0).sized(),
                   {{"Cycle count", "1"}, {"First cycle number", "1"}, {"First cycle rate", "2730"}, {"First cycle flags", "2"},
                    {"First cycle start colour", "16"}, {"First cycle end colour", "31"}}},
        TChunkCase{"RMHD", TChunk("RMHD").be32(0).le32(800).le32(640).le32(480).le32(12).le32(3).le32(5).sized(),
                   {{"Version", "800"}, {"Width", "640"}, {"Height", "480"}, {"Object count", "12"}, {"Z-buffers", "3"},
                    {"Transparent colour", "5"}}},
        TChunkCase{"HD", TChunk("").le32(12).text("HD").le16(320).le16(144).le16(4).raw(),
                   {{"Width", "320"}, {"Height", "144"}, {"Object count", "4"}}},
        TChunkCase{"CDHD", TChunk("CDHD").be32(0).le16(77).byte(5).byte(6).byte(4).byte(2).byte(0).byte(0).le16(0xFFFF).le16(120).byte(2).sized(),
                   {{"Object number", "77"}, {"X / 8", "5"}, {"Y / 8", "6"}, {"Width / 8", "4"}, {"Height / 8", "2"},
                    {"Flags", "0"}, {"Parent", "0"}, {"Walk-to x", "-1"}, {"Walk-to y", "120"}, {"Actor direction", "2"}}},
        TChunkCase{"IMHD", TChunk("IMHD").be32(0).le32(730).le16(12).le16(1).le16(0xFFF0).le16(40).le16(64).le16(48).zeros(3).byte(2).le16(14).zeros(56).sized(),
                   {{"Version", "730"}, {"Object number", "12"}, {"Image count", "1"}, {"X", "-16"}, {"Y", "40"},
                    {"Width", "64"}, {"Height", "48"}, {"Actor direction", "2"}, {"Hotspot count", "14"}}},
        TChunkCase{"IMHD", TChunk("IMHD").be32(0).text("lamp").zeros(28).zeros(8).le32(801).le32(2).le32(10).le32(20).le32(30).le32(40).le32(1).le32(0).sized(),
                   {{"Object name", "lamp"}, {"Version", "801"}, {"Image count", "2"}, {"X", "10"}, {"Y", "20"},
                    {"Width", "30"}, {"Height", "40"}, {"Actor direction", "1"}, {"Hotspot count", "0"}}},
        TChunkCase{"DROO", TChunk("DROO").be32(0).le32(2).byte(1).byte(2).le32(0).le32(0).sized(), {{"Entry count", "2"}}},
        TChunkCase{"BOXD", TChunk("BOXD").be32(0).le32(1).zeros(52).sized(), {{"Box count", "1"}}},
        // Blocks too short for their fields describe nothing and do not fail.
        TChunkCase{"TRNS", TChunk("TRNS").be32(0).sized(), {}},
        TChunkCase{"RMHD", TChunk("RMHD").be32(0).sized(), {}},
        TChunkCase{"IMHD", TChunk("IMHD").be32(0).le16(1).sized(), {}},
        TChunkCase{"FOBJ", TChunk("FOBJ").be32(0).byte(1).sized(), {}}));

// Joins the file handler, the analyzer and the manager on one current file. A test compiles the
// script, calls open(), and then asks for blocks by tag or walks the whole tree. The helpers work
// on path_, so open() has to succeed before they are used.
class ShippedSpecsOnGameFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also skips the test body, so a machine without the sample files
        // reports skipped tests, not failed ones.
        if (!fs::exists(kData))
            GTEST_SKIP() << "real game files not found at " << kData;
        // Keeps messages of every level, so a mere warning from the compile is noticed too.
        log_.SetSink([this](TLogLevel, const std::string &message) { logged_.push_back(message); });
    }

    // Returns false for a file that is absent or that the handler refuses, and leaves it to the
    // caller whether that is a failure or a reason to go on. The analyzer is pointed at the file
    // only after it has been opened.
    bool open(const std::string &relative)
    {
        path_ = kData + "/" + relative;
        if (!fs::exists(path_) || !files_.OpenFile(path_))
            return false;
        analyzer_.SetFile(path_);
        return true;
    }

    // Script faults are not caught here. describeAll relies on that to record them together with
    // the block they belong to.
    TRows rowsOf(const TBlock &block)
    {
        TRows rows;
        manager_.RunBlockScript(path_, block, [&](const std::string &label, const std::string &text) {
            rows.emplace_back(label, text);
        });
        return rows;
    }

    // Describes the block that the search for the tag finds, as a map from label to text. If a
    // label comes twice, the later text replaces the earlier one. Looking up a label that was not
    // output gives an empty string, so a missing row shows as a mismatch with an expected value.
    std::map<std::string, std::string> fieldsOf(const std::string &tag)
    {
        TBlock found;
        // The non-fatal check is needed because the fatal macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(analyzer_.FindBlock(tag, path_, nullptr, 0, found, true)) << tag;
        std::map<std::string, std::string> fields;
        for (auto &[label, text] : rowsOf(found))
            fields[label] = text;
        return fields;
    }

    // Runs the script over every block of the current file.
    void describeAll(TBlock *block, int depth, int &described, std::vector<std::string> &faults)
    {
        // Each level of the recursion has its own list, so going into a child does not disturb the
        // list that is being walked.
        TAnalyzeResult children;
        analyzer_.Analyze(block, children);
        for (int32_t i = 0; i < children.Count(); ++i) {
            TBlock *child = children[i];
            // The try block covers a single child. A fault is noted with tag and offset and the
            // walk goes on, so one run reports the faults of the whole file, and described counts
            // the blocks that ran through.
            try {
                rowsOf(*child);
                ++described;
            } catch (const ESpecScriptError &e) {
                faults.push_back(child->Spec->Tag + " at " + std::to_string(child->Offset) + ": " + e.what());
            }
            // A block's children are visited even if its own script failed. The limit on the depth
            // ends the recursion if damaged sizes make blocks appear to nest without end.
            if (depth < 12 && analyzer_.HasChildren(child))
                describeAll(child, depth + 1, described, faults);
        }
    }

    TSCUMMFileHandler files_;
    TLogger log_;
    std::vector<std::string> logged_;
    // The analyzer and the manager are given files_ and log_ here. Members are built in the order
    // of their declaration, so both must stay below those two.
    TAnalyzer analyzer_{files_, log_};
    TSpecScriptManager manager_{files_, log_, DELVORIN_SPECS_FILE};
    std::string path_;
};

TEST_F(ShippedSpecsOnGameFiles, RoomHeaderOfTheVersion6Game)
{
    // Compiling needs no game file. Doing it first means the runs below start from a compiled
    // script.
    manager_.Recompile();
    ASSERT_TRUE(open("scumm6-road/scummc6.001")) << "missing scummc6.001";
    std::map<std::string, std::string> room = fieldsOf("RMHD");
    EXPECT_EQ(room["Width"], "488");
    EXPECT_EQ(room["Height"], "144");
    EXPECT_EQ(room["Object count"], "8");
}

TEST_F(ShippedSpecsOnGameFiles, HeadersOfTheVersion6Game)
{
    manager_.Recompile();
    ASSERT_TRUE(open("scumm6-road/scummc6.001"));
    EXPECT_EQ(fieldsOf("RMIH")["Z-planes"], "2");
    EXPECT_EQ(fieldsOf("APAL")["Colour count"], "256");
    EXPECT_EQ(fieldsOf("SMAP")["Strip count"], "61");  // 488 / 8
    EXPECT_EQ(fieldsOf("ZP01")["Strip count"], "61");
    EXPECT_EQ(fieldsOf("BOXD")["Box count"], "23");
    EXPECT_EQ(fieldsOf("LSCR")["Script number"], "200");
    std::map<std::string, std::string> image = fieldsOf("IMHD");
    std::map<std::string, std::string> code = fieldsOf("CDHD");
    // The image header and the code header describe the same object in separate blocks. Their
    // agreement shows that both layouts are read at the right places, without fixing the object's
    // number in the test.
    EXPECT_EQ(image["Object number"], code["Object number"]);
    EXPECT_EQ(image["Width"], code["Width"]);
    EXPECT_EQ(image["Hotspot count"], "1");
    std::map<std::string, std::string> costume = fieldsOf("COST");
    EXPECT_EQ(costume["Palette colours"], "32");
}

TEST_F(ShippedSpecsOnGameFiles, IndexOfTheVersion6Game)
{
    manager_.Recompile();
    ASSERT_TRUE(open("scumm6-road/scummc6.000"));
    // The maxima are read once and serve as the expected values, so the sizes of the directories
    // are checked against the file itself.
    std::map<std::string, std::string> maxima = fieldsOf("MAXS");
    // The directories hold one entry per room, script, sound, costume,
    // character set and global object the maxima announce.
    EXPECT_EQ(fieldsOf("DROO")["Entry count"], maxima["Rooms"]);
    EXPECT_EQ(fieldsOf("DSCR")["Entry count"], maxima["Scripts"]);
    EXPECT_EQ(fieldsOf("DSOU")["Entry count"], maxima["Sounds"]);
    EXPECT_EQ(fieldsOf("DCOS")["Entry count"], maxima["Costumes"]);
    EXPECT_EQ(fieldsOf("DCHR")["Entry count"], maxima["Character sets"]);
    EXPECT_EQ(fieldsOf("DOBJ")["Entry count"], maxima["Global objects"]);
    // A fixed number in addition to the comparisons: two missing rows would both read as empty
    // strings and be equal.
    EXPECT_EQ(maxima["Rooms"], "3");
}

TEST_F(ShippedSpecsOnGameFiles, IndexAndHeadersOfTheVersion7Game)
{
    manager_.Recompile();
    ASSERT_TRUE(open("scumm7-road/scummc7.000")) << "missing scummc7.000";
    std::map<std::string, std::string> maxima = fieldsOf("MAXS");
    EXPECT_EQ(fieldsOf("DOBJ")["Entry count"], maxima["Global objects"]);
    EXPECT_EQ(fieldsOf("DSCR")["Entry count"], maxima["Scripts"]);
    // The index is finished with. The next open() moves path_ and the analyzer on to the data
    // file.
    files_.CloseAll();

    ASSERT_TRUE(open("scumm7-road/scummc7.001"));
    std::map<std::string, std::string> room = fieldsOf("RMHD");
    EXPECT_EQ(room["Width"], "488");
    EXPECT_EQ(room["Object count"], "8");
    // The same block type gave 200 in the version 6 file, so the script has to tell the two
    // layouts of the number apart.
    EXPECT_EQ(fieldsOf("LSCR")["Script number"], "2000");
    std::map<std::string, std::string> image = fieldsOf("IMHD");
    std::map<std::string, std::string> code = fieldsOf("CDHD");
    EXPECT_EQ(image["Object number"], code["Object number"]);
    EXPECT_EQ(image["Hotspot count"], "1");
    // Checks merely that the row is there; the count itself is not fixed.
    EXPECT_FALSE(fieldsOf("AKHD")["Animation count"].empty());
}

TEST_F(ShippedSpecsOnGameFiles, EveryBlockIsDescribedWithoutFault)
{
    manager_.Recompile();
    // Looked at right after compiling, before a file is opened, so that messages about the game
    // files cannot be mistaken for compile messages.
    EXPECT_TRUE(logged_.empty());
    int described = 0;
    std::vector<std::string> faults;
    for (const char *file : {"scumm6-road/scummc6.000", "scumm6-road/scummc6.001", "scumm6-road/tentacle.001",
                             "scumm6-road/monster.sou", "scumm7-road/scummc7.000", "scumm7-road/scummc7.001",
                             "grim/grim-patch.lab", "grim/emi-patch.m4b"}) {
        // The files are optional one by one. The lower bound on described below keeps the test
        // from passing when none or too few of them are present.
        if (!open(file))
            continue;
        // A null block stands for the top level of the file, and the walk descends from there.
        describeAll(nullptr, 0, described, faults);
        files_.CloseAll();
    }
    EXPECT_GT(described, 100);
    // The message is evaluated only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
}

// Both bundles carry the same tag and differ in how they store their entry names. The Layout row
// shows that the script tells the two apart by the block's content, as the tag cannot do it.
TEST_F(ShippedSpecsOnGameFiles, BundleHeaders)
{
    manager_.Recompile();
    ASSERT_TRUE(open("grim/grim-patch.lab"));
    std::map<std::string, std::string> plain = fieldsOf("LABN");
    EXPECT_EQ(plain["Entry count"], "30");
    EXPECT_EQ(plain["Layout"], "plain names");
    files_.CloseAll();
    ASSERT_TRUE(open("grim/emi-patch.m4b"));
    EXPECT_EQ(fieldsOf("LABN")["Layout"], "encoded names");
}

} // namespace
