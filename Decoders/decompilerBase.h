#pragma once
// What every writer of SCUMM command entries shares (the listing and the
// decompilers): the walk over the entries in offset order, the texts of
// arguments, offset-prefixed output lines and the line-numbered log.
#include "uSCUMMCommands.h"
#include "uSCUMMTokens.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TLogger;

// Lines that name what starts at an offset (the verbs whose code starts at
// an entry point of a verb block), written before the statement there.
using TSCUMMLabels = std::map<uint32_t, std::string>;

// What a writer reads and where it writes; nothing of it is owned.
struct TScriptWriterInput {
    const TSCUMMCommands &Commands;
    std::vector<std::string> &Output;
    const TLogger &Log;
    const uint8_t *Data = nullptr;  // the whole block, header included
    uint32_t HeaderSize = 0;
    uint32_t BlockSize = 0;
    const TSCUMMLabels *Labels = nullptr;
};

// "var7", "locvar3", "bitvar9", "array7[locvar2]", "localarray2[5]", ...
std::string SCUMMVariableName(const TSCUMMArg &arg);

class TBaseDecompiler {
public:
    explicit TBaseDecompiler(const TScriptWriterInput &input);
    virtual ~TBaseDecompiler() = default;
    TBaseDecompiler(const TBaseDecompiler &) = delete;
    TBaseDecompiler &operator=(const TBaseDecompiler &) = delete;

    virtual std::string NumberText(const TSCUMMArg &arg);
    // SCUMMVariableName.
    virtual std::string VariableText(const TSCUMMArg &arg);
    // Item texts joined by blanks; an item that is neither number nor
    // variable gives "ERROR".
    virtual std::string ListText(const TSCUMMArg &arg);
    // The text in double quotes.
    virtual std::string StringText(const TSCUMMArg &arg);
    // Writes the whole script.
    virtual void Run(uint8_t version) = 0;

protected:
    // Starts the walk at the first entry and takes it.
    void StartWalk();
    // Takes the next entry into FCurrent / FCurrentOffset; FCurrent is null
    // when the walk is over.
    void NextCommand();
    // Writes "offset text" (offset of at least eight digits: the first entry
    // that contributed to the line); an empty text only moves the offset.
    void WriteLine(const std::string &text);
    // Logs "line: message", line being the number of the next output line.
    void LogError(const std::string &message);

    uint8_t FVersion = 0;
    uint32_t FBlockSize;
    uint32_t FHeaderSize;
    const TSCUMMCommands &FCommands;
    std::vector<std::string> &FOutput;
    const TLogger &FLog;
    const TSCUMMLabels *FLabels;
    TSCUMMCommands::const_iterator FIterator;
    const TSCUMMCommandEntry *FCurrent = nullptr;
    uint32_t FCurrentOffset = 0;
    uint32_t FLineOffset = 0;
};
