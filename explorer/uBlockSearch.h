#pragma once
// Finding blocks in the explorer's tree of one file.
//
// What the user types finds blocks by:
// - an offset, decimal or 0x-hexadecimal ("1234", "0x4D2"): the blocks that
//   start there, outermost first, else the innermost block that holds it;
// - a resource as the game numbers it ("script:42", "local-script:12/200"):
//   that resource's block;
// - any other text: every block whose name, tag, identification ("script
//   42", "object 86 door") or note holds it, letter case ignored. A number at
//   either end of the text stands alone ("script 4" does not find "script
//   42").
//
// Blocks are visited in the order the tree shows them, listing levels that
// are not listed yet as the walk reaches them (never deeper than any file
// nests); a walk visits a bounded number of blocks and can be continued.
#include "uBlockTreeModel.h"  // before any Qt header, see there
#include "uResourceIndex.h"

#include <QPersistentModelIndex>
#include <QString>

#include <optional>

class TBlockQuery {
public:
    explicit TBlockQuery(const QString &text);

    const QString &Text() const { return text_; }
    bool IsEmpty() const { return text_.isEmpty(); }
    // Set for an offset query.
    const std::optional<int32_t> &Offset() const { return offset_; }
    // Set for a resource query.
    const std::optional<TResourceAddress> &Address() const { return address_; }
    // What is wrong with a text written as a resource ("local-script:200"
    // lacks its room); empty when nothing is.
    const QString &Problem() const { return problem_; }

    // Whether a text query finds the block.
    bool Matches(const TBlockTreeModel &model, const TBlock &block) const;
    // Whether text holds part, letter case ignored, with a digit at either
    // end of part not running on into another digit of text.
    static bool HoldsText(const QString &text, const QString &part);

private:
    QString text_;
    std::optional<int32_t> offset_;
    std::optional<TResourceAddress> address_;
    QString problem_;
};

// Where a walk that ran out of blocks to visit goes on.
struct TSearchCursor {
    QPersistentModelIndex Next;
    bool Wrapped = false;
    bool IsSet() const { return Next.isValid(); }
};

struct TBlockSearchResult {
    QModelIndex Found;       // invalid when nothing was found
    bool Wrapped = false;    // the walk passed the end (backwards: the start) to get there
    bool Exhausted = false;  // the walk stopped after its budget; Resume goes on
    TSearchCursor Resume;
    int Visited = 0;
    // For a resource the file does not hold: "no script 42 in this file".
    QString Problem;
};

class TBlockSearch {
public:
    explicit TBlockSearch(TBlockTreeModel &model) : model_(model) {}

    // The next block (backward: the previous one) after from that the query
    // finds, in the order of the tree, going round past the end; from
    // itself when it is the only one. Without from the walk starts at the
    // top (backward: at the bottom), which counts. A text walk visits at
    // most budget blocks; a resume cursor continues an exhausted walk.
    TBlockSearchResult Find(const TBlockQuery &query, const QModelIndex &from, bool backward, int budget,
                            const TSearchCursor &resume = {});

    // The blocks a walk visits per search unless told otherwise.
    static constexpr int kDefaultBudget = 100000;

private:
    TBlockSearchResult findText(const TBlockQuery &query, const QModelIndex &from, bool backward, int budget,
                                const TSearchCursor &resume);
    TBlockSearchResult findOnPath(const QModelIndexList &matches, const QModelIndex &from, bool backward) const;
    QModelIndexList blocksAtOffset(int32_t offset, int type = -1);

    bool descends(const QModelIndex &index);
    QModelIndex forward(QModelIndex index);
    QModelIndex backward(const QModelIndex &index);
    QModelIndex lastBelow(QModelIndex index);
    QModelIndex first() const;
    QModelIndex last();

    TBlockTreeModel &model_;
};
