// Every script of the real games lists from its first byte to its last
// without an invalid line, decompiles without error text or log lines, and
// its instruction boundaries agree with descumm, a disassembler of these
// scripts written by others: the version 6 and 7 road games, and the blocks
// cut from two commercial version 5 games.
#include "decoderSCUMM.h"
#include "realScriptSupport.h"
#include "scummSourceSupport.h"
#include "decompilerSCUMM.h"
#include "uBlockTypeIndex.h"
#include "uDisassemblerTable.h"
#include "uSCUMMFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>

using namespace dectest;

namespace {

const char *const kDescumm = scripttest::DescummPath;

struct TStatement {
    uint32_t Offset;  // from the first byte after the header
    uint8_t Opcode;
};

// descumm's statements: "[0012] (9D) actorOps...". Lines that only shape
// blocks ("(**) }", "(73) } else {", placed at the jump's target) are left out.
std::vector<TStatement> descummStatements(const std::string &path, uint8_t version)
{
    std::vector<TStatement> statements;
    static const std::regex line(R"(^\[([0-9A-F]{4})\] \(([0-9A-F]{2})\) *([^ ]))");
    for (const std::string &text : scripttest::DescummLines(path, version)) {
        std::smatch match;
        if (std::regex_search(text, match, line) && match[3] != "}")
            statements.push_back({uint32_t(std::stoul(match[1], nullptr, 16)), uint8_t(std::stoul(match[2], nullptr, 16))});
    }
    return statements;
}

// Where descumm starts a statement, an entry of ours starts, one whose bytes
// hold the statement's opcode before the next statement begins.
void expectDescummBoundaries(const std::vector<uint8_t> &bytes, uint8_t version, uint32_t header, bool verbs,
                             const std::map<uint32_t, uint8_t> &entryStarts)
{
    const std::string path = ScratchFolder() + "/script.bin";
    fixtures::WriteFile(path, bytes);
    const std::vector<TStatement> statements = descummStatements(path, version);
    ASSERT_FALSE(statements.empty());
    // descumm counts a verb block's offsets from its first byte, other
    // scripts' from their first instruction.
    const uint32_t base = verbs ? 0 : header;
    std::set<uint32_t> starts;
    for (const TStatement &statement : statements)
        starts.insert(base + statement.Offset);
    for (size_t i = 0; i < statements.size(); ++i) {
        const uint32_t start = base + statements[i].Offset;
        // descumm shows the jump that follows an override opcode (and, in
        // version 5, its mode byte) as a statement of its own; the listing
        // keeps it in the override's entry.
        const uint32_t overrideAt = start - (version >= 6 ? 1 : 2);
        if (start >= header + 2 && entryStarts.count(overrideAt) && bytes[overrideAt] == (version >= 6 ? 0x95 : 0x58) &&
            statements[i].Opcode == (version >= 6 ? 0x73 : 0x18))
            continue;
        const auto next = starts.upper_bound(start);
        const uint32_t end = next == starts.end() ? uint32_t(bytes.size()) : *next;
        EXPECT_TRUE(entryStarts.count(start)) << "descumm's statement at " << start << " starts inside an entry";
        bool opcodeFound = false;
        for (auto it = entryStarts.lower_bound(start); it != entryStarts.end() && it->first < end; ++it)
            opcodeFound = opcodeFound || it->second == statements[i].Opcode;
        EXPECT_TRUE(opcodeFound) << "no entry with opcode " << int(statements[i].Opcode) << " between " << start
                                 << " and " << end;
    }
}

// Checks the script blocks of one real game file every way.
class TScriptCheck {
public:
    TScriptCheck(TOpenFile &file, uint8_t version, bool askDescumm)
        : file_(file), version_(version), askDescumm_(askDescumm), listing_(file.Context()), source_(file.Context())
    {
        // a version inferred from the file is logged once, before the checks
        EXPECT_EQ(listing_.GetScriptVersion(file.Path(), *file.Analyzer().RootBlock()), version);
        EXPECT_EQ(source_.GetScriptVersion(file.Path(), *file.Analyzer().RootBlock()), version);
    }

    void Check(TBlock &block)
    {
        SCOPED_TRACE(block.Spec->Tag + " at " + std::to_string(block.Offset));
        const size_t warningsBefore = file_.Warnings().size();
        std::vector<std::string> lines;
        listing_.Decode(file_.Path(), block, lines);
        for (const std::string &line : lines)
            EXPECT_EQ(line.find("// Invalid"), std::string::npos) << line;
        source_.Decode(file_.Path(), block, lines);
        for (const std::string &line : lines)
            EXPECT_FALSE(scripttest::HasErrorText(line)) << line;
        for (size_t i = warningsBefore; i < file_.Warnings().size(); ++i)
            ADD_FAILURE() << "logged: " << file_.Warnings()[i];

        const std::vector<uint8_t> bytes =
            file_.Context().Files.GetFile(file_.Path())->ReadBytes(block.Offset, block.Size);
        const bool verbs = block.Spec->Index == btVERB;
        const uint32_t header = verbs ? TSCUMMDecoder::CodeStart(bytes.data(), uint32_t(bytes.size()), version_, btVERB)
                                      : TSCUMMDecoder::ScriptHeaderSize(block.Spec->Index, version_);
        if (verbs && header == bytes.size())
            return;  // an object without verbs
        TSCUMMCommands commands;
        CreateSCUMMDisassembler(version_)->Disassemble(bytes.data(), uint32_t(bytes.size()), version_, header,
                                                       commands);
        std::map<uint32_t, uint8_t> entryStarts;  // offset -> first byte, of entries with bytes
        uint32_t position = header;
        for (const auto &[offset, entry] : commands) {
            ASSERT_EQ(offset, position);
            if (entry.Length)
                entryStarts.emplace(offset, bytes[offset]);
            position += entry.Length;
        }
        EXPECT_EQ(position, bytes.size());
        if (askDescumm_)
            expectDescummBoundaries(bytes, version_, header, verbs, entryStarts);
    }

private:
    TOpenFile &file_;
    uint8_t version_;
    bool askDescumm_;
    TSCUMMDecoder listing_;
    TSCUMMDecompiler source_;
};

bool descummInstalled(bool wanted)
{
    const bool there = std::filesystem::exists(kDescumm);
    if (wanted && !there)
        std::cout << "descumm not found at " << kDescumm << "; boundaries not compared\n";
    return wanted && there;
}

struct TGame {
    const char *File;
    uint8_t Version;
    bool AskDescumm;  // the same game under other keys needs no second look
};

class SCUMMRealScripts : public testing::TestWithParam<TGame> {};

} // namespace

