/*
 * Lists one level of a bookmark folder, answers questions about names on disk and deletes whole
 * trees. The functions share no state and look at the disk anew on each call. Listing and titles
 * use the same extension test, so each listed bookmark loses its extension in its title.
 */
#include "uBookmarkFolder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

void sortNoCase(QStringList &paths)
{
    std::stable_sort(paths.begin(), paths.end(), [](const QString &a, const QString &b) {
        return QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive) < 0;
    });
}

bool hasExtension(const QString &name, const QString &extension)
{
    // Strictly longer, so a file named just ".dvm" (4 characters against 4) is no bookmark and no
    // title comes out empty.
    return name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive);
}

void makeWritable(const QString &path, bool folder)
{
    // Only adds rights to those already set; a folder also needs the execute right for its entries
    // to be reached.
    QFile::Permissions permissions = QFile::permissions(path) | QFile::ReadOwner | QFile::WriteOwner;
    if (folder)
        permissions |= QFile::ExeOwner;
    QFile::setPermissions(path, permissions);
}

}  // namespace

TBookmarkFolderListing ListBookmarkFolder(const QString &folder, const QString &extension)
{
    TBookmarkFolderListing listing;
    const QDir dir(folder);
    if (!dir.exists())
        return listing;
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (entry.isDir()) {
            // QDir::Hidden lets dot names through, so such folders are dropped here; bookmark
            // files with dot names stay.
            if (!name.startsWith(QLatin1Char('.')))
                listing.Folders << entry.filePath();
        } else if (hasExtension(name, extension)) {
            listing.Bookmarks << entry.filePath();
        }
    }
    sortNoCase(listing.Folders);
    sortNoCase(listing.Bookmarks);
    return listing;
}

QString BookmarkTitle(const QString &path, const QString &extension)
{
    const QString name = QFileInfo(path).fileName();
    // "Cave.DVM" with ".dvm" keeps 8 - 4 = 4 characters: "Cave".
    return hasExtension(name, extension) ? name.left(name.size() - extension.size()) : name;
}

bool FolderHoldsFile(const QString &folder, const QString &name)
{
    const QFileInfo info(QDir(folder).filePath(name));
    return info.exists() && !info.isDir();
}

bool FolderHoldsFolder(const QString &folder, const QString &name)
{
    return QFileInfo(QDir(folder).filePath(name)).isDir();
}

bool DeleteFolderTree(const QString &folder)
{
    const QFileInfo info(folder);
    // Must precede isDir, which follows links and would lead the deletion into the target.
    if (info.isSymLink())
        return QFile::remove(folder);  // a link goes, not what it points to
    if (!info.isDir())
        return false;
    // Done before listing, as reading the folder and removing its entries need these rights.
    makeWritable(folder, true);
    bool ok = true;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            // The call stands left of &&, so deletion goes on after a failure while ok stays
            // false.
            ok = DeleteFolderTree(entry.filePath()) && ok;
        } else {
            // Setting permissions through a link would change its target.
            if (!entry.isSymLink())
                makeWritable(entry.filePath(), false);
            ok = QFile::remove(entry.filePath()) && ok;
        }
    }
    // rmdir removes empty folders only, so it fails if an entry is left.
    return QDir().rmdir(folder) && ok;
}
