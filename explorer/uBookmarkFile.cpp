/*
 * Stores the place of one block in an INI file and finds that block again. Saving passes the
 * explorer's focused block to WriteBookmark; jumping reads the file, opens the game file through
 * the callback and then asks the explorer for the block. ReadBookmark and WriteBookmark must agree
 * on the section and key names.
 */
#include "frameExplorer.h"  // first: the logger it includes must come before Qt's keywords
#include "uBookmarkFile.h"

#include "uFormat.h"
#include "uIniFile32.h"
#include "uStatus.h"

#include <QDir>
#include <QFileInfo>

TBookmark ReadBookmark(const QString &path)
{
    const TIniFile32 ini(path.toStdString());
    TBookmark bookmark;
    // Missing keys give "" or -1, the values JumpToBookmark tests for.
    bookmark.FileName = QString::fromStdString(ini.ReadString(kBookmarkSection, "FileName", ""));
    bookmark.Offset = ini.ReadInteger(kBookmarkSection, "Offset", -1);
    bookmark.Type = QString::fromStdString(ini.ReadString(kBookmarkSection, "Type", ""));
    return bookmark;
}

void WriteBookmark(const QString &path, const QString &gameFile, const TBlock &block)
{
    // Creates missing parent folders before the file is written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    TIniFile32 ini(path.toStdString());
    ini.WriteString(kBookmarkSection, "FileName", gameFile.toStdString());
    ini.WriteInteger(kBookmarkSection, "Offset", block.Offset);
    // A block without Spec is stored with an empty type.
    ini.WriteString(kBookmarkSection, "Type", block.Spec ? block.Spec->Tag : std::string());
}

bool SaveFocusedBlockAsBookmark(const QString &path, const TframeExplorer &explorer)
{
    const TBlock *block = explorer.FocusedBlock();
    if (!block)
        return false;
    WriteBookmark(path, explorer.CurrentFileName(), *block);
    return true;
}

bool JumpToBookmark(const QString &path, const TBookmarkJump &jump)
{
    const TBookmark bookmark = ReadBookmark(path);
    if (bookmark.FileName.isEmpty()) {
        jump.ShowError(QString::fromStdString(
            Format("File %s is not a valid Delvorin bookmark file (No header found).", {path.toStdString()})));
        return false;
    }
    if (!jump.OpenFile(bookmark.FileName))
        return false;
    TBusyScope busy(jump.Status, "Finding bookmark");
    // Tested only after opening, so a bookmark without an offset still brings up its game file
    // before the error.
    if (bookmark.Offset == -1) {
        jump.ShowError(QString::fromStdString(
            Format("File %s is not a valid Delvorin bookmark file (No offset found).", {path.toStdString()})));
        return false;
    }
    // Opening made the file's page the active one.
    return jump.Explorer.GotoBlock(QString(), bookmark.Offset, bookmark.Type);
}