TEST_P(SCUMMRealScripts, ListFromFirstToLastByteAsDescummReadsThem)
{
    const TGame game = GetParam();
    if (!HaveSharedData(game.File))
        GTEST_SKIP() << "real game files not found at " << SharedData(game.File);
    const bool askDescumm = descummInstalled(game.AskDescumm);
    TOpenFile file(SharedData(game.File));
    const std::vector<TBlock *> scripts = ScriptBlocksOf(file);
    ASSERT_GE(scripts.size(), 40u);
    TScriptCheck check(file, game.Version, askDescumm);
    for (TBlock *block : scripts)
        check.Check(*block);
}

INSTANTIATE_TEST_SUITE_P(Games, SCUMMRealScripts,
                         testing::Values(TGame{"scumm6-road/scummc6.001", 6, true},
                                         TGame{"scumm6-road/tentacle.001", 6, false},
                                         TGame{"scumm6-road/keyff.001", 6, false},
                                         TGame{"scumm7-road/scummc7.001", 7, true}),
                         [](const testing::TestParamInfo<TGame> &info) {
                             std::string name = std::filesystem::path(info.param.File).filename().string();
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// The global and local scripts, the object and the room cut from commercial
// version 5 games: every statement the engine reads starts an entry, where
// descumm sees it too.
TEST(SCUMMRealScripts, CommercialVersion5Blocks)
{
    const std::string folder = SharedData("scumm5-blocks");
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "real game blocks not found at " << folder;
    const bool askDescumm = descummInstalled(true);
    std::vector<std::string> paths;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".dump")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    ASSERT_EQ(paths.size(), 31u);
    size_t checked = 0;
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        TOpenFile file(path);
        file.Context().Files.GetFile(path)->SetGameVersion(5);
        const std::vector<TBlock *> scripts = ScriptBlocksOf(file);
        ASSERT_FALSE(scripts.empty());
        TScriptCheck check(file, 5, askDescumm);
        for (TBlock *block : scripts)
            check.Check(*block);
        checked += scripts.size();
    }
    // 18 global and 11 local scripts, one object's verbs, and the room's
    // entry and exit scripts, 6 local scripts and 20 objects' verbs
    EXPECT_EQ(checked, 18u + 11u + 1u + 2u + 6u + 20u);
}

// The real object's four verbs: the listing and the decompiled text (plain
// and structured) start with the table, and each verb's code in the
// decompiled text begins with the line naming it.
TEST(SCUMMRealScripts, CommercialObjectVerbsAreNamed)
{
    const std::string path = SharedData("scumm5-blocks/scummbardoor.dump");
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "real game block not found at " << path;
    TOpenFile file(path);
    file.Context().Files.GetFile(path)->SetGameVersion(5);
    TBlock &verbs = *file.Find("VERB");
    const std::vector<std::string> table = {"verb 2 at 21", "verb 3 at 31", "verb 11 at 41", "verb 90 at 62"};

    TSCUMMDecoder listing(file.Context());
    std::vector<std::string> lines;
    listing.Decode(path, verbs, lines);
    ASSERT_GT(lines.size(), 5u);
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(lines[i].substr(36), table[i]);
    EXPECT_EQ(lines[4], "000020  00                          end of the verb table");

    TSCUMMDecompiler source(file.Context());
    for (bool structured : {false, true}) {
        SCOPED_TRACE(structured ? "structured" : "plain");
        source.SetStructured(structured);
        source.Decode(path, verbs, lines);
        ASSERT_GT(lines.size(), table.size());
        for (size_t i = 0; i < table.size(); ++i)
            EXPECT_EQ(lines[i].substr(9), table[i]);
        std::vector<std::string> named;
        for (size_t i = table.size(); i + 1 < lines.size(); ++i)
            if (lines[i].find(':') != std::string::npos) {
                named.push_back(lines[i]);
                EXPECT_EQ(lines[i + 1].substr(0, 8), lines[i].substr(0, 8));  // the verb's first statement
            }
        EXPECT_EQ(named, (std::vector<std::string>{"00000021 verb 2:", "00000031 verb 3:", "00000041 verb 11:",
                                                   "00000062 verb 90:"}));
    }
}
