#pragma once
// The bookmark folder tree on disk: sub-folders are bookmark folders, files
// with the bookmark extension (any letter case) are bookmarks.
#include <QString>
#include <QStringList>

struct TBookmarkFolderListing {
    QStringList Folders;    // full paths, sorted by name ignoring case; no names beginning with "."
    QStringList Bookmarks;  // full paths, sorted by name ignoring case
};

TBookmarkFolderListing ListBookmarkFolder(const QString &folder, const QString &extension);
// A bookmark's title: its file name without the extension.
QString BookmarkTitle(const QString &path, const QString &extension);
// Whether the folder holds a file or folder of that name.
bool FolderHoldsFile(const QString &folder, const QString &name);
bool FolderHoldsFolder(const QString &folder, const QString &name);
// Deletes the folder with everything inside, read-only items included.
bool DeleteFolderTree(const QString &folder);
