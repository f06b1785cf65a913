#pragma once
// The bookmarks dialog: in add mode it asks for a title and the folder a
// new bookmark goes to; in manage mode it creates folders and renames and
// deletes folders and bookmarks, each change at once on disk.
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

enum class TBookmarkDialogMode { Add, Manage };

// The questions and messages of the dialog (message boxes by default).
struct TBookmarkPrompts {
    // False when cancelled; text holds the default on entry.
    std::function<bool(const QString &title, const QString &prompt, QString &text)> AskText;
    std::function<bool(const QString &question)> Confirm;
    std::function<void(const QString &message)> ShowError;

    static TBookmarkPrompts MessageBoxes(QWidget *parent);
};

class TBookMarkForm : public QDialog {
    Q_OBJECT
public:
    // Node kinds of the tree, kept in each item's data.
    enum TNodeKind { nkRoot = 0, nkFolder = 1, nkBookmark = 2 };

    explicit TBookMarkForm(QWidget *parent = nullptr);

    void SetPrompts(TBookmarkPrompts prompts) { prompts_ = std::move(prompts); }
    // Clears and fills the dialog for a mode from the bookmark folder.
    void Fill(TBookmarkDialogMode mode, const QString &folder, const QString &extension);
    TBookmarkDialogMode Mode() const { return mode_; }

    // Add mode: where the new bookmark goes (selected folder, title, extension).
    QString BookmarkPath() const;

    // The commands of the buttons and the pop-up menu.
    void NewFolder();
    void DeleteSelected();
    void RenameSelected();
    // What ending a label edit does: renames the item on disk; the old
    // label stays when the new one is empty, not a file name, or taken.
    bool RenameItem(QTreeWidgetItem *item, const QString &newLabel);

    QTreeWidget *Tree() const { return tree_; }
    QLineEdit *TitleEdit() const { return titleEdit_; }
    QPushButton *OkButton() const { return btnOK_; }
    static TNodeKind KindOf(const QTreeWidgetItem *item);
    static QString PathOf(const QTreeWidgetItem *item);

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, TNodeKind kind, const QString &label, const QString &path);
    void addFolderContents(QTreeWidgetItem *parent, const QString &folder);
    QString folderOf(const QTreeWidgetItem *item) const;
    void selectionChanged();
    void itemChanged(QTreeWidgetItem *item, int column);
    void labelEditing(bool editing);
    void layOut();

    QTreeWidget *tree_;
    QLabel *createInLabel_;
    QLabel *titleLabel_;
    QLineEdit *titleEdit_;
    QPushButton *btnNewFolder_;
    QPushButton *btnRename_;
    QPushButton *btnDelete_;
    QPushButton *btnOK_;
    QPushButton *btnCancel_;
    QMenu *popup_;
    QAction *itemNewFolder_;
    QAction *itemRename_;
    QAction *itemDelete_;
    TBookmarkPrompts prompts_;
    TBookmarkDialogMode mode_ = TBookmarkDialogMode::Add;
    QString folder_;
    QString extension_;
    bool filling_ = false;  // labels changed by the dialog itself
    bool editing_ = false;  // a label is being edited
};
