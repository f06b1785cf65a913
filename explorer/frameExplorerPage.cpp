/*
 * Shows the block tree of one file and turns what happens in it into signals for its owner.
 * LoadFile makes the builder, the root block and the model in that order and hangs the model on
 * the view; deeper levels are fetched when a node is expanded or GotoBlock walks into it. Focus,
 * Enter, double-click and context menu lead to signals that name the page, and the receiver
 * decides what to do. The sort order is kept on the page and handed to each new model, so it
 * outlives a reload. Unload takes everything down again, and LoadFile begins with it.
 */
#include "frameExplorerPage.h"

#include "uUpdatesPaused.h"

#include "uAnnotations.h"
#include "uFileHandler.h"
#include "uLogger.h"

#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// Entry i of the table belongs to column i. keepMinimumWidth enforces Minimum, as the header
// itself has one minimum for all columns.
struct TColumnWidth {
    int Width;
    int Minimum;
};
const TColumnWidth kColumnWidths[TBlockTreeModel::kColumnCount] = {
    {200, 200}, {200, 200}, {60, 60}, {80, 80}, {80, 80}};


std::string withoutTrailingBlanks(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

}  // namespace

TframeExplorerPage::TframeExplorerPage(TAnalyzer &analyzer, TSCUMMFileHandler &files, TStatus &status,
                                       const TLogger &log, QWidget *parent)
    : QWidget(parent), analyzer_(analyzer), files_(files), status_(status), log_(log),
      tree_(new TBlockTreeView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    tree_->setObjectName(QStringLiteral("treeExplorer"));
    // Levels of tens of thousands of blocks: every row has the same height,
    // so the view never measures rows one by one.
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setAllColumnsShowFocus(true);
    tree_->setSortingEnabled(false);  // sorting is ours, see HeaderClicked
    tree_->setExpandsOnDoubleClick(true);
    connect(tree_, &QTreeView::expanded, this, &TframeExplorerPage::nodeExpanded);
    // The header stays the same when the model changes.
    QHeaderView *header = tree_->header();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::sectionClicked, this, &TframeExplorerPage::HeaderClicked);
    connect(header, &QHeaderView::sectionResized, this,
            [this](int column, int, int newSize) { keepMinimumWidth(column, newSize); });
    connect(header, &QWidget::customContextMenuRequested, this,
            [this, header](const QPoint &pos) { HeaderMenu()->popup(header->mapToGlobal(pos)); });
    connect(tree_, &QTreeView::collapsed, this, &TframeExplorerPage::nodeCollapsed);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QWidget::customContextMenuRequested, this, &TframeExplorerPage::contextMenuAt);
    connect(tree_, &TBlockTreeView::EnterPressed, this, &TframeExplorerPage::enterPressed);
    // A block with children opens and closes on a double-click (the view
    // does that); one without opens its first viewer.
    connect(tree_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (model_ && index.isValid() && !model_->hasChildren(index.siblingAtColumn(0)))
            emit BlockOpenRequested(this);
    });
}

TframeExplorerPage::~TframeExplorerPage()
{
    // The view lets go of the model before the model and the blocks go.
    tree_->setModel(nullptr);
}

void TframeExplorerPage::LoadFile(const std::string &fileName)
{
    Unload();
    TSCUMMFile *file = files_.GetFile(fileName);
    builder_ = std::make_unique<TTreeBuilder>(tree_, analyzer_, status_, fileName);
    fileName_ = fileName;
    root_ = TBlock{};
    root_.Spec = BlockTypes().NullSpec();
    root_.Offset = 0;
    // Sizes are 32 bits here: a file of 3,000,000,000 bytes is entered as 2,147,483,647, the
    // largest int32_t. When GetFile gives no file, the root has size 0.
    root_.Size = file ? static_cast<int32_t>(std::min<int64_t>(file->FileSize(), INT32_MAX)) : 0;
    root_.Name = "ROOT";

    model_ = std::make_unique<TBlockTreeModel>(*builder_, log_);
    model_->SetSortOrder(sortColumn_, sortOrder_);
    tree_->setModel(model_.get());
    // setModel gives the view a new selection model each time, so this connection has to be made
    // after it and again for each file.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { currentChanged(current); });
    setUpHeader();
    model_->Load(root_);
    if (TAnnotations *notes = notesStore_ ? notesStore_->ForFile(fileName) : nullptr) {
        model_->SetAnnotations(notes);
        ReportNotesWithoutBlock(*notes, analyzer_, fileName);
    }
}

