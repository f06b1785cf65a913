#pragma once
// "Undumped Script": the listing of a SCUMM script block, one line per
// instruction or sub-operation. Decoding runs two passes over one
// intermediate form: the version's disassembler fills the command map, then
// Undump writes it (the decompiler overrides Undump to write source). The
// text of a block with a verb table ("VERB", the object code of versions 1
// to 4) starts with its table of entry points.
#include "decompilerBase.h"
#include "uDecoder.h"
#include "uSCUMMCommands.h"
#include "uSCUMMVerbTable.h"
#include "uWarnedPlaces.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TSCUMMDisassembler;

// A script block as its disassembler read it: what the listing is written
// from. Valid while the function it is handed to runs.
struct TSCUMMScriptReading {
    uint8_t Version = 0;
    const TSCUMMCommands &Commands;
    const std::vector<uint8_t> &Data;  // the whole block, header included
    uint32_t HeaderSize = 0;
    const TSCUMMVerbTable *Verbs = nullptr;  // blocks with a verb table only
};

class TSCUMMDecoder : public TTextDecoder {
public:
    explicit TSCUMMDecoder(const TDecoderContext &context);
    ~TSCUMMDecoder() override;

    std::string GetDisplayName(TBlock &block) override;
    uint8_t GetHighlighting(const std::string &fileName, TBlock &block) override;
    void Decode(const std::string &fileName, TBlock &block, std::vector<std::string> &lines) override;
    // {"decoder", "version", "instructions": opcodes read, "length": bytes
    // of code after the header}.
    void Describe(const std::string &fileName, TBlock &block, TJson &out) override;

    // The script version of a block: 1 for the first games' script blocks;
    // otherwise the version given by hand for the file, else the one its base
    // name gives, else the one its contents give (logged once per file).
    // Raises EDecoderError when none of them tells.
    uint8_t GetScriptVersion(const std::string &fileName, TBlock &block);
    // Bytes before the first opcode of a block of that type and version
    // (for blocks with a verb table: the chunk header only; see CodeStart).
    static uint32_t ScriptHeaderSize(uint8_t blockType, uint8_t version);
    // Where the code of a block with a verb table begins: after the table
    // (see uSCUMMVerbTable.h) and, in the object code of versions 1 to 4,
    // after the object's name when it follows the table. Past size when the
    // table does not end inside the block.
    static uint32_t CodeStart(const uint8_t *block, uint32_t size, uint8_t version, uint8_t blockType);

    // Disassembles the block as Decode does and hands what was read to use,
    // writing no text. Raises what Decode raises.
    void ReadScript(const std::string &fileName, TBlock &block,
                    const std::function<void(const TSCUMMScriptReading &)> &use);

protected:
    // The second pass: writes FCommands to FOutput.
    virtual void Undump();
    // The first pass: reads FData from FHeaderSize into FCommands.
    void Disassemble();
    // What the writers of the second pass read.
    TScriptWriterInput WriterInput(const TSCUMMLabels *labels = nullptr) const;
    // For a block with a verb table: one line for each row of its table
    // and, in the listing form, one for its end; nothing for other blocks.
    void WriteVerbTable(bool listing);
    // For a block with a verb table: the line naming the verbs of each entry
    // point that lies in the code, by its offset.
    TSCUMMLabels VerbLabels() const;

    uint8_t FVersion = 0;
    TBlock *FBlock = nullptr;
    std::string FFileName;
    std::vector<std::string> *FOutput = nullptr;
    std::vector<uint8_t> FData;
    uint32_t FHeaderSize = 0;
    TSCUMMCommands FCommands;
    uint32_t FInstructionCount = 0;  // opcodes read by the last decode
    bool FIsVerbBlock = false;
    TSCUMMVerbTable FVerbs;          // of the last block with a verb table decoded

private:
    void warn(const std::string &message) const;
    // Whether a verb's entry point lies in the code, at an entry's start.
    bool entryInCode(const TSCUMMVerbEntry &entry) const;
    bool entryAtInstruction(const TSCUMMVerbEntry &entry) const;
    // Verb blocks whose odd entry points were warned of.
    TWarnedPlaces warnedVerbTables_;
    // Versions inferred from contents, per file (0 when they did not tell).
    std::map<std::string, uint8_t> inferred_;
    // One disassembler per version, made on first use: setting up the
    // opcode table costs more than listing a short script.
    std::map<uint8_t, std::unique_ptr<TSCUMMDisassembler>> disassemblers_;
};
