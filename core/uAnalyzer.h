#pragma once
// Turns an open game file into blocks, one level at a time and only when
// asked, and searches a file's tree for blocks by tag, type or offset.
#include "uBlockTypes.h"
#include "uDVTypes.h"
#include "uFileHandler.h"
#include "uLogger.h"

#include <functional>
#include <string>

class TAnalyzer {
public:
    TAnalyzer(TSCUMMFileHandler &files, const TLogger &log);
    TAnalyzer(const TAnalyzer &) = delete;
    TAnalyzer &operator=(const TAnalyzer &) = delete;

    // Makes the named open file current; an empty name selects no file.
    void SetFile(const std::string &fileName);
    TSCUMMFile *CurrentFile() const { return file_; }
    std::string CurrentFileName() const { return file_ ? file_->FileName() : std::string(); }
    TBlock *RootBlock() { return &root_; }

    // Lists the block's direct children (null: the current file's root).
    void Analyze(TBlock *block, TAnalyzeResult &result);
    // Whether the block has children, from a probe of a few bytes.
    bool HasChildren(const TBlock *block);
    // The block's total size by its type's size rule.
    int64_t GetBlockSize(const TBlock &block, const TBlock *parent);

    const TBlockSpec *FindSpec(const std::string &tag) const { return types_.FindSpec(tag); }
    const TBlockSpec *SpecByIndex(uint8_t index) const { return types_.SpecByIndex(index); }
    static bool IsTagText(const std::string &text);

    // Searches below start (null: the root) in file order. The first match is
    // copied into found, detached from the tree.
    bool FindBlock(const std::string &tagOrName, const std::string &fileName, TBlock *start,
                   int32_t minOffset, TBlock &found, bool recursive);
    // One walk below start (null: the root) in file order that hands every
    // block matching like FindBlock to found, the matches' own children
    // included. Returns the number of matches.
    int32_t FindEveryBlock(const std::string &tagOrName, const std::string &fileName, TBlock *start,
                           const std::function<void(const TBlock &)> &found);
    bool FindBlockOfType(uint8_t typeIndex, const std::string &fileName, TBlock *start,
                         int32_t minOffset, TBlock &found, bool recursive);
    bool FindBlockAt(int32_t offset, const std::string &fileName, TBlock *start, TBlock &found,
                     bool recursive);

    // Analyze within the named file; the current file is restored afterwards.
    void AnalyzeIn(const std::string &fileName, TBlock *block, TAnalyzeResult &result);
    static void FreeResult(TAnalyzeResult &result) { result.Clear(); }

    const TLogger &Log() const { return log_; }
    TSCUMMFileHandler &Files() { return files_; }

    // Decoded reads of the current file; bytes past its end read as zero.
    uint8_t ByteAt(int64_t position) const;
    uint16_t WordAt(int64_t position) const;
    uint32_t DWordAt(int64_t position) const;
    uint16_t WordBEAt(int64_t position) const;
    uint32_t DWordBEAt(int64_t position) const;
    std::string TextAt(int64_t position, int length) const;

    // Nesting deeper than this is taken as a damaged file by whole-tree walks.
    static constexpr int kMaxTreeDepth = 64;

private:
    struct TSearch;
    bool search(TSearch &search, TBlock *start);
    bool searchLevel(TSearch &search, TBlock *parent, int depth);

    // Where a chunk's tag stands and how long its header is.
    struct TChunkFormat {
        int TagOffset;
        int TagLength;
        int HeaderSize;
    };
    static constexpr TChunkFormat kNewChunks{0, 4, 8};  // tag, then a size
    static constexpr TChunkFormat kOldChunks{4, 2, 6};  // a size, then the tag
    void listChunks(TBlock *parent, int64_t start, const TChunkFormat &format, TAnalyzeResult &result);
    void listWholeFile(TBlock *root, TAnalyzeResult &result);
    // Appends a child and says whether the listing may go on after it.
    bool addChild(TBlock *parent, std::unique_ptr<TBlock> child, int64_t headerSize, TAnalyzeResult &result);
    int64_t creativeVoiceLength(const TBlock &block);

    // Special containers (bundles and the earliest games' files).
    void listLongNameBundle(TBlock *block, TAnalyzeResult &result);
    void listShortNameBundle(TBlock *block, TAnalyzeResult &result);
    void listEarlyPseudoBlock(TBlock *block, TAnalyzeResult &result);
    bool listEarlyGameFile(TBlock *root, TAnalyzeResult &result);
    void listEarlyDirectoryFile(TBlock *root, TAnalyzeResult &result);
    void listEarlyRoomFile(TBlock *root, int roomNumber, TAnalyzeResult &result);
    void listFirstReleaseRoom(TBlock *room, TAnalyzeResult &result);
    void boundToRoom(const TBlock &room, TAnalyzeResult &parts);
    // The entry count a bundle's directory can hold: its claim, or less
    // (warned of) when the file is too short for it.
    int64_t boundedEntryCount(const TBlock &bundle, int64_t count, int64_t directoryStart, int64_t entrySize);
    void warnEntriesPastTheEnd(const TBlock &bundle, const TAnalyzeResult &entries);

    // What a listing finds wrong with a block, logged once for the block of
    // the open file however often it is listed (searches list blocks again).
    enum TListingFault { lfImpossibleSize, lfPastTheEnd, lfTooManyEntries, lfEntriesPastTheEnd, lfOutsideRoom };
    void warnOnce(const TBlock &block, TListingFault fault, const std::string &message) const;

    TBlock *orRoot(TBlock *block) { return block ? block : &root_; }
    TBlock *newChild(TBlock *parent, uint8_t typeIndex, int64_t offset, int64_t size,
                     TAnalyzeResult &result);

    TSCUMMFileHandler &files_;
    const TLogger &log_;
    const TBlockTypeRegistry &types_;
    TSCUMMFile *file_ = nullptr;
    TBlock root_;
};

// Restores the analyser's current file when it goes out of scope.
class TCurrentFileSaver {
public:
    explicit TCurrentFileSaver(TAnalyzer &analyzer)
        : analyzer_(analyzer), saved_(analyzer.CurrentFileName()) {}
    ~TCurrentFileSaver()
    {
        try {
            analyzer_.SetFile(saved_);
        } catch (...) {
            analyzer_.SetFile({});  // the file was closed meanwhile
        }
    }
    TCurrentFileSaver(const TCurrentFileSaver &) = delete;
    TCurrentFileSaver &operator=(const TCurrentFileSaver &) = delete;

private:
    TAnalyzer &analyzer_;
    std::string saved_;
};
