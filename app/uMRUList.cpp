/*
 * Edits a duplicate-free list, newest first; clearing an empty list, adding an empty name or
 * removing an unlisted one emits no Changed.
 */
#include "uMRUList.h"

void TMRUList::Clear()
{
    if (items_.isEmpty())
        return;
    items_.clear();
    emit Changed();
}

void TMRUList::AddToTop(const QString &name)
{
    if (name.isEmpty())
        return;
    items_.removeAll(name);
    items_.prepend(name);
    while (items_.size() > MaxItems)
        items_.removeLast();
    emit Changed();
}

void TMRUList::Remove(const QString &name)
{
    if (items_.removeAll(name) > 0)
        emit Changed();
}
