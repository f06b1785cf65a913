/*
 * Presents the block tree of one file to Qt as an item model that lists a level only when it is
 * asked for. Load builds the top level and fetchMore the deeper ones; both have the builder list
 * and probe the blocks, then wrap them in nodes through fillChildren. Model indexes carry node
 * pointers, so nodes must stay where they are until a reset, and sorting rearranges only the row
 * pointers. SetSortOrder just records the order: levels fetched later follow it, while those
 * already listed need SortChildren. The blocks belong to the root given to Load, which must live
 * until Unload.
 */
#include "uBlockTreeModel.h"

#include "uAnnotations.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uLogger.h"
#include "uResourceIndex.h"

#include <algorithm>

namespace {

// Letter case ignored for A-Z only, as file names and tags are 8-bit text.
int compareTextNoCase(const std::string &a, const std::string &b)
{
    // Compares as unsigned bytes, so characters above 127 sort after ASCII. When one text begins
    // the other, the shorter comes first: "room" against "ROOM1" gives -1.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'a' && ca <= 'z')
            ca -= 'a' - 'A';
        if (cb >= 'a' && cb <= 'z')
            cb -= 'a' - 'A';
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Compares instead of subtracting, which could overflow for values far apart.
template <typename T>
int compareNumbers(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

const std::string &tagOf(const TBlock &block)
{
    // Static because the function returns a reference, which must outlive the call for a block
    // without a Spec.
    static const std::string none;
    return block.Spec ? block.Spec->Tag : none;
}

const std::string &displayedName(const TBlock &block)
{
    return block.Name.empty() ? tagOf(block) : block.Name;
}

// Names and tags are 8-bit text.
QString latin1(const std::string &text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// Indexed by column number, so the order must match the model's column constants.
const char *const kCaptions[TBlockTreeModel::kColumnCount] = {"Name", "Annotation", "Type", "Offset", "Size"};

}  // namespace

TBlockTreeModel::TBlockTreeModel(TTreeBuilder &builder, const TLogger &log, QObject *parent)
    : QAbstractItemModel(parent), builder_(builder), log_(log)
{
}

TBlockTreeModel::~TBlockTreeModel() = default;

void TBlockTreeModel::Load(TBlock &root)
{
    beginResetModel();
    root_ = TNode{};
    root_.Block = &root;
    root_.HasChildren = true;
    // The top level is filled here and not through fetchMore, which refuses the invalid root
    // index. If building throws, the error is logged and the reset still ends, leaving an empty
    // tree.
    root_.Fetched = true;
    try {
        builder_.Build(root);
        fillChildren(root_, builder_.ProbeChildren(root));
    } catch (const EDelvorinError &e) {
        log_.Error(e.what());
    }
    endResetModel();
}

void TBlockTreeModel::Unload()
{
    beginResetModel();
    // Copied out because the next line clears the node that holds it. Only the root's children are
    // freed, not the root block itself; without a loaded root this is just a reset.
    TBlock *root = root_.Block;
    root_ = TNode{};
    // The nodes went first, so none points at a freed block.
    if (root)
        TAnalyzer::FreeResult(root->Children);
    endResetModel();
}

// An invalid index stands for the root node, as Qt uses it for the top level. The cast lets const
// queries and changing methods share this lookup.
TBlockTreeModel::TNode *TBlockTreeModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return const_cast<TNode *>(&root_);
    return static_cast<TNode *>(index.internalPointer());
}

// Unlike nodeOf, gives null for the invalid index and not the root block.
TBlock *TBlockTreeModel::BlockAt(const QModelIndex &index) const
{
    return index.isValid() ? nodeOf(index)->Block : nullptr;
}

bool TBlockTreeModel::IsFetched(const QModelIndex &index) const { return nodeOf(index)->Fetched; }

bool TBlockTreeModel::ProbedChildren(const QModelIndex &index) const { return nodeOf(index)->HasChildren; }

void TBlockTreeModel::FetchIfNeeded(const QModelIndex &index)
{
    if (canFetchMore(index))
        fetchMore(index);
}

// Lists the blocks below one node and announces them as inserted rows. It must run once per node:
// filling again would destroy child nodes that indexes still point to.
void TBlockTreeModel::fetch(TNode &node, const QModelIndex &index)
{
    // Marked first: a level that fails to list is not tried again on every
    // repaint; its failure is in the log.
    node.Fetched = true;
    std::vector<bool> probes;
    try {
        if (builder_.Build(*node.Block) > 0)
            probes = builder_.ProbeChildren(*node.Block);
    } catch (const EDelvorinError &e) {
        log_.Error(e.what());
        return;
    }
    // An empty level has no valid row range to announce. As the node is now marked fetched,
    // hasChildren answers false from here on.
    if (probes.empty())
        return;
    // Children hang under column 0 only, so the parent index is moved there.
    beginInsertRows(index.siblingAtColumn(0), 0, static_cast<int>(probes.size()) - 1);
    fillChildren(node, probes);
    endInsertRows();
}

// Storage owns the child nodes in listed order, while Rows holds pointers to them in displayed
// order. Storage gets its full size before addresses are taken, because growing it later could
// move nodes that Rows, Parent and model indexes point to.
void TBlockTreeModel::fillChildren(TNode &node, const std::vector<bool> &hasChildren)
{
    auto &blocks = node.Block->Children.Blocks;
    const size_t count = std::min(blocks.size(), hasChildren.size());
    node.Storage.clear();
    node.Storage.resize(count);
    node.Rows.resize(count);
    for (size_t i = 0; i < count; ++i) {
        TNode &child = node.Storage[i];
        child.Block = blocks[i].get();
        child.Parent = &node;
        child.Row = static_cast<int>(i);
        child.HasChildren = hasChildren[i];
        node.Rows[i] = &child;
    }
    // Marks the level as unsorted, so that a later SortChildren does not mistake it for one
    // already in the wanted order.
    node.SortedBy = kNoSortColumn;
    node.SortedOrder = Qt::AscendingOrder;
    // A level comes in the order it was listed in; below the top level it
    // follows the header when a sort column is set.
    if (&node != &root_ && sortColumn_ != kNoSortColumn)
        sortRows(node);
}

void TBlockTreeModel::SetSortOrder(int column, Qt::SortOrder order)
{
    // A column out of range means no sorting, which is always paired with ascending. That gives
    // the unsorted state a single form, and SortChildren can detect it by plain comparison.
    sortColumn_ = (column >= 0 && column < kColumnCount) ? column : kNoSortColumn;
    sortOrder_ = sortColumn_ == kNoSortColumn ? Qt::AscendingOrder : order;
}

// Sorts the current row order stably, so ties keep the order they had. Descending reverses the
// test, not the result: sizes 8, 20, 8 become 20, then the two 8s in their former order. With no
// sort column CompareBlocks falls back to the offset, which restores file order.
void TBlockTreeModel::sortRows(TNode &node) const
{
    const int column = sortColumn_;
    const bool descending = sortOrder_ == Qt::DescendingOrder;
    std::stable_sort(node.Rows.begin(), node.Rows.end(), [column, descending](const TNode *a, const TNode *b) {
        const int result = CompareBlocks(*a->Block, *b->Block, column);
        return descending ? result > 0 : result < 0;
    });
    // parent() builds indexes from the stored row, so it must agree with the position in Rows.
    for (size_t i = 0; i < node.Rows.size(); ++i)
        node.Rows[i]->Row = static_cast<int>(i);
    node.SortedBy = sortColumn_;
    node.SortedOrder = sortOrder_;
}

// Brings one listed level into the recorded order; levels below it are left as they are. A level
// already in that order returns early, without layout signals.
void TBlockTreeModel::SortChildren(const QModelIndex &parent)
{
    TNode &node = *nodeOf(parent);
    if (node.SortedBy == sortColumn_ && node.SortedOrder == sortOrder_)
        return;
    // Nothing can move, so only the marks are updated.
    if (node.Rows.size() < 2) {
        node.SortedBy = sortColumn_;
        node.SortedOrder = sortOrder_;
        return;
    }
    const QPersistentModelIndex parentIndex(parent.siblingAtColumn(0));
    // Views save their state on this signal and restore it on layoutChanged. Persistent indexes
    // must be corrected between the two, or selection and expansion would end up on the wrong
    // rows.
    emit layoutAboutToBeChanged({parentIndex}, QAbstractItemModel::VerticalSortHint);
    sortRows(node);
    // Nodes do not move in memory, only their rows change.
    const QModelIndexList persistent = persistentIndexList();
    // The list covers the whole model, so nodes of other levels are passed over by their parent.
    // Changing entries one at a time cannot confuse two of them, because the node pointer is part
    // of an index and differs per node.
    for (const QModelIndex &old : persistent) {
        auto *moved = static_cast<TNode *>(old.internalPointer());
        if (moved && moved->Parent == &node && moved->Row != old.row())
            changePersistentIndex(old, createIndex(moved->Row, old.column(), moved));
    }
    emit layoutChanged({parentIndex}, QAbstractItemModel::VerticalSortHint);
}

int TBlockTreeModel::CompareBlocks(const TBlock &a, const TBlock &b, int column)
{
    switch (column) {
    case colName:
        return compareTextNoCase(displayedName(a), displayedName(b));
    case colAnnotation:
        // All blocks count as equal, so the stable sort leaves the rows as they were.
        return 0;
    case colType:
        return compareTextNoCase(tagOf(a), tagOf(b));
    case colSize:
        return compareNumbers(a.Size, b.Size);
    case colOffset:
    default:
        return compareNumbers(a.Offset, b.Offset);
    }
}

// Needs only the block itself. The annotation depends on the file and its notes, so that column
// gives an empty text here and is answered by AnnotationText.
QString TBlockTreeModel::BlockText(const TBlock &block, int column)
{
    switch (column) {
    case colName:
        return latin1(displayedName(block));
    case colType:
        return latin1(tagOf(block));
    case colOffset:
        return QString::fromStdString(Format("%d", {block.Offset}));
    case colSize:
        return QString::fromStdString(Format("%d", {block.Size}));
    default:
        return {};
    }
}

QString TBlockTreeModel::IdentificationText(const TBlock &block) const
{
    try {
        const TResourceIndex &resources = ResourceIndexOf(builder_.Analyzer(), builder_.FileName());
        return latin1(DescribeResource(resources.Identify(block)));
    } catch (const std::runtime_error &) {
        return {};  // a file closing under the page: nothing to tell
    }
}

QString TBlockTreeModel::NoteText(const TBlock &block) const
{
    // Notes are looked up by offset and tag, and a block without a Spec has no tag.
    if (!notes_ || !block.Spec)
        return {};
    return QString::fromStdString(notes_->Note(block.Offset, block.Spec->Tag));
}

// Joins what is known of the block with the first line of its note: "script 42" and a note "opens
// door" followed by more lines give "script 42 - opens door". If either part is empty, the other
// stands alone.
QString TBlockTreeModel::AnnotationText(const TBlock &block) const
{
    const QString identification = IdentificationText(block);
    const QString note = NoteText(block);
    if (note.isEmpty())
        return identification;
    const QString firstLine = note.section(QLatin1Char('\n'), 0, 0);
    return identification.isEmpty() ? firstLine : identification + QStringLiteral(" - ") + firstLine;
}

QModelIndex TBlockTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // Only column 0 has children, so a parent in another column yields no index.
    if (column < 0 || column >= kColumnCount || parent.column() > 0)
        return {};
    const TNode *node = nodeOf(parent);
    if (row < 0 || row >= static_cast<int>(node->Rows.size()))
        return {};
    // The columns of a row share one node pointer; the row counts in displayed order.
    return createIndex(row, column, node->Rows[static_cast<size_t>(row)]);
}

QModelIndex TBlockTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    const TNode *parent = nodeOf(child)->Parent;
    // Top-level nodes point to root_, which has no index of its own and is reported to Qt as an
    // invalid parent.
    if (!parent || parent == &root_)
        return {};
    return createIndex(parent->Row, 0, const_cast<TNode *>(parent));
}

int TBlockTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(nodeOf(parent)->Rows.size());
}

int TBlockTreeModel::columnCount(const QModelIndex &) const { return kColumnCount; }

bool TBlockTreeModel::hasChildren(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return false;
    const TNode *node = nodeOf(parent);
    // Before fetching, the probe answers, so a view can show an expander without listing the
    // level. Afterwards the actual rows decide, which also covers a level that failed to list.
    return node->Fetched ? !node->Rows.empty() : node->HasChildren;
}

bool TBlockTreeModel::canFetchMore(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return false;
    const TNode *node = nodeOf(parent);
    return !node->Fetched && node->HasChildren;
}

void TBlockTreeModel::fetchMore(const QModelIndex &parent)
{
    // Checked again because callers may come here without asking canFetchMore, and a second fetch
    // would replace live nodes.
    if (canFetchMore(parent))
        fetch(*nodeOf(parent), parent);
}

// Icons are created on first use and kept, as data() asks for them repeatedly. The range check
// comes before the cache is indexed.
const QIcon &TBlockTreeModel::iconFor(int imageIndex) const
{
    static const QIcon none;
    if (imageIndex < 0 || imageIndex >= kBlockIconCount)
        return none;
    QIcon &icon = icons_[static_cast<size_t>(imageIndex)];
    if (icon.isNull())
        icon = BlockIcon(imageIndex);
    return icon;
}

QVariant TBlockTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Valid indexes come from createIndex with a node pointer, so the block can be taken without a
    // null check.
    const TBlock &block = *nodeOf(index)->Block;
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == colAnnotation)
            return AnnotationText(block);
        return BlockText(block, index.column());
    case Qt::DecorationRole:
        if (index.column() == colName && block.Spec)
            return iconFor(block.Spec->ImageIndex);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == colOffset || index.column() == colSize)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::ToolTipRole:
        if ((index.column() == colName || index.column() == colType) && block.Spec)
            return latin1(block.Spec->Description);
        if (index.column() == colAnnotation) {
            // The whole note, which the column shows the first line of.
            const QString note = NoteText(block);
            return note.isEmpty() ? QVariant() : QVariant(note);
        }
        return {};
    default:
        return {};
    }
}

QVariant TBlockTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kCaptions[section]);
    // Follows the alignment data() gives the cells, so the number columns line up with their
    // captions.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            Qt::Alignment((section == colOffset || section == colSize ? Qt::AlignRight : Qt::AlignLeft) |
                          Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags TBlockTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Rows can be selected but not edited or dragged.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
