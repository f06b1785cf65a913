#pragma once
// Source tests: runs a disassembler and a writer over a whole block built in
// the test, and asks the peer tool descumm (when installed) where it sees
// the statements of the same bytes.
#include "decompilerSCUMM6.h"
#include "scummScriptSupport.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace scripttest {

// The tokens of a listing's entries, in order.
inline std::vector<uint16_t> TokensOf(const TListing &listing)
{
    std::vector<uint16_t> tokens;
    for (const auto &[offset, entry] : listing.Commands)
        tokens.push_back(entry.Token);
    return tokens;
}

// What one writer made of a block: its lines and the log.
struct TScriptText {
    std::vector<std::string> Lines;
    std::vector<std::string> Log;
};

enum class TWriter { Listing, Source };

// block holds the whole block, header included.
inline TScriptText WriteScript(const Bytes &block, uint8_t version, uint32_t headerSize, TWriter writer)
{
    TScriptText result;
    TLogger log;
    log.SetSink([&](TLogLevel, const std::string &message) { result.Log.push_back(message); });
    TSCUMMCommands commands;
    auto disassembler = CreateSCUMMDisassembler(version);
    disassembler->SetWarningSink([&](const std::string &message) { result.Log.push_back(message); });
    disassembler->Disassemble(block.data(), uint32_t(block.size()), version, headerSize, commands);
    TScriptWriterInput input{commands, result.Lines, log, block.data(), headerSize, uint32_t(block.size())};
    std::unique_ptr<TBaseDecompiler> out;
    if (writer == TWriter::Listing)
        out = std::make_unique<TSCUMMUndumper>(input);
    else if (version <= 5)
        out = std::make_unique<TSCUMM1Decompiler>(input);
    else
        out = std::make_unique<TSCUMM6Decompiler>(input);
    out->Run(version);
    return result;
}

// A script block: the tag, the big-endian size and the code.
inline Bytes ScriptBlock(const Bytes &code, const char *tag = "SCRP")
{
    const uint32_t size = uint32_t(code.size() + 8);
    Bytes block(size);
    for (int i = 0; i < 4; ++i) {
        block[i] = uint8_t(tag[i]);
        block[4 + i] = uint8_t(size >> (24 - 8 * i));
    }
    std::copy(code.begin(), code.end(), block.begin() + 8);
    return block;
}

// Whether a decompiled line holds one of the marks the decompiler puts where
// it could not make sense of the entries.
inline bool HasErrorText(const std::string &line)
{
    for (const char *mark : {"ERROR", "INVALID", "<STACK OVERFLOW>", "<NO RESULT>"})
        if (line.find(mark) != std::string::npos)
            return true;
    return false;
}

// The statement offsets of a decompiled text (the leading number of each
// line).
inline std::vector<uint32_t> LineOffsets(const std::vector<std::string> &lines)
{
    std::vector<uint32_t> offsets;
    for (const std::string &line : lines)
        offsets.push_back(uint32_t(std::stoul(line.substr(0, line.find(' ')))));
    return offsets;
}

constexpr const char *DescummPath = "/usr/games/descumm";

inline bool HaveDescumm()
{
    return std::filesystem::exists(DescummPath);
}

// descumm's output for a block file, line by line (options after the
// version's flag); empty when it cannot be run.
inline std::vector<std::string> DescummLines(const std::string &blockFile, uint8_t version,
                                             const std::string &options = {})
{
    const std::string command = std::string(DescummPath) + " -" + std::to_string(version) + " " + options + " \"" +
                                blockFile + "\" 2>&1";
    std::vector<std::string> lines;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return lines;
    std::string line;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            lines.push_back(std::move(line));
            line.clear();
        }
    }
    if (!line.empty())
        lines.push_back(line);
    pclose(pipe);
    return lines;
}

// The block offsets at which descumm starts its statements, without block
// structure (ifs and loops written as jumps).
inline std::vector<uint32_t> DescummOffsets(const std::string &blockFile, uint8_t version,
                                            uint32_t headerSize)
{
    std::vector<uint32_t> offsets;
    static const std::regex statement(R"(^\[([0-9A-F]{4})\] )");
    bool afterOverride = false;
    int64_t duplicateAt = -1;
    for (const std::string &line : DescummLines(blockFile, version, "-o -i -e -f -w -b")) {
        std::smatch match;
        if (!std::regex_search(line, match, statement))
            continue;
        const uint32_t offset = uint32_t(std::stoul(match[1].str(), nullptr, 16)) + headerSize;
        // descumm writes the jump of an override as a statement of its own
        // and names a duplicated value in one; here the jump belongs to the
        // override and the duplicate to the statement that uses it.
        const bool jumpOfOverride =
            afterOverride && (line.find("goto") != std::string::npos || line.find("jump") != std::string::npos);
        afterOverride = line.find("beginOverride") != std::string::npos;
        if (jumpOfOverride)
            continue;
        if (line.find(") dup[") != std::string::npos) {
            if (duplicateAt < 0)
                duplicateAt = offset;
            continue;
        }
        offsets.push_back(duplicateAt < 0 ? offset : uint32_t(duplicateAt));
        duplicateAt = -1;
    }
    return offsets;
}

} // namespace scripttest
