#pragma once
// What a decoder reaches outside itself: the open files, the analyser for
// searches among a block's relatives, and the log. Given once, at
// construction, so that one set of decoders can serve one worker.
class TSCUMMFileHandler;
class TAnalyzer;
class TLogger;

struct TDecoderContext {
    TSCUMMFileHandler &Files;
    TAnalyzer &Analyzer;
    const TLogger &Log;
};
