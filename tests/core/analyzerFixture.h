#pragma once
// Opens fixture files and real files for analyser tests and records what
// the analyser logs.
#include "uAnalyzer.h"
#include "uErrors.h"
#include "fixtureBuilders.h"
#include "scratchFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class AnalyzerTest : public ::testing::Test {
protected:
    AnalyzerTest();

    // Writes bytes to a scratch file, opens it and makes it current.
    std::string Open(const std::string &name, const fixtures::Bytes &bytes);
    // Opens an existing file and makes it current.
    void OpenExisting(const std::string &path);
    // The children of a block (null: the root), listed afresh.
    TAnalyzeResult List(TBlock *block = nullptr);
    // "TAG@offset+size" for each child: a compact picture of a listing.
    static std::vector<std::string> Describe(const TAnalyzeResult &result);
    bool LoggedWarningContaining(const std::string &text) const;

    fixtures::ScratchFolder scratch;
    TLogger log;
    std::vector<std::string> warnings;
    TSCUMMFileHandler files;
    TAnalyzer analyzer{files, log};
};
