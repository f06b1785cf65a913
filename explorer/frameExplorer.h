#pragma once
// The explorer: one tab page per open file, each showing that file's block
// tree. Focusing a block reports it (the informer listens); the hex viewer
// and the file dump act on the focused block. Find searches the active
// page's tree; every block has a context menu of what can be done with it,
// and Enter or a double-click opens a block's first viewer.
#include "uLogger.h"
#include "uDVTypes.h"
#include "compDelegatingAction.h"
#include "uBlockSearch.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QTabWidget;
class QTreeView;
class TAnalyzer;
class TAnnotationStore;
class TExplorerFindBar;
class TLogger;
class TSCUMMFileHandler;
class TStatus;
class TframeExplorerPage;

class TframeExplorer : public QWidget, public IDelegateTarget {
    Q_OBJECT
public:
    TframeExplorer(TAnalyzer &analyzer, TSCUMMFileHandler &files, TStatus &status, const TLogger &log,
                   QWidget *parent = nullptr);
    ~TframeExplorer() override;

    // Adds a page for a file open in the file registry and lists its top
    // level; a file shown already only gets its page activated.
    void AddFile(const QString &fileName);
    // Drops the file's page and its blocks; a file not shown is ignored.
    void RemoveFile(const QString &fileName);
    // Activates the file's page when it is shown.
    void ShowFile(const QString &fileName);
    bool HasFile(const QString &fileName) const;
    int FileCount() const;
    // The file of the active page, empty when there is none.
    QString CurrentFileName() const;
    // The focused block of the active page, or null.
    TBlock *FocusedBlock() const;
    // Activates the file's page (empty: the active page) and focuses the
    // block at the offset with the tag (any tag when empty), expanding the
    // tree down to it. False, with the focus unchanged, when nothing fits.
    bool GotoBlock(const QString &fileName, int offset, const QString &tag);

    // Brackets work that adds or removes several pages: the window is
    // brought up to date once, at the end.
    void BeginUpdate();
    void EndUpdate();

    // "Explorer", or "Explorer - " and the active file (full path or name).
    QString Caption() const;
    void SetFullPathInCaption(bool fullPath);
    bool FullPathInCaption() const { return fullPath_; }

    // Shows a block of a file in the hex viewer; "&Hex Viewer..." stays
    // disabled until one is given.
    using THexViewerHook = std::function<void(const QString &fileName, TBlock *block)>;
    void SetHexViewerHook(THexViewerHook hook) { hexViewer_ = std::move(hook); }
    // Asks where a dump goes, given the name offered; empty cancels. The
    // default is a save dialog.
    using TAskDumpFileName = std::function<QString(const QString &offeredName)>;
    void SetDumpFileNameDialog(TAskDumpFileName ask) { askDumpName_ = std::move(ask); }
    // Writes the focused block's decoded bytes to the file (raises the file
    // registry's errors); false without a focused block.
    bool DumpFocusedBlock(const QString &destination);
    // The dump dialog's filter, in the "Name (*.ext);;..." form of the dialogs.
    static QString DumpFileFilter();

    // Asks for the game version of a file, given the one set now (0: none,
    // the version comes from the file's name or contents): the version
    // chosen (0 again for none), nothing when cancelled. A list unless
    // replaced.
    using TAskGameVersion = std::function<std::optional<int>(int current)>;
    void SetGameVersionDialog(TAskGameVersion ask) { askGameVersion_ = std::move(ask); }
    // "Game Version..." of the block menu: the version of the active file
    // by hand, for a file whose name and contents do not tell it (a block
    // saved on its own); the informer then offers what the version reads.
    void ChooseGameVersion();

    // What can be done with a block by its decoders: one command per viewer
    // or saver, in the informer's order.
    struct TBlockCommand {
        QString Caption;
        bool IsSaver = false;
        std::function<void()> Run;
    };
    using TBlockCommandSource = std::function<std::vector<TBlockCommand>(const QString &fileName, TBlock &block)>;
    void SetBlockCommands(TBlockCommandSource source) { blockCommands_ = std::move(source); }
    // "Add Bookmark..." and "Edit Note..." of the context menu, which stay
    // out of it until they are given.
    void SetAddBookmarkHook(std::function<void()> hook) { addBookmark_ = std::move(hook); }
    void SetEditNoteHook(std::function<void()> hook) { editNote_ = std::move(hook); }
    // The context menu of the focused block (null without one), made anew:
    // the block's viewers and savers, the hex viewer, the file dump, adding
    // a bookmark, editing its note, copying its offset and its path.
    QMenu *BlockMenu();
    // Opens the focused block with its first viewer (what Enter and a
    // double-click on a block without children do); false when it has none.
    bool OpenFocusedBlock();

    // The user's notes, shown and searched on pages added from now on.
    void SetAnnotations(TAnnotationStore *store) { notes_ = store; }
    // A note changed: the Annotation columns show it.
    void NotesChanged();

    // Find (the Search menu): the find bar, ready for a text.
    void ShowFindBar();
    TExplorerFindBar *FindBar() const { return findBar_; }
    // Searches the active page from its focused block for the text (see
    // uBlockSearch.h) and focuses the block found; the find bar says what
    // came of it. A search that stopped after visiting its share of blocks
    // goes on from there when repeated. True when a block was found.
    bool Find(const QString &text, bool backward = false);
    // The find bar's text again (Search Again, Shift+F3, the bar's buttons).
    bool FindAgain(bool backward);
    // The blocks one search visits at most.
    void SetSearchBudget(int blocks) { searchBudget_ = blocks; }

    // The tree of the active page (null without pages), for the window.
    QTreeView *CurrentTree() const;
    TframeExplorerPage *CurrentPage() const;

    bool IsActionEnabled(int actionId) const override;
    void ExecuteAction(int actionId) override;
    bool BringToFrontAfterAction(int actionId) const override;

signals:
    // A block was focused (null: none) on the page of the file.
    void BlockFocused(const QString &fileName, TBlock *block);
    // Caption or page count changed: the window follows.
    void WindowUpdated();

private:
    TframeExplorerPage *pageOf(const QString &fileName) const;
    void removePage(TframeExplorerPage *page);
    // Each tab names its file, with as many folders as tell files of one
    // name apart; its tooltip holds the full path.
    void captionTabs();
    void updateWindow();
    void pageSelected(TframeExplorerPage *page, TBlock *block);
    void dumpFile();
    void copyToClipboard(const QString &text);
    void runBlockCommand(size_t index);

    TAnalyzer &analyzer_;
    TSCUMMFileHandler &files_;
    TStatus &status_;
    const TLogger &log_;
    QTabWidget *pages_;
    std::map<std::string, TframeExplorerPage *> panes_;  // exact, case-sensitive paths
    int updateLock_ = 0;
    int nextId_ = 0;
    bool fullPath_ = true;
    THexViewerHook hexViewer_;
    TAskDumpFileName askDumpName_;
    TAskGameVersion askGameVersion_;
    TBlockCommandSource blockCommands_;
    std::function<void()> addBookmark_, editNote_;
    QMenu *blockMenu_ = nullptr;
    TAnnotationStore *notes_ = nullptr;

    TExplorerFindBar *findBar_;
    int searchBudget_;
    // Where a search that ran out of blocks goes on: for the same text,
    // direction and page, while the focus stays where it left it.
    struct TPendingSearch {
        QString Text;
        bool Backward = false;
        TframeExplorerPage *Page = nullptr;
        QPersistentModelIndex From;
        TSearchCursor Cursor;
    } pending_;
};