// The model points to blocks below root_ and was made with the builder. So the view lets go first,
// then the model is destroyed, then the blocks are freed, and the builder goes last. It also has
// to work with nothing loaded, as on LoadFile's first call.
void TframeExplorerPage::Unload()
{
    if (model_)
        model_->Unload();
    tree_->setModel(nullptr);
    model_.reset();
    TAnalyzer::FreeResult(root_.Children);
    builder_.reset();
}

void TframeExplorerPage::setUpHeader()
{
    QHeaderView *header = tree_->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(true);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(kColumnWidths[TBlockTreeModel::colType].Minimum);
    for (int column = 0; column < TBlockTreeModel::kColumnCount; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        header->resizeSection(column, kColumnWidths[column].Width);
    }
    // The Annotation column takes the room the others leave.
    header->setSectionResizeMode(TBlockTreeModel::colAnnotation, QHeaderView::Stretch);
    header->setSortIndicatorShown(false);
    showSortIndicator();
}

// Dragging column 0 to 150 sets it back to 200; that resize comes in here again with 200, which is
// not below the minimum, so it ends there. A size of 0 comes from hiding a column and is left
// alone, as are stretched columns.
void TframeExplorerPage::keepMinimumWidth(int column, int newSize)
{
    if (column < 0 || column >= TBlockTreeModel::kColumnCount)
        return;
    QHeaderView *header = tree_->header();
    if (header->sectionResizeMode(column) == QHeaderView::Interactive && newSize > 0 &&
        newSize < kColumnWidths[column].Minimum)
        header->resizeSection(column, kColumnWidths[column].Minimum);
}

QMenu *TframeExplorerPage::HeaderMenu()
{
    if (!headerMenu_)
        headerMenu_ = new QMenu(this);
    headerMenu_->clear();
    QHeaderView *header = tree_->header();
    // The count decides which entries can be unticked: with four of the five columns hidden, the
    // entry of the fifth is disabled.
    int visible = 0;
    for (int column = 0; column < TBlockTreeModel::kColumnCount; ++column)
        visible += header->isSectionHidden(column) ? 0 : 1;
    for (int column = 0; column < TBlockTreeModel::kColumnCount; ++column) {
        const QString caption =
            model_ ? model_->headerData(column, Qt::Horizontal).toString() : QString::number(column);
        QAction *action = headerMenu_->addAction(caption);
        action->setCheckable(true);
        action->setChecked(!header->isSectionHidden(column));
        // One column always stays.
        action->setEnabled(header->isSectionHidden(column) || visible > 1);
        // Connected after setChecked, so that filling the menu does not itself show or hide
        // columns.
        connect(action, &QAction::toggled, this,
                [this, column](bool shown) { tree_->header()->setSectionHidden(column, !shown); });
    }
    return headerMenu_;
}

TBlock *TframeExplorerPage::FocusedBlock() const
{
    return model_ ? model_->BlockAt(tree_->currentIndex()) : nullptr;
}

void TframeExplorerPage::currentChanged(const QModelIndex &current)
{
    if (TBlock *block = model_ ? model_->BlockAt(current) : nullptr)
        emit BlockSelected(this, block);
}

void TframeExplorerPage::nodeExpanded(const QModelIndex &index)
{
    if (!model_)
        return;
    // The children are fetched first, since sorting needs them there. Sorting on each expansion
    // also applies an order chosen while the node was closed.
    model_->FetchIfNeeded(index);
    model_->SortChildren(index);
}

