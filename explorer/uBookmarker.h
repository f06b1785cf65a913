#pragma once
// The bookmark manager: mirrors the bookmark folder tree in the Bookmarks
// menu ("Add...", "Manage Bookmarks...", then folders as sub-menus and
// bookmarks as items) and runs the bookmarks dialog. What a jump or an
// addition does is up to the program (see uBookmarkFile.h).
#include "formBookMark.h"

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;

class TBookMarker : public QObject {
    Q_OBJECT
public:
    // menu: the "&Bookmarks" menu, rebuilt from scratch by RebuildMenu. The
    // bookmark manager belongs to whoever creates it (the system object),
    // not to the menu or the dialog's parent.
    TBookMarker(QMenu *menu, QWidget *dialogParent = nullptr);
    ~TBookMarker() override;

    // The folder the bookmarks live in (the program's data folder's
    // "Bookmarks"; tests give their own).
    void SetFolder(const QString &folder) { folder_ = folder; }
    const QString &Folder() const { return folder_; }
    // Kept in lower case.
    void SetExtension(const QString &extension) { extension_ = extension.toLower(); }
    const QString &Extension() const { return extension_; }

    void RebuildMenu();
    QAction *AddAction() const { return addItem_; }
    QMenu *Menu() const { return menu_.data(); }

    // The bookmark file a menu item stands for (empty for other items).
    static QString BookmarkPathOf(const QAction *item);

    // Menu "Add...": the dialog in add mode; on OK the add event gets the
    // new bookmark's path. Menu "Manage Bookmarks...": the dialog in manage
    // mode. The menu is rebuilt after either.
    void Add();
    void Manage();
    TBookMarkForm &Dialog() { return *dialog_; }
    // Runs the dialog modally; replaceable so tests can answer it.
    std::function<int(TBookMarkForm &)> RunDialog;

    // A bookmark item was chosen.
    std::function<void(const QString &bookmarkPath)> OnJump;
    // A bookmark is to be written at the path.
    std::function<void(const QString &bookmarkPath)> OnAdd;
    // The menu opens: the place to enable AddAction() (only while the
    // explorer is the active window and has a focused block).
    std::function<void()> OnMenuOpening;

    static QIcon FolderIcon();
    static QIcon BookmarkIcon();

private:
    void addFolder(QMenu *menu, const QString &folder, int depth);

    QPointer<QMenu> menu_;
    QPointer<TBookMarkForm> dialog_;
    QAction *addItem_ = nullptr;
    QString folder_;
    QString extension_ = QStringLiteral(".dvm");
};
