#pragma once
// One page of the explorer: the block tree of one open file, listed lazily,
// with sorting by a header click, typing to search, a header menu that
// hides and shows columns, finding blocks, and a block's context menu and
// Enter or double-click asked for.
#include "uBlockTreeModel.h"  // before any Qt header, see there
#include "uBlockSearch.h"
#include "compBlockTreeView.h"

#include <QWidget>

class QMenu;

#include <memory>
#include <string>

class TAnnotationStore;
class TLogger;
class TSCUMMFileHandler;

class TframeExplorerPage : public QWidget {
    Q_OBJECT
public:
    TframeExplorerPage(TAnalyzer &analyzer, TSCUMMFileHandler &files, TStatus &status, const TLogger &log,
                       QWidget *parent = nullptr);
    ~TframeExplorerPage() override;

    // The notes the Annotation column shows and searches find (null: none);
    // given before LoadFile, they must outlive the page.
    void SetAnnotationStore(TAnnotationStore *store) { notesStore_ = store; }
    // Shows the file (open in the file registry) and lists its top level;
    // notes of the file whose block is not there are said in the log.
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
    // Focuses the row, expanding its ancestors, and scrolls it to the middle.
    void Reveal(const QModelIndex &index);

    // Searches from the focused block (see TBlockSearch::Find) under the
    // busy state "Searching"; a block found is revealed.
    TBlockSearchResult Find(const TBlockQuery &query, bool backward, int budget, const TSearchCursor &resume = {});
    // The path of names and tags from the top level that names the block
    // at index among its siblings, as the command line takes it:
    // "LECF/LFLF[1]/ROOM/RMIM".
    QString BlockPath(const QModelIndex &index) const;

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
    // The context menu of the focused block is asked for at a place of the
    // screen.
    void BlockMenuRequested(TframeExplorerPage *page, const QPoint &where);
    // Enter or a double-click on a block without children: its first viewer.
    void BlockOpenRequested(TframeExplorerPage *page);

private:
    void setUpHeader();
    void currentChanged(const QModelIndex &current);
    void nodeExpanded(const QModelIndex &index);
    void nodeCollapsed(const QModelIndex &index);
    void resortExpanded(const QModelIndex &parent);
    void showSortIndicator();
    void keepMinimumWidth(int column, int newSize);
    void contextMenuAt(const QPoint &where);
    void enterPressed(const QModelIndex &index);

    TAnalyzer &analyzer_;
    TSCUMMFileHandler &files_;
    TStatus &status_;
    const TLogger &log_;
    TBlockTreeView *tree_;
    QMenu *headerMenu_ = nullptr;
    std::unique_ptr<TTreeBuilder> builder_;
    std::unique_ptr<TBlockTreeModel> model_;
    TAnnotationStore *notesStore_ = nullptr;
    TBlock root_;
    std::string fileName_;
    int sortColumn_ = TBlockTreeModel::kNoSortColumn;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