void TframeExplorerPage::nodeCollapsed(const QModelIndex &index)
{
    // The informer shows the collapsing block, not a hidden descendant.
    tree_->setCurrentIndex(index);
}

// Repeated clicks on a column go through three states. Three clicks on column 2 give (2,
// ascending), (2, descending) and (kNoSortColumn, ascending); a click on another column starts
// that one ascending.
void TframeExplorerPage::HeaderClicked(int column)
{
    if (!model_ || column < 0 || column >= TBlockTreeModel::kColumnCount)
        return;
    if (column == sortColumn_) {
        if (sortOrder_ == Qt::AscendingOrder) {
            sortOrder_ = Qt::DescendingOrder;
        } else {
            sortColumn_ = TBlockTreeModel::kNoSortColumn;
            sortOrder_ = Qt::AscendingOrder;
        }
    } else {
        sortColumn_ = column;
        sortOrder_ = Qt::AscendingOrder;
    }
    model_->SetSortOrder(sortColumn_, sortOrder_);
    showSortIndicator();
    TUpdatesPaused paused(tree_);
    // The top level stays in file order; every expanded level follows the
    // header. Collapsed levels are re-sorted when they are expanded.
    const int topCount = model_->rowCount();
    for (int row = 0; row < topCount; ++row)
        resortExpanded(model_->index(row, 0));
}

void TframeExplorerPage::resortExpanded(const QModelIndex &parent)
{
    if (!tree_->isExpanded(parent))
        return;
    // Each level is sorted before its rows are visited, as sorting can move rows and an index
    // taken earlier could then stand for another block.
    model_->SortChildren(parent);
    const int count = model_->rowCount(parent);
    for (int row = 0; row < count; ++row) {
        const QModelIndex child = model_->index(row, 0, parent);
        if (tree_->isExpanded(child))
            resortExpanded(child);
    }
}

void TframeExplorerPage::showSortIndicator()
{
    QHeaderView *header = tree_->header();
    if (sortColumn_ == TBlockTreeModel::kNoSortColumn) {
        header->setSortIndicatorShown(false);
        header->setSortIndicator(-1, Qt::AscendingOrder);
    } else {
        header->setSortIndicatorShown(true);
        header->setSortIndicator(sortColumn_, sortOrder_);
    }
}

void TframeExplorerPage::contextMenuAt(const QPoint &where)
{
    const QModelIndex index = tree_->indexAt(where);
    if (!model_ || !index.isValid())
        return;
    // The menu acts on the focused block, which the informer shows meanwhile.
    tree_->setCurrentIndex(index);
    emit BlockMenuRequested(this, tree_->viewport()->mapToGlobal(where));
}

void TframeExplorerPage::enterPressed(const QModelIndex &index)
{
    if (!model_)
        return;
    const QModelIndex row = index.siblingAtColumn(0);
    if (model_->hasChildren(row))
        tree_->setExpanded(row, !tree_->isExpanded(row));
    else
        emit BlockOpenRequested(this);
}

