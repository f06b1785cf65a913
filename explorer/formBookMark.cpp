/*
 * Shows a folder of bookmark files as a tree and lets the user pick a place for a new bookmark or
 * create, rename and delete entries. Fill must run first: it sets the mode, folder and extension
 * and builds the nodes, each carrying its kind and path, from which later actions take the file to
 * work on. An edited label arrives through itemChanged and leads to RenameItem; filling_ marks the
 * dialog's own changes to nodes, so that they are not taken for edits.
 */
#include "formBookMark.h"

#include "uBookmarkFolder.h"
#include "uFileNameRules.h"
#include "uFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

constexpr int kKindRole = Qt::UserRole;
constexpr int kPathRole = Qt::UserRole + 1;

// Tells the dialog when a label edit starts; its end comes through closeEditor.
class TLabelDelegate : public QStyledItemDelegate {
public:
    TLabelDelegate(QObject *parent, std::function<void()> started)
        : QStyledItemDelegate(parent), started_(std::move(started))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        started_();
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

private:
    std::function<void()> started_;
};

QString fmt(const char *format, std::initializer_list<FmtArg> args)
{
    return QString::fromStdString(Format(format, args));
}

bool validName(const QString &name) { return IsValidFileName(name.toStdString()); }

}  // namespace

TBookmarkPrompts TBookmarkPrompts::MessageBoxes(QWidget *parent)
{
    TBookmarkPrompts prompts;
    // text goes in as the suggestion and comes out as the answer; on Cancel it stays unchanged.
    prompts.AskText = [parent](const QString &title, const QString &prompt, QString &text) {
        bool ok = false;
        const QString answer = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, text, &ok);
        if (ok)
            text = answer;
        return ok;
    };
    prompts.Confirm = [parent](const QString &question) {
        return QMessageBox::question(parent, QStringLiteral("Confirm"), question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    prompts.ShowError = [parent](const QString &message) {
        QMessageBox::critical(parent, QStringLiteral("Error"), message, QMessageBox::Ok);
    };
    return prompts;
}

// The widgets are children of the dialog, which deletes them. OK starts out disabled, until Fill
// sets it for the mode.
TBookMarkForm::TBookMarkForm(QWidget *parent)
    : QDialog(parent), tree_(new QTreeWidget(this)), createInLabel_(new QLabel(this)),
      titleLabel_(new QLabel(QStringLiteral("Title:"), this)), titleEdit_(new QLineEdit(this)),
      btnNewFolder_(new QPushButton(QStringLiteral("New Folder..."), this)),
      btnRename_(new QPushButton(QStringLiteral("Rename"), this)),
      btnDelete_(new QPushButton(QStringLiteral("Delete"), this)),
      btnOK_(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel_(new QPushButton(QStringLiteral("Cancel"), this)), popup_(new QMenu(this)),
      prompts_(TBookmarkPrompts::MessageBoxes(this))
{
    setObjectName(QStringLiteral("BookMarkForm"));
    setWindowTitle(QStringLiteral("Bookmarks"));
    tree_->setObjectName(QStringLiteral("BookMarksTreeView"));
    createInLabel_->setObjectName(QStringLiteral("CreateInLabel"));
    titleEdit_->setObjectName(QStringLiteral("TitleEdit"));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    tree_->installEventFilter(this);
    auto *delegate = new TLabelDelegate(tree_, [this] { labelEditing(true); });
    tree_->setItemDelegate(delegate);
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] { labelEditing(false); });

    itemNewFolder_ = popup_->addAction(QStringLiteral("&New Folder"), this, &TBookMarkForm::NewFolder);
    itemRename_ = popup_->addAction(QStringLiteral("&Rename"), this, &TBookMarkForm::RenameSelected);
    itemDelete_ = popup_->addAction(QStringLiteral("&Delete"), this, &TBookMarkForm::DeleteSelected);
    connect(tree_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { popup_->popup(tree_->viewport()->mapToGlobal(pos)); });

    connect(btnNewFolder_, &QPushButton::clicked, this, &TBookMarkForm::NewFolder);
    connect(btnRename_, &QPushButton::clicked, this, &TBookMarkForm::RenameSelected);
    connect(btnDelete_, &QPushButton::clicked, this, &TBookMarkForm::DeleteSelected);
    connect(btnOK_, &QPushButton::clicked, this, &TBookMarkForm::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &TBookMarkForm::reject);
    // In Add mode an empty title keeps OK disabled; in Manage mode the hidden title has no say.
    connect(titleEdit_, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (mode_ == TBookmarkDialogMode::Add)
            btnOK_->setEnabled(!text.isEmpty());
    });
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &TBookMarkForm::selectionChanged);
    connect(tree_, &QTreeWidget::itemChanged, this, &TBookMarkForm::itemChanged);
    btnOK_->setDefault(true);
    btnOK_->setEnabled(false);
    layOut();
}

