#pragma once
// Expands one node of a file's block tree: lists the block's children
// through the analyser while the window shows that it is busy.
#include "uAnalyzer.h"
#include "uStatus.h"

#include <string>
#include <vector>

class QWidget;

class TTreeBuilder {
public:
    // tree: the view whose repainting pauses while a level is listed (may be
    // null). Makes the file current in the analyser.
    TTreeBuilder(QWidget *tree, TAnalyzer &analyzer, TStatus &status, std::string fileName);
    TTreeBuilder(const TTreeBuilder &) = delete;
    TTreeBuilder &operator=(const TTreeBuilder &) = delete;

    // Lists the block's children into its Children (replacing what was there)
    // and returns their number; 0, with Children untouched, when the
    // analyser says the block has none. Shows "Analyzing" meanwhile and goes
    // idle afterwards, also when the listing fails.
    int Build(TBlock &block);
    // Whether each listed child of the block has children of its own, in
    // the order of its Children (a few bytes read per child, no listing).
    std::vector<bool> ProbeChildren(TBlock &block);

    const std::string &FileName() const { return fileName_; }
    TAnalyzer &Analyzer() { return analyzer_; }

    // Listings show no busy state of their own while one lives: for work
    // that lists many levels under a busy state of its own (a search).
    class TQuietScope {
    public:
        explicit TQuietScope(TTreeBuilder &builder) : builder_(builder) { ++builder_.quiet_; }
        ~TQuietScope() { --builder_.quiet_; }
        TQuietScope(const TQuietScope &) = delete;
        TQuietScope &operator=(const TQuietScope &) = delete;

    private:
        TTreeBuilder &builder_;
    };

private:
    QWidget *tree_;
    TAnalyzer &analyzer_;
    TStatus &status_;
    std::string fileName_;
    int quiet_ = 0;
};
