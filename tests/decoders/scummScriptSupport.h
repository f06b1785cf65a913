#pragma once
// Script bytes run through a disassembler and the listing writer, without a
// file: the listing lines, the command entries and the warnings.
#include "decompilerUndumper.h"
#include "fixtureBuilders.h"
#include "uDisassemblerTable.h"
#include "uLogger.h"

#include <cstdint>
#include <string>
#include <vector>

namespace scripttest {

using fixtures::Bytes;

struct TListing {
    std::vector<std::string> Lines;
    std::vector<std::string> Warnings;
    TSCUMMCommands Commands;
};

// Lists code as the instructions of a script block of the version, after a
// header of headerSize bytes.
inline TListing List(uint8_t version, const Bytes &code, uint32_t headerSize = 8)
{
    const Bytes block = fixtures::Concat({fixtures::Text("SCRP"), fixtures::U32BE(uint32_t(code.size() + headerSize)),
                                          fixtures::Filled(headerSize - 8, 0), code});

    TListing listing;
    TLogger log;
    log.SetSink([&](TLogLevel, const std::string &m) { listing.Warnings.push_back(m); });
    auto disassembler = CreateSCUMMDisassembler(version);
    disassembler->SetWarningSink([&](const std::string &m) { listing.Warnings.push_back(m); });
    disassembler->Disassemble(block.data(), uint32_t(block.size()), version, headerSize, listing.Commands);
    TSCUMMUndumper writer(TScriptWriterInput{listing.Commands, listing.Lines, log, block.data(), headerSize,
                                             uint32_t(block.size())});
    writer.Run(version);
    return listing;
}

// The text after the byte column of a listing line: mnemonic and arguments.
inline std::string Statement(const std::string &line)
{
    return line.size() > 36 ? line.substr(36) : std::string();
}

inline std::vector<std::string> Statements(const TListing &listing)
{
    std::vector<std::string> out;
    for (const std::string &line : listing.Lines)
        out.push_back(Statement(line));
    return out;
}

} // namespace scripttest
