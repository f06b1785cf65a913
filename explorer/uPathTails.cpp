/*
 * Splits every path into components, then lengthens each path's tail upwards from the file name
 * until no other path ends with it.
 */
#include "uPathTails.h"

#include <QDir>

#include <vector>

namespace {

bool endsWith(const QStringList &path, const QStringList &tail)
{
    return path.size() >= tail.size() && path.mid(path.size() - tail.size()) == tail;
}

} // namespace

QStringList DistinctPathTails(const QStringList &paths)
{
    std::vector<QStringList> parts;
    for (const QString &path : paths)
        parts.push_back(QDir::cleanPath(QDir::fromNativeSeparators(path)).split(u'/', Qt::SkipEmptyParts));
    QStringList tails;
    for (size_t i = 0; i < parts.size(); ++i) {
        QStringList tail;
        // For "a/x" and "b/x", depth 1 gives the shared "x" and depth 2 the distinct "a/x".
        // Identical paths exhaust the loop and keep every component.
        for (qsizetype depth = 1; depth <= parts[i].size(); ++depth) {
            tail = parts[i].mid(parts[i].size() - depth);
            bool shared = false;
            for (size_t j = 0; j < parts.size() && !shared; ++j)
                shared = j != i && endsWith(parts[j], tail);
            if (!shared)
                break;
        }
        tails.append(tail.join(u'/'));
    }
    return tails;
}
