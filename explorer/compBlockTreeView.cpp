/*
 * Finds blocks by typed text and reports Enter as a signal. keyboardSearch gathers keys in typed_
 * as long as they follow each other quickly, then walks the visible rows from the current one,
 * wrapping at the end, until a name in column 0 matches.
 */
#include "compBlockTreeView.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

QChar upperAscii(QChar c)
{
    // Only a to z change, so 'q' equals 'Q' but 'ä' and 'Ä' differ.
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') ? QChar(char16_t(u - ('a' - 'A'))) : c;
}

bool sameNoCase(QChar a, QChar b) { return upperAscii(a) == upperAscii(b); }

}  // namespace

TBlockTreeView::TBlockTreeView(QWidget *parent) : QTreeView(parent) {}

bool TBlockTreeView::StartsWithNoCase(const QString &text, const QString &prefix)
{
    // This also keeps text[i] within range below. An empty prefix matches any text.
    if (prefix.size() > text.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i)
        if (!sameNoCase(text[i], prefix[i]))
            return false;
    return true;
}

QModelIndex TBlockTreeView::firstVisible() const
{
    return model() ? model()->index(0, 0, rootIndex()) : QModelIndex();
}

QModelIndex TBlockTreeView::nextVisible(const QModelIndex &index) const
{
    // indexBelow follows the rows as displayed, so children of collapsed blocks are passed over.
    const QModelIndex below = indexBelow(index);
    return below.isValid() ? below : firstVisible();
}

void TBlockTreeView::keyboardSearch(const QString &search)
{
    if (!model() || search.isEmpty()) {
        typed_.clear();
        return;
    }
    // The timer is invalid until the first key, which therefore starts a new text.
    const bool continuing = lastKey_.isValid() && lastKey_.elapsed() <= QApplication::keyboardInputInterval();
    lastKey_.restart();
    typed_ = continuing ? typed_ + search : search;

    // Pressing one key again and again steps through the names starting with it.
    bool oneKeyRepeated = typed_.size() > 1;
    // "rrr" is cut to "r" and steps on, while "rro" is searched as typed.
    for (qsizetype i = 1; i < typed_.size() && oneKeyRepeated; ++i)
        oneKeyRepeated = sameNoCase(typed_[i], typed_[0]);
    const QString wanted = oneKeyRepeated ? typed_.left(1) : typed_;

    const QModelIndex first = firstVisible();
    if (!first.isValid())
        return;
    const QModelIndex current = currentIndex().siblingAtColumn(0);
    // A longer text may still match the current item; a new key looks further.
    QModelIndex start = current.isValid() ? (wanted.size() == 1 ? nextVisible(current) : current) : first;
    // Each row is tried once at most: for "r" the current row comes last, for "ro" first.
    QModelIndex candidate = start;
    do {
        if (StartsWithNoCase(model()->data(candidate).toString(), wanted)) {
            setCurrentIndex(candidate);
            scrollTo(candidate);
            return;
        }
        candidate = nextVisible(candidate);
    } while (candidate.isValid() && candidate != start);
}

void TBlockTreeView::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the keypad carries KeypadModifier, so that one is ignored; with Ctrl or Shift the
    // key goes to QTreeView.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && currentIndex().isValid()) {
        emit EnterPressed(currentIndex());
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}
