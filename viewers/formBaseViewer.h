#pragma once
// The base of the viewer windows: a tool window holding one tab page (pane)
// per shown block and decoder, each page with a frame of the window's frame
// class. One window per viewer class, made on first use by the viewer
// registry; it hides when its last pane closes.
#include "formChild.h"
#include "uViewerWindow.h"

#include <QString>

#include <map>
#include <vector>

class QHBoxLayout;
class QMenu;
class QTabWidget;
class QVBoxLayout;
class TfrmeBaseViewer;

// One pane: its page, the frame on it and what the frame shows. The block
// belongs to the explorer's tree; its file's panes close before the file does.
struct TViewerPaneInfo {
    QWidget *Page = nullptr;
    TfrmeBaseViewer *Frame = nullptr;
    QString FileName;
    TBlock *Block = nullptr;
    TDecoder *Decoder = nullptr;
};

class TfrmBaseViewer : public TformChild, public IViewerWindow {
    Q_OBJECT
public:
    TfrmBaseViewer(const TViewerEnvironment &environment, const QString &viewerName, QWidget *parent = nullptr);
    ~TfrmBaseViewer() override;

    QWidget *Window() override { return this; }
    // Activates the pane of this block and decoder, or makes one (after
    // closing the others unless multiple open blocks are allowed); a frame
    // that cannot load leaves no pane behind.
    void View(const QString &fileName, TBlock &block, TDecoder *decoder) override;
    int PaneCount() const override { return static_cast<int>(panes_.size()); }
    void CloseFilePanes(const QString &fileName) override;
    void CloseAllPanes() override;

    // Unknown pane numbers are ignored.
    void ClosePane(int pane);
    // Shows the pane's page, shows the window and brings it to the front.
    void ActivatePane(int pane);
    TViewerPaneInfo *GetActivePane() const;
    // The active pane's number, -1 without one.
    int ActivePaneNumber() const;
    // The pane showing this very block through this very decoder, or -1.
    int FindPane(const TBlock *block, const TDecoder *decoder) const;
    const TViewerPaneInfo *Pane(int pane) const;
    // The numbers of the open panes, ascending.
    std::vector<int> PaneNumbers() const;

    // Updates bracketed by these bring the caption up to date once, at the end.
    void BeginUpdate() { ++updateLock_; }
    void EndUpdate();
    // The caption "viewer - block in file at offset", and whatever the
    // window shows beside the pages for the active pane. Hides a window
    // without pages.
    virtual void UpdateCaption();

    // The zoom commands, on the active pane's picture (when its frame shows
    // pictures); windows with commands of their own add theirs.
    bool IsActionEnabled(int actionId) const override;
    void ExecuteAction(int actionId) override;

    const QString &GetViewerName() const { return viewerName_; }
    QTabWidget *Pages() const { return pages_; }
    // The pages' pop-up menu ("Close").
    QMenu *PagesMenu() const { return pagesMenu_; }

protected:
    // A new frame of the window's frame class on the given page.
    virtual TfrmeBaseViewer *CreateFrame(QWidget *page) = 0;
    const TViewerEnvironment &Environment() const { return environment_; }
    // The pages sit in PagesRow (room beside them), which sits in
    // MainLayout (room below).
    QVBoxLayout *MainLayout() const { return mainLayout_; }
    QHBoxLayout *PagesRow() const { return pagesRow_; }

private:
    int paneOfPage(const QWidget *page) const;
    // Tabs name their block (and the decoder, where the window holds the
    // block in more than one); their tooltips give file, offset and size.
    void captionTabs();
    int addPane(const QString &fileName, TBlock &block, TDecoder *decoder);

    TViewerEnvironment environment_;
    QString viewerName_;
    std::map<int, TViewerPaneInfo> panes_;
    int paneCounter_ = 0;
    int updateLock_ = 0;

    QVBoxLayout *mainLayout_ = nullptr;
    QHBoxLayout *pagesRow_ = nullptr;
    QTabWidget *pages_ = nullptr;
    QMenu *pagesMenu_ = nullptr;
};
