#pragma once
// A game file opened for a benchmark as the programs open it: a log, the
// registry of open files with the file in it, the analyser set on it.
#include "uAnalyzer.h"
#include "uFileHandler.h"
#include "uLogger.h"

#include <string>

struct TBenchOpenedFile {
    explicit TBenchOpenedFile(const std::string &path)
    {
        Files.OpenFile(path);
        Analyzer.SetFile(path);
    }

    TLogger Log;
    TSCUMMFileHandler Files;
    TAnalyzer Analyzer{Files, Log};
};
