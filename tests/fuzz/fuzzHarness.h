#pragma once
// What every fuzz target shares: the fuzzer's bytes written to a file of a
// chosen name and opened the way the program opens game files, the block
// tree walked as the explorer and the command line walk it, and blocks
// decoded the way `delvorin-cli export` decodes them.
//
// Bad input may raise the program's own errors (EDelvorinError and the
// platform's stream errors, all std::runtime_error); those are answers, not
// findings. Any other exception escapes the target and counts as a crash,
// as do sanitizer reports, hangs and oversized allocations.
#include "uAnalyzer.h"
#include "uDVTypes.h"
#include "uFileHandler.h"
#include "uLogger.h"

#include <memory>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TDecoderSet;

namespace fuzz {

// The folder of this fuzzing process's files (made once, on tmpfs when the
// machine has one).
const std::string &WorkFolder();

// Writes bytes to a file of the work folder and returns its path.
std::string WriteWorkFile(const std::string &name, const uint8_t *data, size_t size);

// Writes the earliest games' directory file "00.LFL" into the work folder,
// once a process: their room files are read beside it.
void WriteEarlyDirectory();

// One game file made of the fuzzer's bytes, open in a registry and analyser
// of its own, with a log that discards everything.
class TSession {
public:
    TSession(const std::string &fileName, const uint8_t *data, size_t size);
    ~TSession();

    // Every block of the tree in file order, guarded against blocks that
    // contain themselves and nesting beyond the limit, at most maxBlocks.
    void ForEachBlock(const std::function<void(TBlock &)> &visit, int maxBlocks = 3000);

    // The program's decoders, made on first use for this session.
    TDecoderSet &Decoders();

    std::string FileName;
    TLogger Log;
    TSCUMMFileHandler Files;
    TAnalyzer Analyzer{Files, Log};

private:
    std::unique_ptr<TDecoderSet> decoders_;
};

// Identifies every block of the session's file as the resource it is, lists
// every resource and finds each again by its number.
void IdentifyEveryBlock(TSession &session);

// Plans the whole-game export of the session's file, every kind and every
// script form, and checks that each planned output stays inside its folder.
void PlanTheExport(TSession &session);

// Collects every text of the session's file, as the strings command does,
// and checks that each gives back the bytes at its place (those of versions 1
// and 2 come back compressed and are not checked); version: of the scripts,
// 0 for none.
void CollectTexts(TSession &session, uint8_t version);

// Lists the whole tree of the bytes as a file of that name, searches it by
// tag, type and offset, identifies its blocks and decodes every block with
// the decoders named (none for an empty list). The body of most targets.
void WalkAndDecode(const std::string &fileName, const uint8_t *data, size_t size,
                   const std::vector<std::string> &decoderClasses);
// Every registered decoder, for WalkAndDecode.
const std::vector<std::string> &AllDecoders();

// Runs a program path that bad input may fail with the program's own errors.
void Expecting(const std::function<void()> &work);

// Decodes the block with each registered decoder whose class is named (all
// of them for an empty list) that offers itself for it: images, palettes,
// texts, byte streams and sounds, each as export writes them, at most a
// few images or sounds a block. An empty list decodes with none.
void DecodeBlock(TSession &session, TBlock &block, const std::vector<std::string> &decoderClasses);

} // namespace fuzz
