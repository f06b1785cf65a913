#pragma once
// "Undumped Script": the listing of a SCUMM script block, one line per
// instruction or sub-operation. Decoding runs two passes over one
// intermediate form: the version's disassembler fills the command map, then
// Undump writes it (the decompiler overrides Undump to write source). A
// "VERB" block's text starts with its table of entry points.
#include "decompilerBase.h"
#include "uDecoder.h"
#include "uSCUMMCommands.h"
#include "uSCUMMVerbTable.h"
#include "uWarnedPlaces.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TSCUMMDisassembler;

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
    // (for "VERB" blocks: the chunk header only; see VerbTableEnd).
    static uint32_t ScriptHeaderSize(uint8_t blockType, uint8_t version);
    // The end of a "VERB" block's table of entry points, where its scripts
    // begin: after 3-byte entries (verb, 16-bit offset) and a 0 byte, or in
    // version 8 after 8-byte entries and a 32-bit 0. Past size when the
    // table does not end inside the block.
    static uint32_t VerbTableEnd(const uint8_t *block, uint32_t size, uint8_t version);

protected:
    // The second pass: writes FCommands to FOutput.
    virtual void Undump();
    // The first pass: reads FData from FHeaderSize into FCommands.
    void Disassemble();
    // What the writers of the second pass read.
    TScriptWriterInput WriterInput(const TSCUMMLabels *labels = nullptr) const;
    // For a "VERB" block: one line for each row of its table and, in the
    // listing form, one for its end; nothing for other blocks.
    void WriteVerbTable(bool listing);
    // For a "VERB" block: the line naming the verbs of each entry point that
    // lies in the code, by its offset.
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
    TSCUMMVerbTable FVerbs;          // of the last "VERB" block decoded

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
