#pragma once
// One page of the explorer: the block tree of one open file, listed lazily,
// with sorting by a header click, typing to search and a header menu that
// hides and shows columns.
#include "uBlockTreeModel.h"  // before any Qt header, see there
#include "compBlockTreeView.h"

#include <QWidget>

class QMenu;

#include <memory>
#include <string>

class TLogger;
class TSCUMMFileHandler;

class TframeExplorerPage : public QWidget {
    Q_OBJECT
public:
    TframeExplorerPage(TAnalyzer &analyzer, TSCUMMFileHandler &files, TStatus &status, const TLogger &log,
                       QWidget *parent = nullptr);
    ~TframeExplorerPage() override;

    // Shows the file (open in the file registry) and lists its top level.
    void LoadFile(const std::string &fileName);
    // Drops the tree and every block listed for it.
    void Unload();

    const std::string &FileName() const { return fileName_; }
    TBlock *FocusedBlock() const;
    // Expands the tree down to the block at the offset and focuses it: the
    // outermost block starting there with the tag (any tag when empty),
    // else the innermost block without children containing the offset.
    // Trailing blanks of tags do not count. False, with the focus
    // unchanged, when there is none.
    bool GotoBlock(int32_t offset, const std::string &tag);

    // What a click on a column header does: the same column again turns
    // ascending into descending and descending into file order; another
    // column sorts ascending by it. Expanded levels are re-sorted.
    void HeaderClicked(int column);
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }

    TBlockTreeView *Tree() const { return tree_; }
    TBlockTreeModel *Model() const { return model_.get(); }  // null before LoadFile
    // The header menu: one checkable entry per column.
    QMenu *HeaderMenu();

signals:
    // The focused node changed to a block.
    void BlockSelected(TframeExplorerPage *page, TBlock *block);

private:
    void setUpHeader();
    void currentChanged(const QModelIndex &current);
    void nodeExpanded(const QModelIndex &index);
    void nodeCollapsed(const QModelIndex &index);
    void resortExpanded(const QModelIndex &parent);
    void showSortIndicator();
    void keepMinimumWidth(int column, int newSize);

    TAnalyzer &analyzer_;
    TSCUMMFileHandler &files_;
    TStatus &status_;
    const TLogger &log_;
    TBlockTreeView *tree_;
    QMenu *headerMenu_ = nullptr;
    std::unique_ptr<TTreeBuilder> builder_;
    std::unique_ptr<TBlockTreeModel> model_;
    TBlock root_;
    std::string fileName_;
    int sortColumn_ = TBlockTreeModel::kNoSortColumn;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
