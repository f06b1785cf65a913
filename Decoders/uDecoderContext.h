#pragma once
// What a decoder reaches outside itself: the open files, the analyser for
// searches among a block's relatives, the log, and the window's busy
// indication. Given once, at construction, so that one set of decoders can
// serve one worker.
#include "uStatus.h"

class TSCUMMFileHandler;
class TAnalyzer;
class TLogger;

struct TDecoderContext {
    TSCUMMFileHandler &Files;
    TAnalyzer &Analyzer;
    const TLogger &Log;
    // None on the command line and in workers without a window.
    TStatus *Status = nullptr;

    // The busy indication, or one that shows nothing.
    TStatus &StatusOrNone() const
    {
        static TStatus none;
        return Status ? *Status : none;
    }
};
