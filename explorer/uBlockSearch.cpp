/*
 * Sorts typed text into an offset, a resource address, a malformed address or plain text, and
 * finds the matching blocks in a tree that is listed level by level. Plain text is searched by a
 * walk in display order that fetches levels as it reaches them, goes round once and can pause when
 * its budget is spent. Offsets and addresses skip that walk: both become a descent to one offset,
 * whose matches are then stepped through from the current block. The searches work on column 0
 * indexes of the shared model, so running one can add rows to it.
 */
#include "uBlockSearch.h"

#include "uErrors.h"

#include <QRegularExpression>

namespace {

// Reads the whole text as a number that fits an int32_t. "0x4D2" loses its prefix and gives 1234;
// "0x80000000" is 2147483648, above INT32_MAX, so it gives nothing and the caller goes on to treat
// it as an address or plain text.
std::optional<int32_t> offsetIn(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^(0[xX][0-9A-Fa-f]+|[0-9]+)$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toLongLong(&ok, 16)
                                                                                     : text.toLongLong(&ok, 10);
    if (!ok || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// Counts ancestors, so a top-level row has depth 0.
int depthOf(QModelIndex index)
{
    int depth = 0;
    for (index = index.parent(); index.isValid(); index = index.parent())
        ++depth;
    return depth;
}

}  // namespace

TBlockQuery::TBlockQuery(const QString &text) : text_(text.trimmed())
{
    offset_ = offsetIn(text_);
    const std::string plain = text_.toStdString();
    // An offset takes precedence. A text that looks like an address but does not parse keeps the
    // parser's message in problem_, so the constructor does not throw this error and Find can
    // report it.
    if (offset_ || !LooksLikeResourceAddress(plain))
        return;
    try {
        address_ = ParseResourceAddress(plain);
    } catch (const EDelvorinError &e) {
        problem_ = QString::fromStdString(e.what());
    }
}

bool TBlockQuery::HoldsText(const QString &text, const QString &part)
{
    // Needed before front() and back(), which require a non-empty string.
    if (part.isEmpty())
        return false;
    const bool digitFirst = part.front().isDigit(), digitLast = part.back().isDigit();
    // Goes on one character after a rejected hit, since a later one may stand alone. For part "4"
    // in "42 4", the hit at 0 is followed by the digit 2 and rejected; the hit at 3 ends the text
    // and is accepted.
    for (qsizetype at = text.indexOf(part, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(part, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + part.size();
        const bool runsOnBefore = digitFirst && at > 0 && text[at - 1].isDigit();
        const bool runsOnAfter = digitLast && end < text.size() && text[end].isDigit();
        if (!runsOnBefore && !runsOnAfter)
            return true;
    }
    return false;
}

bool TBlockQuery::Matches(const TBlockTreeModel &model, const TBlock &block) const
{
    if (IsEmpty() || offset_ || address_ || !problem_.isEmpty())
        return false;
    return HoldsText(TBlockTreeModel::BlockText(block, TBlockTreeModel::colName), text_) ||
           HoldsText(TBlockTreeModel::BlockText(block, TBlockTreeModel::colType), text_) ||
           HoldsText(model.IdentificationText(block), text_) || HoldsText(model.NoteText(block), text_);
}

// ---- the walk -----------------------------------------------------------------

bool TBlockSearch::descends(const QModelIndex &index)
{
    // The probe is asked first, so a block known to have no children is not fetched. The row count
    // is checked after fetching because a level that fails to list stays empty.
    if (!model_.ProbedChildren(index) || depthOf(index) >= TAnalyzer::kMaxTreeDepth)
        return false;
    model_.FetchIfNeeded(index);
    return model_.rowCount(index) > 0;
}

QModelIndex TBlockSearch::first() const { return model_.index(0, 0); }

// The last block shown under index, or index itself when it has nothing below. Levels on the way
// are fetched.
QModelIndex TBlockSearch::lastBelow(QModelIndex index)
{
    while (index.isValid() && descends(index))
        index = model_.index(model_.rowCount(index) - 1, 0, index);
    return index;
}

// In an empty tree the row is -1, index() gives an invalid index and lastBelow hands it back.
QModelIndex TBlockSearch::last() { return lastBelow(model_.index(model_.rowCount() - 1, 0)); }

// Parent before children: the first child if there is one, otherwise the next sibling of the
// nearest node on the way up that has one. An invalid result means the end of the tree.
QModelIndex TBlockSearch::forward(QModelIndex index)
{
    if (descends(index))
        return model_.index(0, 0, index);
    for (; index.isValid(); index = index.parent()) {
        const QModelIndex sibling = index.sibling(index.row() + 1, 0);
        if (sibling.isValid())
            return sibling;
    }
    return {};
}

// The exact reverse of forward: the deepest last block of the previous sibling, or the parent once
// row 0 is reached. At the first top-level row the parent is invalid, which ends the walk.
QModelIndex TBlockSearch::backward(const QModelIndex &index)
{
    if (index.row() > 0)
        return lastBelow(index.sibling(index.row() - 1, 0));
    return index.parent();
}

TBlockSearchResult TBlockSearch::findText(const TBlockQuery &query, const QModelIndex &from, bool backwards,
                                          int budget, const TSearchCursor &resume)
{
    TBlockSearchResult result;
    auto step = [&](const QModelIndex &index) { return backwards ? backward(index) : forward(index); };
    // Indexes compare by column too, so the start must be in column 0 to be recognised when the
    // walk comes back to it.
    const QModelIndex start = from.siblingAtColumn(0);
    QModelIndex node;
    if (resume.IsSet()) {
        node = resume.Next;
        // Without the earlier flag a continued walk could go round a second time.
        result.Wrapped = resume.Wrapped;
    } else {
        node = start.isValid() ? step(start) : (backwards ? last() : first());
    }
    while (true) {
        if (!node.isValid()) {
            // Past the end: round to the other end, unless the walk began there.
            if (!start.isValid() || result.Wrapped)
                return result;
            result.Wrapped = true;
            node = backwards ? last() : first();
            if (!node.isValid())
                return result;
        }
        // The start is tested last, after the walk has gone round, so it is found only when no
        // other block matched. This test does not count against the budget.
        if (node == start) {
            if (query.Matches(model_, *model_.BlockAt(node)))
                result.Found = node;
            return result;
        }
        // Checked before the node is tested, so Resume names a block not yet looked at and
        // continuing neither skips nor repeats one.
        if (result.Visited >= budget) {
            result.Exhausted = true;
            result.Resume = {QPersistentModelIndex(node), result.Wrapped};
            return result;
        }
        ++result.Visited;
        if (query.Matches(model_, *model_.BlockAt(node))) {
            result.Found = node;
            return result;
        }
        node = step(node);
    }
}

// Follows one path down: on each level the first child whose range, end excluded, holds the
// offset. It goes on below a match, since a nested block could match as well, and so collects
// matches outermost first. A negative type accepts any block.
QModelIndexList TBlockSearch::blocksAtOffset(int32_t offset, int type)
{
    QModelIndexList matches;
    QModelIndex innermost;
    QModelIndex parent;
    for (int depth = 0; depth <= TAnalyzer::kMaxTreeDepth; ++depth) {
        QModelIndex holder;
        const int count = model_.rowCount(parent);
        for (int row = 0; row < count && !holder.isValid(); ++row) {
            const QModelIndex child = model_.index(row, 0, parent);
            const TBlock &block = *model_.BlockAt(child);
            if (block.Offset <= offset && int64_t(offset) < block.End())
                holder = child;
        }
        if (!holder.isValid())
            break;
        const TBlock &block = *model_.BlockAt(holder);
        if (block.Offset == offset && (type < 0 || (block.Spec && block.Spec->Index == type)))
            matches << holder;
        innermost = holder;
        if (!descends(holder))
            break;
        parent = holder;
    }
    // With no block starting at the offset, the innermost holder counts only if it was probed as
    // childless. An offset in a container but outside its children therefore finds nothing, as
    // does a typed lookup without an exact start.
    if (matches.isEmpty() && type < 0 && innermost.isValid() && !model_.ProbedChildren(innermost))
        matches << innermost;
    return matches;
}

TBlockSearchResult TBlockSearch::findOnPath(const QModelIndexList &matches, const QModelIndex &from,
                                            bool backwards) const
{
    // The blocks on one path down the tree, outermost first: the order the
    // tree shows them in.
    TBlockSearchResult result;
    if (matches.isEmpty())
        return result;
    const qsizetype at = matches.indexOf(from.siblingAtColumn(0));
    qsizetype next = 0;
    if (at < 0) {
        next = backwards ? matches.size() - 1 : 0;
    } else {
        // With two matches and the second one current, forward gives 2, which is out of range and
        // sets Wrapped, and (2 + 2) % 2 leads to 0. Backwards from the first gives -1 and then 1.
        // A single match finds itself, wrapped.
        next = at + (backwards ? -1 : 1);
        result.Wrapped = next < 0 || next >= matches.size();
        next = (next + matches.size()) % matches.size();
    }
    result.Found = matches[next];
    return result;
}

// Budget and resume matter only to the text walk; the other queries finish in one call.
TBlockSearchResult TBlockSearch::Find(const TBlockQuery &query, const QModelIndex &from, bool backwards, int budget,
                                      const TSearchCursor &resume)
{
    if (query.IsEmpty())
        return {};
    if (!query.Problem().isEmpty()) {
        TBlockSearchResult result;
        result.Problem = query.Problem();
        return result;
    }
    if (query.Offset())
        return findOnPath(blocksAtOffset(*query.Offset()), from, backwards);
    if (query.Address()) {
        std::optional<TResourcePlace> place;
        try {
            place = ResourceIndexOf(model_.Builder().Analyzer(), model_.FileName()).Locate(*query.Address());
        } catch (const std::runtime_error &) {
            // A file closing under the page: it holds nothing any more.
        }
        TBlockSearchResult result;
        if (place)
            result = findOnPath(blocksAtOffset(place->Offset, place->Type), from, backwards);
        // Reached both when the index has no place for the address and when no block of that type
        // starts at the place.
        if (!result.Found.isValid())
            result.Problem = QString::fromStdString("No " + DescribeAddress(*query.Address()) + " in this file");
        return result;
    }
    return findText(query, from, backwards, budget, resume);
}