// Only OK and the dialog's size depend on the mode, so Fill runs this again. QRect's bottom() is
// the last pixel inside, hence the + 1. In Add mode Cancel ends at 306 + 25 = 331 and the dialog
// is 335 high. In Manage mode the tree ends at 265, so OK starts at 240 to end level with it, and
// the height is 276 - 6 = 270.
void TBookMarkForm::layOut()
{
    createInLabel_->setGeometry(8, 6, 217, 16);
    tree_->setGeometry(8, 24, 217, 241);
    btnNewFolder_->setGeometry(232, 24, 127, 25);
    btnRename_->setGeometry(232, 56, 127, 25);
    btnDelete_->setGeometry(232, 88, 127, 25);
    titleLabel_->setGeometry(8, 276, 38, 21);
    titleEdit_->setGeometry(48, 276, 177, 21);
    btnCancel_->setGeometry(232, 306, 127, 25);
    const bool add = mode_ == TBookmarkDialogMode::Add;
    if (add) {
        btnOK_->setGeometry(232, 274, 127, 25);  // level with the title
        setFixedSize(367, btnCancel_->geometry().bottom() + 1 + 4);
    } else {
        // The title row and Cancel fall outside the dialog.
        btnOK_->setGeometry(232, tree_->geometry().bottom() + 1 - 25, 127, 25);
        setFixedSize(367, titleLabel_->geometry().top() - 6);
    }
}

TBookMarkForm::TNodeKind TBookMarkForm::KindOf(const QTreeWidgetItem *item)
{
    // A null item counts as the root, which callers refuse to rename or delete.
    return item ? static_cast<TNodeKind>(item->data(0, kKindRole).toInt()) : nkRoot;
}

QString TBookMarkForm::PathOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kPathRole).toString() : QString();
}

// Appends a node below parent, or at the top level when parent is null. Setting its text, data and
// flags raises itemChanged, so callers keep filling_ true around it.
QTreeWidgetItem *TBookMarkForm::addNode(QTreeWidgetItem *parent, TNodeKind kind, const QString &label,
                                        const QString &path)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, label);
    item->setData(0, kKindRole, int(kind));
    item->setData(0, kPathRole, path);
    item->setIcon(0, style()->standardIcon(kind == nkBookmark ? QStyle::SP_FileIcon : QStyle::SP_DirIcon));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Labels can be edited in Manage mode, except the root's, which stands for the given folder
    // itself.
    if (mode_ == TBookmarkDialogMode::Manage && kind != nkRoot)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

void TBookMarkForm::addFolderContents(QTreeWidgetItem *parent, const QString &folder)
{
    const TBookmarkFolderListing listing = ListBookmarkFolder(folder, extension_);
    for (const QString &sub : listing.Folders) {
        // A folder reached twice (through a link) is shown, not entered again.
        QTreeWidgetItem *item = addNode(parent, nkFolder, QFileInfo(sub).fileName(), sub);
        bool loop = false;
        // Canonical paths have links resolved, so a link in /b/x that points to /b equals the
        // root's path and is not entered. Only the ancestors are compared: a link to a folder in
        // another branch is entered like a plain one.
        const QString canonical = QFileInfo(sub).canonicalFilePath();
        for (QTreeWidgetItem *up = parent; up && !loop; up = up->parent())
            loop = QFileInfo(PathOf(up)).canonicalFilePath() == canonical;
        if (!loop)
            addFolderContents(item, sub);
    }
    // Add mode needs places to store in, so it lists folders alone.
    if (mode_ == TBookmarkDialogMode::Manage)
        for (const QString &bookmark : listing.Bookmarks)
            addNode(parent, nkBookmark, BookmarkTitle(bookmark, extension_), bookmark);
}

