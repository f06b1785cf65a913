#pragma once
// Short names for a set of files: each file's name, and where two files
// share a name, as many of the folders above it as tell them apart.
#include <QStringList>

// For each path, its shortest tail of path components that no other path of
// the list ends with ("b/game.001" beside "a/game.001"); a path that is the
// tail of another keeps all of itself. Separators come out as "/".
QStringList DistinctPathTails(const QStringList &paths);
