/*
 * Fills a Qt menu from a folder listing and passes the user's choices on through callbacks.
 * RebuildMenu empties the menu and then walks the folder tree recursively. Add and Manage fill the
 * one shared dialog, run it and rebuild the menu, so that it follows changes on disk. Menu and
 * dialog are held by guarded pointers, since their Qt parents may destroy them first; that is why
 * they are tested before use.
 */
#include "uBookmarker.h"

#include "uBookmarkFolder.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

// A title as a menu caption: an ampersand is shown, not taken as a mnemonic.
QString caption(const QString &title)
{
    QString text = title;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void setHint(QAction *action, const QString &shortHint, const QString &longHint)
{
    action->setToolTip(shortHint);
    action->setStatusTip(longHint);
}

// Folders nested deeper than this are taken as a link loop.
constexpr int kMaxFolderDepth = 32;

}  // namespace

TBookMarker::TBookMarker(QMenu *menu, QWidget *dialogParent)
    : menu_(menu), dialog_(new TBookMarkForm(dialogParent))
{
    // Add and Manage call this without testing it, so a replacement must not be empty.
    RunDialog = [](TBookMarkForm &dialog) { return dialog.exec(); };
    // With no folders and no bookmarks the separator is the last entry; collapsing hides it then.
    menu_->setSeparatorsCollapsible(true);
    menu_->setToolTipsVisible(false);
    // With this as the context object, the connection ends with the bookmark manager, even if the
    // menu lives longer.
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        if (OnMenuOpening)
            OnMenuOpening();
    });
}

TBookMarker::~TBookMarker()
{
    delete dialog_.data();  // unless its parent window took it along already
}

QIcon TBookMarker::FolderIcon() { return QApplication::style()->standardIcon(QStyle::SP_DirIcon); }

QIcon TBookMarker::BookmarkIcon()
{
    // A red ribbon with a notch, drawn for both sizes.
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The outline is given on a 16-unit grid; at size 32 the factor is 2, so its x range 4 to
        // 12 becomes 8 to 24.
        p.scale(size / 16.0, size / 16.0);
        QPainterPath ribbon;
        ribbon.moveTo(4, 1.5);
        ribbon.lineTo(12, 1.5);
        ribbon.lineTo(12, 14.5);
        ribbon.lineTo(8, 10.5);
        ribbon.lineTo(4, 14.5);
        ribbon.closeSubpath();
        p.setPen(QPen(QColor(120, 20, 20), 1.0));
        p.setBrush(QColor(210, 45, 45));
        p.drawPath(ribbon);
        icon.addPixmap(pixmap);
    }
    return icon;
}

QString TBookMarker::BookmarkPathOf(const QAction *item)
{
    return item ? item->data().toString() : QString();
}

void TBookMarker::RebuildMenu()
{
    if (!menu_)
        return;
    // Deletes the actions the menu owns, so a pointer taken from AddAction() earlier must be
    // fetched again after a rebuild.
    menu_->clear();
    addItem_ = menu_->addAction(QStringLiteral("Add..."), this, &TBookMarker::Add);
    addItem_->setObjectName(QStringLiteral("itemBookmarksAdd"));
    setHint(addItem_, QStringLiteral("Add Bookmark"), QStringLiteral("Add a new bookmark"));
    QAction *manage = menu_->addAction(QStringLiteral("Manage Bookmarks..."), this, &TBookMarker::Manage);
    setHint(manage, QStringLiteral("Manage Bookmarks"), QStringLiteral("Open bookmarks manager"));
    menu_->addSeparator();
    addFolder(menu_, folder_, 0);
}

void TBookMarker::addFolder(QMenu *menu, const QString &folder, int depth)
{
    const TBookmarkFolderListing listing = ListBookmarkFolder(folder, extension_);
    const QIcon bookmarkIcon = listing.Bookmarks.isEmpty() ? QIcon() : BookmarkIcon();
    for (const QString &sub : listing.Folders) {
        QMenu *subMenu = menu->addMenu(FolderIcon(), caption(QFileInfo(sub).fileName()));
        // The top folder has depth 0. A folder at depth 32 is still listed, but its sub-folders
        // show up as empty sub-menus, which ends the recursion.
        if (depth < kMaxFolderDepth)
            addFolder(subMenu, sub, depth + 1);
    }
    for (const QString &path : listing.Bookmarks) {
        const QString title = BookmarkTitle(path, extension_);
        QAction *item = menu->addAction(bookmarkIcon, caption(title));
        item->setData(path);  // the file itself, whatever the letter case of its extension
        setHint(item, QStringLiteral("Jump to bookmark"), QStringLiteral("Jump to ") + title);
        // The path is captured by value because the listing is gone when the item is chosen.
        connect(item, &QAction::triggered, this, [this, path] {
            if (OnJump)
                OnJump(path);
        });
    }
}

void TBookMarker::Add()
{
    if (!dialog_)
        return;
    dialog_->Fill(TBookmarkDialogMode::Add, folder_, extension_);
    if (RunDialog(*dialog_) == QDialog::Accepted && OnAdd)
        OnAdd(dialog_->BookmarkPath());
    // Runs after OnAdd, so a file written by the handler is already on disk when the folder is
    // listed, and also after a cancelled dialog.
    RebuildMenu();
}

void TBookMarker::Manage()
{
    if (!dialog_)
        return;
    dialog_->Fill(TBookmarkDialogMode::Manage, folder_, extension_);
    RunDialog(*dialog_);
    RebuildMenu();
}
