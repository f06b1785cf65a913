// Every script of the real version 6 and 7 games lists from its first byte
// to its last without an invalid line, and its instruction boundaries agree
// with descumm, a disassembler of these scripts written by others.
#include "decoderSCUMM.h"
#include "decoderTestSupport.h"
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

const char *const kDescumm = "/usr/games/descumm";

struct TGame {
    const char *File;
    uint8_t Version;
    bool AskDescumm;  // the same game under other keys needs no second look
};

bool isScript(const TBlock &block)
{
    const uint8_t type = block.Spec->Index;
    return type == btSCRP || type == btLSCR || type == btENCD || type == btEXCD || type == btVERB;
}

void collectScripts(TOpenFile &file, TBlock *block, int depth, std::vector<TBlock *> &scripts)
{
    if (depth > 8)
        return;
    TAnalyzer &analyzer = file.Analyzer();
    const bool root = block == analyzer.RootBlock();
    if (block->Children.Count() == 0 && (root || analyzer.HasChildren(block)))
        analyzer.AnalyzeIn(file.Path(), root ? nullptr : block, block->Children);
    for (const auto &child : block->Children.Blocks) {
        if (isScript(*child))
            scripts.push_back(child.get());
        collectScripts(file, child.get(), depth + 1, scripts);
    }
}

struct TStatement {
    uint32_t Offset;  // from the first byte after the header
    uint8_t Opcode;
};

// descumm's statements: "[0012] (9D) actorOps...". Lines that only shape
// blocks ("(**) }", "(73) } else {", placed at the jump's target) are left out.
std::vector<TStatement> descummStatements(const std::string &path, uint8_t version)
{
    const std::string command = std::string(kDescumm) + " -" + std::to_string(version) + " '" + path + "' 2>&1";
    std::vector<TStatement> statements;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return statements;
    static const std::regex line(R"(^\[([0-9A-F]{4})\] \(([0-9A-F]{2})\) *([^ ]))");
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) {
        std::cmatch match;
        if (std::regex_search(buffer, match, line) && match[3] != "}")
            statements.push_back({uint32_t(std::stoul(match[1], nullptr, 16)), uint8_t(std::stoul(match[2], nullptr, 16))});
    }
    pclose(pipe);
    return statements;
}

class SCUMMRealScripts : public testing::TestWithParam<TGame> {};

} // namespace

TEST_P(SCUMMRealScripts, ListFromFirstToLastByteAsDescummReadsThem)
{
    const TGame game = GetParam();
    if (!HaveSharedData(game.File))
        GTEST_SKIP() << "real game files not found at " << SharedData(game.File);
    const bool askDescumm = game.AskDescumm && std::filesystem::exists(kDescumm);
    if (game.AskDescumm && !askDescumm)
        std::cout << "descumm not found at " << kDescumm << "; boundaries not compared\n";

    TOpenFile file(SharedData(game.File));
    std::vector<TBlock *> scripts;
    collectScripts(file, file.Analyzer().RootBlock(), 0, scripts);
    ASSERT_GE(scripts.size(), 40u);

    TSCUMMDecoder decoder(file.Context());
    for (TBlock *block : scripts) {
        SCOPED_TRACE(block->Spec->Tag + " at " + std::to_string(block->Offset));
        EXPECT_EQ(decoder.GetScriptVersion(file.Path(), *block), game.Version);
        std::vector<std::string> lines;
        decoder.Decode(file.Path(), *block, lines);
        for (const std::string &line : lines)
            EXPECT_EQ(line.find("// Invalid"), std::string::npos) << line;

        const std::vector<uint8_t> bytes = file.Context().Files.GetFile(file.Path())->ReadBytes(block->Offset, block->Size);
        const bool verbs = block->Spec->Index == btVERB;
        const uint32_t header = verbs ? TSCUMMDecoder::VerbTableEnd(bytes.data(), uint32_t(bytes.size()), game.Version)
                                      : TSCUMMDecoder::ScriptHeaderSize(block->Spec->Index, game.Version);
        // descumm counts a verb block's offsets from its first byte, other
        // scripts' from their first instruction.
        const uint32_t base = verbs ? 0 : header;
        // only a verb block without verbs holds no instructions
        ASSERT_EQ(lines.empty(), verbs && header == bytes.size());
        if (lines.empty())
            continue;
        TSCUMMCommands commands;
        CreateSCUMMDisassembler(game.Version)->Disassemble(bytes.data(), uint32_t(bytes.size()), game.Version, header, commands);
        std::map<uint32_t, uint8_t> entryStarts;  // offset -> first byte, of entries with bytes
        uint32_t position = header;
        for (const auto &[offset, entry] : commands) {
            ASSERT_EQ(offset, position);
            if (entry.Length)
                entryStarts.emplace(offset, bytes[offset]);
            position += entry.Length;
        }
        EXPECT_EQ(position, bytes.size());
        if (!askDescumm)
            continue;

        const std::string path = ScratchFolder() + "/script.bin";
        fixtures::WriteFile(path, bytes);
        const std::vector<TStatement> statements = descummStatements(path, game.Version);
        ASSERT_FALSE(statements.empty());
        std::set<uint32_t> starts;
        for (const TStatement &statement : statements)
            starts.insert(base + statement.Offset);
        for (size_t i = 0; i < statements.size(); ++i) {
            const uint32_t start = base + statements[i].Offset;
            // descumm shows the jump byte that follows an override opcode as
            // a statement of its own; the listing keeps it in the override's
            // entry.
            if (statements[i].Opcode == 0x73 && start > header && bytes[start - 1] == 0x95 &&
                entryStarts.count(start - 1))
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
}

INSTANTIATE_TEST_SUITE_P(Games, SCUMMRealScripts,
                         testing::Values(TGame{"scumm6-road/scummc6.001", 6, true},
                                         TGame{"scumm6-road/tentacle.001", 6, false},
                                         TGame{"scumm6-road/keyff.001", 6, false},
                                         TGame{"scumm7-road/scummc7.001", 7, true}));