void TBookMarkForm::Fill(TBookmarkDialogMode mode, const QString &folder, const QString &extension)
{
    // Raised before the first node is made; mode_ and extension_ are set before it too, because
    // addNode and addFolderContents read them.
    filling_ = true;
    mode_ = mode;
    folder_ = folder;
    extension_ = extension;
    tree_->clear();
    titleEdit_->clear();
    QTreeWidgetItem *root = addNode(nullptr, nkRoot, QStringLiteral("Bookmarks"), folder);
    addFolderContents(root, folder);
    root->setExpanded(true);
    tree_->setCurrentItem(root);

    const bool add = mode == TBookmarkDialogMode::Add;
    tree_->setEditTriggers(add ? QAbstractItemView::NoEditTriggers
                               : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    for (QWidget *w : {static_cast<QWidget *>(btnRename_), static_cast<QWidget *>(btnDelete_)})
        w->setVisible(!add);
    itemRename_->setVisible(!add);
    itemDelete_->setVisible(!add);
    titleLabel_->setVisible(add);
    titleEdit_->setVisible(add);
    btnCancel_->setVisible(add);
    // Set here as well, because clearing an already empty title emits no textChanged.
    btnOK_->setEnabled(!add);
    btnOK_->setDefault(true);
    setWindowTitle(add ? QStringLiteral("Add Bookmark...") : QStringLiteral("Manage Bookmarks..."));
    createInLabel_->setText(add ? QStringLiteral("Create in:") : QStringLiteral("Structure:"));
    layOut();
    filling_ = false;
    selectionChanged();
    if (add)
        titleEdit_->setFocus();
}

// The folder in which something new goes: a folder's or the root's own path, the containing folder
// for a bookmark, and the filled folder without a node. A bookmark /b/Games/a.x gives /b/Games.
QString TBookMarkForm::folderOf(const QTreeWidgetItem *item) const
{
    if (!item)
        return folder_;
    if (KindOf(item) == nkBookmark)
        return QFileInfo(PathOf(item)).absolutePath();
    return PathOf(item);
}

QString TBookMarkForm::BookmarkPath() const
{
    // The extension is appended as it stands, with no dot added. The title is checked in accept,
    // not here.
    return QDir(folderOf(tree_->currentItem())).filePath(titleEdit_->text() + extension_);
}

void TBookMarkForm::accept()
{
    // Returning without QDialog::accept keeps the dialog open for another try. Manage mode has no
    // title to check.
    if (mode_ == TBookmarkDialogMode::Add && !validName(titleEdit_->text())) {
        prompts_.ShowError(fmt("\"%s\" is not a valid filename", {titleEdit_->text().toStdString()}));
        return;
    }
    QDialog::accept();
}

void TBookMarkForm::selectionChanged()
{
    const bool notRoot = tree_->currentItem() && KindOf(tree_->currentItem()) != nkRoot;
    btnRename_->setEnabled(notRoot);
    btnDelete_->setEnabled(notRoot);
    itemRename_->setEnabled(notRoot);
    itemDelete_->setEnabled(notRoot);
}

void TBookMarkForm::NewFolder()
{
    QString name = QStringLiteral("New Folder");
    if (!prompts_.AskText(QStringLiteral("New Folder"), QStringLiteral("Enter a title for the created folder."), name) ||
        name.isEmpty())
        return;
    if (!validName(name)) {
        prompts_.ShowError(fmt("%s is not a valid folder name", {name.toStdString()}));
        return;
    }
    QTreeWidgetItem *selected = tree_->currentItem();
    if (!selected)
        selected = tree_->topLevelItem(0);
    // A bookmark cannot hold nodes, so the new folder goes under its parent; folderOf makes the
    // same choice for the path, which keeps tree and disk in step.
    QTreeWidgetItem *parent = KindOf(selected) == nkBookmark ? selected->parent() : selected;
    const QString folder = folderOf(selected);
    if (FolderHoldsFile(folder, name)) {
        prompts_.ShowError(fmt("A file named \"%s\" already exists.", {name.toStdString()}));
        return;
    }
    if (FolderHoldsFolder(folder, name)) {
        prompts_.ShowError(fmt("A folder named \"%s\" already exists.", {name.toStdString()}));
        return;
    }
    const QString path = QDir(folder).filePath(name);
    // mkdir makes one level and needs the parent to exist; on failure the tree stays as it was.
    if (!QDir().mkdir(path)) {
        prompts_.ShowError(fmt("Cannot create directory \"%s\"!", {path.toStdString()}));
        return;
    }
    filling_ = true;
    QTreeWidgetItem *item = addNode(parent, nkFolder, name, path);
    filling_ = false;
    parent->setExpanded(true);
    tree_->setCurrentItem(item);
}

void TBookMarkForm::DeleteSelected()
{
    QTreeWidgetItem *item = tree_->currentItem();
    if (!item || KindOf(item) == nkRoot)
        return;
    const std::string label = item->text(0).toStdString();
    if (KindOf(item) == nkFolder) {
        if (!prompts_.Confirm(fmt("Really delete folder \"%0:s\"? All bookmarks and folders in \"%0:s\" will be deleted!",
                                  {label})))
            return;
        DeleteFolderTree(PathOf(item));
    } else {
        if (!prompts_.Confirm(fmt("Really delete bookmark \"%s\"?", {label})))
            return;
        if (QFileInfo::exists(PathOf(item)))
            QFile::remove(PathOf(item));
    }
    delete item;
}

void TBookMarkForm::RenameSelected()
{
    QTreeWidgetItem *item = tree_->currentItem();
    if (!item || KindOf(item) == nkRoot || mode_ != TBookmarkDialogMode::Manage)
        return;
    tree_->setFocus();
    // Merely opens the editor: committing it changes the item, and itemChanged then passes the new
    // text to RenameItem.
    tree_->editItem(item, 0);
}

namespace {

// After a folder moved, the paths kept below it follow.
void rebasePaths(QTreeWidgetItem *item, const QString &oldBase, const QString &newBase)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem *child = item->child(i);
        const QString path = child->data(0, kPathRole).toString();
        // With /b/Old moved to /b/New, /b/Old/x/a keeps its rest /x/a and becomes /b/New/x/a.
        // Testing for the slash leaves a path such as /b/Older alone.
        if (path.startsWith(oldBase + QLatin1Char('/')))
            child->setData(0, kPathRole, newBase + path.mid(oldBase.size()));
        rebasePaths(child, oldBase, newBase);
    }
}

}  // namespace

