#pragma once
// One game file opened for a command: the file registry, the analyser and a
// log that writes warnings to standard error. Blocks resolved here stay in a
// tree that the session owns, with their parents, until it ends.
#include "uFileSession.h"

#include <iosfwd>
#include <stdexcept>
#include <string>

// Bad input: a missing or unreadable file, no such block, a damaged file.
class ECliInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TCliArgs;

class TCliSession {
public:
    // Opens the file and lists its top level; raises EDelvorinError when it
    // cannot be opened or its format is not recognised.
    TCliSession(const std::string &fileName, std::ostream &log);

    TAnalyzer &Analyzer() { return session_.Analyzer(); }
    TSCUMMFileHandler &Files() { return session_.Files(); }
    const TLogger &Log() const { return session_.Log(); }
    const std::string &FileName() const { return session_.FileName(); }
    TSCUMMFile &File() { return session_.File(); }

    // The file's top-level blocks (listing them detected format and key).
    TAnalyzeResult &TopLevel() { return session_.TopLevel(); }
    // A block's children, listed once and kept in the block.
    TAnalyzeResult &ChildrenOf(TBlock &block) { return session_.ChildrenOf(block); }

    // --game-version N: the file's game version, set by hand for decoders
    // that depend on it (scripts).
    void ApplyGameVersion(const TCliArgs &args);

    // A block named by offset ("1234", "0x4D2": the outermost listed block
    // starting there), by a path of tags or names from the top level, each
    // with an optional 0-based index among the siblings it matches
    // ("LECF/LFLF[1]/ROOM/RMIM"), or as a resource of the game ("room:12",
    // "script:42", "local-script:12/200"). Raises ECliInput when there is
    // no such block, ECliUsage for a resource number the file does not hold
    // (naming the numbers it holds).
    TBlock &ResolveBlock(const std::string &reference);

private:
    // The outermost listed block starting at the offset (of that type, for a
    // type of 0 to 255).
    TBlock *blockAtOffset(long long offset, int type = -1);
    // One walk towards the offset: into the blocks that hold it, or into
    // every block.
    TBlock *findAtOffset(long long offset, int type, bool enterEveryBlock);
    TBlock &blockAtPath(const std::string &path);
    TBlock &blockOfResource(const std::string &address);

    TFileSession session_;
};