void TframeExplorerPage::Reveal(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // Each ancestor is put in front of the list, so for C inside B inside A it holds A, B, and
    // each level is opened after the one that holds it.
    QModelIndexList ancestors;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        ancestors.prepend(up);
    for (const QModelIndex &ancestor : ancestors)
        tree_->expand(ancestor);
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

TBlockSearchResult TframeExplorerPage::Find(const TBlockQuery &query, bool backward, int budget,
                                            const TSearchCursor &resume)
{
    if (!model_)
        return {};
    TBlockSearchResult result;
    {
        TBusyScope busy(status_, "Searching");
        TTreeBuilder::TQuietScope quiet(*builder_);
        TUpdatesPaused paused(tree_);
        result = TBlockSearch(*model_).Find(query, tree_->currentIndex(), backward, budget, resume);
    }
    // Reveal ignores an invalid index, so a search without a match leaves the focus where it was.
    // TframeExplorer::Find relies on that when it remembers where to go on.
    Reveal(result.Found);
    return result;
}

QString TframeExplorerPage::BlockPath(const QModelIndex &index) const
{
    if (!model_ || !index.isValid())
        return {};
    QStringList steps;
    for (QModelIndex at = index.siblingAtColumn(0); at.isValid(); at = at.parent()) {
        const TBlock &block = *model_->BlockAt(at);
        // Top-level blocks have no parent index; their siblings are the children of root_, which
        // itself gets no step in the path.
        const TBlock *parent = at.parent().isValid() ? model_->BlockAt(at.parent()) : &root_;
        const std::string tag = withoutTrailingBlanks(block.Spec ? block.Spec->Tag : std::string());
        // A name that a path cannot hold is left for the tag.
        const bool byName = !block.Name.empty() && block.Name.find_first_of("/[") == std::string::npos;
        const std::string step = byName ? block.Name : tag;
        auto matches = [&step](const TBlock &b) {
            return b.Name == step || (b.Spec && withoutTrailingBlanks(b.Spec->Tag) == step);
        };
        // A number is added only from the second match on, counted from 0: of three unnamed
        // siblings with the tag ABCD, the first gives ABCD and the third ABCD[2]. A sibling counts
        // if its name or its tag equals the step, whichever of the two this block uses.
        int before = 0;
        for (const auto &sibling : parent->Children.Blocks) {
            if (sibling.get() == &block)
                break;
            before += matches(*sibling) ? 1 : 0;
        }
        steps.prepend(QString::fromLatin1(step.data(), qsizetype(step.size())) +
                      (before > 0 ? QStringLiteral("[%1]").arg(before) : QString()));
    }
    return steps.join(QLatin1Char('/'));
}

bool TframeExplorerPage::GotoBlock(int32_t offset, const std::string &tag)
{
    if (!model_)
        return false;
    QModelIndex found;
    {
        TBusyScope busy(status_, "Analyzing");
        TUpdatesPaused paused(tree_);
        // Bookmarks store tags trimmed ("SOU " comes back as "SOU"), so
        // trailing blanks do not count.
        const std::string wantedTag = withoutTrailingBlanks(tag);
        QModelIndex node = model_->index(0, 0);
        int depth = 0;
        // The walk goes along the rows of a level until one contains the offset, then into it, and
        // never back up. The test needs no order among the rows, so sorted levels work too. If no
        // row of a level contains the offset, node becomes invalid and the result is false.
        while (node.isValid() && !found.isValid()) {
            const TBlock &block = *model_->BlockAt(node);
            const bool contains = block.Offset <= offset && int64_t(offset) < block.End();
            if (!contains) {
                node = node.sibling(node.row() + 1, 0);
                continue;
            }
            const bool descend = model_->ProbedChildren(node);
            // For offset 8, a block from 0 to 100 contains it but starts at 0, so the walk goes
            // in, and a child starting at 8 can match. When parent and child start together, the
            // tag tells them apart; with an empty tag the outer one wins.
            const bool wanted = offset == block.Offset &&
                                (wantedTag.empty() || wantedTag == withoutTrailingBlanks(block.Spec->Tag));
            if (descend && !wanted && depth < TAnalyzer::kMaxTreeDepth) {
                model_->FetchIfNeeded(node);
                tree_->expand(node);
                // Taken after expand, which can run nodeExpanded and sort the level, so that the
                // walk starts at the row that is first now.
                node = model_->index(0, 0, node);
                ++depth;
            } else if (descend && !wanted) {
                break;  // nested deeper than any sound file
            } else {
                found = node;
            }
        }
        if (found.isValid())
            tree_->setCurrentIndex(found);
    }
    if (!found.isValid())
        return false;
    tree_->scrollTo(found, QAbstractItemView::PositionAtCenter);
    return true;
}
