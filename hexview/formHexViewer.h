#pragma once
// The hex viewer window: one page (pane) per shown block, each with the hex
// control, the XOR value list and the numbers at the caret; a status bar with
// the caret's block and file offsets; search and go-to.
#include "formChild.h"
#include "uHexGoto.h"
#include "uHexSearch.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>

struct TBlock;
class QLabel;
class QStatusBar;
class QTabWidget;
class TLogger;
class TfrmeHexViewer;

class TfrmHexViewer : public TformChild {
    Q_OBJECT
public:
    explicit TfrmHexViewer(QWidget *parent = nullptr);
    ~TfrmHexViewer() override;

    static QString ViewerName() { return QStringLiteral("Hex Viewer"); }
    static QString ButtonCaptionFormat() { return QStringLiteral("View %s as hex"); }
    static int KindNumber() { return 0; }

    // Shows blockSize bytes at blockOffset of a file, decoded with xorKey, in
    // a pane of its own (or activates the pane that shows this block already)
    // and brings the window to the front. blockName (the tag when the block
    // has no name) goes into the window's caption, tabCaption (blockName when
    // empty) onto the page's tab. False when the block cannot be shown; the
    // reason goes to the log.
    bool View(const QString &fileName, qint64 blockOffset, qint64 blockSize, uint8_t xorKey,
              const QString &blockName, const QString &tabCaption = QString());
    // The same for a block of the file's tree, its tab captioned as viewer
    // tabs are (tabCaption, when given, says it as the game numbers it).
    bool View(const QString &fileName, const TBlock &block, uint8_t xorKey, const QString &tabCaption = QString());

    // Panes are numbered from 0 in the order they are opened; numbers are not
    // reused.
    int PaneCount() const { return static_cast<int>(panes_.size()); }
    int FindPane(const QString &fileName, qint64 blockOffset, qint64 blockSize) const;
    int ActivePaneNumber() const;
    TfrmeHexViewer *ActiveFrame() const;
    TfrmeHexViewer *Frame(int pane) const;
    void ActivatePane(int pane);
    void ClosePane(int pane);
    void CloseAllPanes();
    // Closes the panes of that file (the name compared exactly).
    void CloseFilePanes(const QString &fileName);

    // "Allow Multiple Open Blocks": when off, viewing a block closes the others.
    void SetMultipleBlocks(bool allow) { multipleBlocks_ = allow; }
    // Where load failures are logged; none: they are dropped.
    void SetLogger(const TLogger *logger) { logger_ = logger; }

    // Delegated commands.
    bool IsActionEnabled(int actionId) const override;
    bool IsActionChecked(int actionId) const override;
    void ExecuteAction(int actionId) override;
    bool BringToFrontAfterAction(int actionId) const override;

    // The search the Find dialog set up last.
    const THexSearchInfo &SearchInfo() const { return searchInfo_; }
    void SetSearchInfo(const THexSearchInfo &info) { searchInfo_ = info; }
    // Runs the search in the active pane and moves the caret to the match.
    // again: continue from the caret (Search Again). False when not found.
    bool Search(bool again);
    // Moves the active pane's caret as the go-to dialog does.
    void GotoOffset(qint64 value, THexGotoRelation relation);

    QStatusBar *StatusBar() const { return statusBar_; }
    QString StatusText(int panel) const;
    QTabWidget *Pages() const { return pages_; }

    // Tells the user something (nothing found); a message box unless
    // replaced (tests do).
    std::function<void(const QString &)> ShowMessage;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TPane {
        QString FileName;
        qint64 BlockOffset = 0;
        qint64 BlockSize = 0;
        QString BlockName;
        TfrmeHexViewer *Frame = nullptr;
    };

    void beginUpdate() { ++updateLock_; }
    void endUpdate();
    void updateCaption();
    void updateStatus();
    void reportError(const QString &message, bool warning = false);
    int paneOfPage(int pageIndex) const;
    void doFind();
    void doGoto();

    std::map<int, TPane> panes_;
    int paneCounter_ = 0;
    int updateLock_ = 0;
    bool multipleBlocks_ = true;
    const TLogger *logger_ = nullptr;
    THexSearchInfo searchInfo_;

    QTabWidget *pages_ = nullptr;
    QStatusBar *statusBar_ = nullptr;
    QLabel *panels_[6] = {};
};

// The entry point other windows use: shows a block of a file in the hex
// viewer window that belongs to owner, creating that window on first use.
// Returns the window (also when the block could not be shown).
TfrmHexViewer *ShowInHexViewer(QWidget *owner, const QString &fileName, qint64 blockOffset, qint64 blockSize,
                               uint8_t xorKey, const QString &blockName);
