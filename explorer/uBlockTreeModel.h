#pragma once
// The item model of one file's block tree. A level is listed the first time
// its parent is expanded (canFetchMore/fetchMore); the expand mark of a block
// comes from the analyser's probe, so nothing below is listed to draw it.
#include "uTreeBuilder.h"
#include "uBlockIcons.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <array>
#include <vector>

class TAnnotations;
class TLogger;

class TBlockTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum TColumn { colName, colAnnotation, colType, colOffset, colSize, kColumnCount };
    static constexpr int kNoSortColumn = -1;

    TBlockTreeModel(TTreeBuilder &builder, const TLogger &log, QObject *parent = nullptr);
    ~TBlockTreeModel() override;

    // Lists the root block's children as the top level (replacing any).
    void Load(TBlock &root);
    // Drops every row and frees the blocks listed below the root.
    void Unload();

    TBlock *BlockAt(const QModelIndex &index) const;
    // Lists the children of the block at index unless that was done before.
    void FetchIfNeeded(const QModelIndex &index);
    bool IsFetched(const QModelIndex &index) const;
    // The analyser's answer whether the block at index has children.
    bool ProbedChildren(const QModelIndex &index) const;

    // The order new levels are listed in; kNoSortColumn is file order.
    void SetSortOrder(int column, Qt::SortOrder order);
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }
    // Re-sorts the listed children of the block at index (invalid: the top
    // level) by the current order, unless they are in that order already.
    void SortChildren(const QModelIndex &parent);

    // Comparison of two blocks by a column (kNoSortColumn: by offset), in
    // ascending order: <0, 0 or >0.
    static int CompareBlocks(const TBlock &a, const TBlock &b, int column);
    // The text a block shows in a column (the Annotation column: see
    // AnnotationText).
    static QString BlockText(const TBlock &block, int column);
    // The Annotation column: what the block is to the game ("room 12 lab",
    // "script 42", "object 86 door"), then the first line of the user's
    // note; the one place that composes it.
    QString AnnotationText(const TBlock &block) const;
    // What the block is to the game, empty when nothing tells.
    QString IdentificationText(const TBlock &block) const;
    // The user's note on the block, empty when there is none.
    QString NoteText(const TBlock &block) const;
    // The notes of the file (null: none); they must outlive the model.
    void SetAnnotations(const TAnnotations *notes) { notes_ = notes; }
    const TAnnotations *Annotations() const { return notes_; }
    const std::string &FileName() const { return builder_.FileName(); }
    TTreeBuilder &Builder() const { return builder_; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct TNode {
        TBlock *Block = nullptr;
        TNode *Parent = nullptr;
        int Row = 0;                 // position among the displayed siblings
        bool HasChildren = false;    // the analyser's probe
        bool Fetched = false;        // children listed
        int SortedBy = kNoSortColumn;
        Qt::SortOrder SortedOrder = Qt::AscendingOrder;
        std::vector<TNode> Storage;  // the children in file order; never resized once filled
        std::vector<TNode *> Rows;   // the children in display order
    };

    TNode *nodeOf(const QModelIndex &index) const;
    void fetch(TNode &node, const QModelIndex &index);
    // Makes the child nodes of node from its block's Children, in the model's
    // current order.
    void fillChildren(TNode &node, const std::vector<bool> &hasChildren);
    void sortRows(TNode &node) const;
    const QIcon &iconFor(int imageIndex) const;

    TTreeBuilder &builder_;
    const TLogger &log_;
    const TAnnotations *notes_ = nullptr;
    TNode root_;
    int sortColumn_ = kNoSortColumn;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    mutable std::array<QIcon, kBlockIconCount> icons_;
};