// Renames the file or folder first and updates the node after it. Returns true when the rename
// took place; refusals past the root check put the old label back, since after an edit the node
// already shows the new one.
bool TBookMarkForm::RenameItem(QTreeWidgetItem *item, const QString &newLabel)
{
    if (!item || KindOf(item) == nkRoot)
        return false;
    const bool bookmark = KindOf(item) == nkBookmark;
    const QString oldPath = PathOf(item);
    // Taken from the path, not from the node, whose text may already be the edited one.
    const QString oldLabel = bookmark ? BookmarkTitle(oldPath, extension_) : QFileInfo(oldPath).fileName();
    // setText raises itemChanged again; filling_ stops it from coming back here.
    auto keepOld = [&] {
        filling_ = true;
        item->setText(0, oldLabel);
        filling_ = false;
        return false;
    };
    if (newLabel.isEmpty())
        return keepOld();
    if (!validName(newLabel)) {
        prompts_.ShowError(fmt("\"%s\" is not a valid filename", {newLabel.toStdString()}));
        return keepOld();
    }
    // Must come before the test for a taken name, which would find the item's own file.
    if (newLabel == oldLabel)
        return keepOld();
    // Stays in the old directory, and a bookmark gets its extension appended: Intro with .x gives
    // Intro.x.
    const QString newPath =
        QDir(QFileInfo(oldPath).absolutePath()).filePath(newLabel + (bookmark ? extension_ : QString()));
    // rename(2) would replace an empty folder or a file of the new name.
    const bool taken = QFileInfo::exists(newPath) || QFileInfo(newPath).isSymLink();
    // exists follows links and is false for a dangling one, which isSymLink still finds. A taken
    // name skips the rename altogether.
    if (taken || !QDir().rename(oldPath, newPath)) {
        prompts_.ShowError(fmt("Cannot rename \"%s\" to \"%s\". Make sure this name is not already used",
                               {oldLabel.toStdString(), newLabel.toStdString()}));
        return keepOld();
    }
    filling_ = true;
    item->setText(0, newLabel);
    item->setData(0, kPathRole, newPath);
    // Nodes below a folder keep full paths, which still start with the old name; bookmarks have no
    // children.
    if (!bookmark)
        rebasePaths(item, oldPath, newPath);
    filling_ = false;
    return true;
}

void TBookMarkForm::itemChanged(QTreeWidgetItem *item, int column)
{
    if (filling_ || column != 0)
        return;
    RenameItem(item, item->text(0));
}

// While a label is edited OK gives up being the default button, so that Enter finishes the edit
// and does not close the dialog.
void TBookMarkForm::labelEditing(bool editing)
{
    editing_ = editing;
    btnOK_->setDefault(!editing);
    btnOK_->setAutoDefault(!editing);
}

bool TBookMarkForm::eventFilter(QObject *watched, QEvent *event)
{
    // During an edit the key belongs to the label's text. The button's state covers the rest: it
    // is hidden in Add mode and disabled on the root.
    if (watched == tree_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && !editing_ &&
        btnDelete_->isVisible() && btnDelete_->isEnabled()) {
        DeleteSelected();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
