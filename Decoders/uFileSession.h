#pragma once
// One game file opened with a registry of open files, an analyser and a log
// of its own: what one command, or one worker of a batch, works with. Blocks
// listed here stay in a tree that the session owns until it ends. Nothing in
// a session is shared with another, so sessions on different threads never
// meet: the one shared thing they reach is the block type table, which no
// one changes.
#include "uAnalyzer.h"
#include "uFileHandler.h"
#include "uLogger.h"

#include <cstdint>
#include <string>
#include <vector>

class TFileSession {
public:
    // Opens the file and lists its top level (which detects the format and
    // key); a game version other than 0 is set on the file first. Raises
    // EDelvorinError when the file is no regular file, cannot be read, or
    // is of no format the program knows.
    TFileSession(const std::string &fileName, TLogger::TSink sink, uint8_t gameVersion = 0);
    TFileSession(const TFileSession &) = delete;
    TFileSession &operator=(const TFileSession &) = delete;

    TAnalyzer &Analyzer() { return analyzer_; }
    TSCUMMFileHandler &Files() { return files_; }
    const TLogger &Log() const { return log_; }
    const std::string &FileName() const { return fileName_; }
    TSCUMMFile &File() { return *files_.GetFile(fileName_); }

    TAnalyzeResult &TopLevel() { return analyzer_.RootBlock()->Children; }
    // A block's children, listed once and kept in the block.
    TAnalyzeResult &ChildrenOf(TBlock &block);
    // The block at that path of child positions from the root (listing the
    // levels on the way); raises EDelvorinError when the tree has none.
    TBlock &BlockAtPath(const std::vector<int32_t> &path);

private:
    std::string fileName_;
    TLogger log_;
    TSCUMMFileHandler files_;
    TAnalyzer analyzer_;
};
