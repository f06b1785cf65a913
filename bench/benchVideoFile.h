#pragma once
// A SMUSH video made by the test encoder, written once into a scratch folder
// and opened with the SMUSH decoder, for the video benchmarks.
#include "decoderSMUSH.h"
#include "fixtureBuilders.h"
#include "scratchFolder.h"
#include "smushEncoder.h"
#include "uAnalyzer.h"
#include "uFileHandler.h"
#include "uLogger.h"

struct TBenchVideo {
    explicit TBenchVideo(const fixtures::smush::VideoOptions &options)
    {
        fixtures::WriteFile(Path, fixtures::smush::Video(options));
        Files.OpenFile(Path);
        Analyzer.SetFile(Path);
        TBlock *root = Analyzer.RootBlock();
        Analyzer.AnalyzeIn(Path, nullptr, root->Children);
        Animation = root->Children[0];
    }

    fixtures::ScratchFolder Folder;
    std::string Path = Folder.File("video.san");
    TSCUMMFileHandler Files;
    TLogger Log;
    TAnalyzer Analyzer{Files, Log};
    TDecoderContext Context{Files, Analyzer, Log};
    TSMUSH_CMIDecoder Decoder{Context};
    TBlock *Animation = nullptr;
};
