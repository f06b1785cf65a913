#pragma once
// The main window: a thin bar across the top of the screen with the menus,
// three tool bars, the status line and the progress bar. The explorer, the
// log and the other tool windows are separate child windows around it.
#include "formChild.h"
#include "uStatus.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>

class QLabel;
class QMenu;
class QProgressBar;
class QToolBar;
class TdmDelvorin;
class TExportEverything;
class TDVSys;
class TfrmInformer;
class TfrmLog;
class TformExplorer;
class TframeExplorer;
class TInstanceMan;
class TQMRegistry;

class TfrmMain : public QMainWindow, public TStatus, public IChildHost {
    Q_OBJECT
public:
    TfrmMain();
    ~TfrmMain() override;

    // Creates the system object and starts it, then the explorer window,
    // and lays the windows out. The settings come from the registry given,
    // or the user's own.
    void StartSystem(std::unique_ptr<TQMRegistry> registry = nullptr);
    // Where the user's notes are kept (the data folder's "Annot" unless
    // given before StartSystem).
    void SetAnnotationFolder(const QString &folder) { annotationFolder_ = folder; }
    TDVSys *System() const { return system_.get(); }

    // What happens once the program is up: the hand-over of further copies
    // is accepted, the own parameters are opened, the tip of the day shown
    // when the setting asks for it. Runs once; later calls do nothing.
    void FirstActivation();
    void SetInstanceMan(TInstanceMan *instances) { instances_ = instances; }
    void SetOwnParameters(const QStringList &parameters) { ownParameters_ = parameters; }
    // Whether the tip of the day may open by itself (off in tests).
    void SetStartupTipAllowed(bool allowed) { startupTipAllowed_ = allowed; }

    TdmDelvorin &Commands() const { return *commands_; }
    // Tools > Export Everything...
    TExportEverything &Exporter() const { return *exporter_; }
    TfrmLog *LogWindow() const { return log_; }
    TformExplorer *ExplorerWindow() const { return explorer_; }
    TframeExplorer *ExplorerFrame() const;
    QWidget *InformerWindow() const;

    QMenu *FileMenu() const { return menuFile_; }
    QMenu *ViewersMenu() const { return menuViewers_; }
    QMenu *BookmarksMenu() const { return menuBookmarks_; }
    QMenu *WindowMenu() const { return menuWindow_; }
    // The "&Viewers" entries, one per registered viewer; brought up to date
    // with the other commands.
    const QList<QAction *> &ViewerCommands() const { return viewerActions_; }
    void UpdateViewerCommands() { updateViewerCommands(); }
    // Rebuilds the Window menu (what opening it does).
    void RebuildWindowMenu();

    // After the options dialog: windows that show a setting follow it.
    void PreferencesChanged();

    // TStatus: the status line, the progress bar and the busy cursor.
    void ShowStatus(const std::string &text) override;
    void Idle() override;
    void SetProgress(int position) override;
    void SetProgressMax(int maximum) override;
    QString StatusText() const;
    // A message in the status line that leaves the cursor as it is.
    void ShowMessage(const QString &text);
    QProgressBar *ProgressBar() const { return progress_; }

    // IChildHost.
    void SetActiveChild(TformChild *child) override;
    TformChild *ActiveChild() const override { return activeChild_; }
    QWidget *HostWindow() const override { return const_cast<TfrmMain *>(this); }
    // Below the strip, beside the explorer (narrower, where the screen is
    // not wide enough, down to a usable width), each further window a
    // little lower and to the right.
    std::optional<TNewPlace> NewWindowPlace(const QWidget *window) const override;

    // Places the main window across the top of the screen and the informer,
    // explorer and log below it, as at start-up.
    void PlaceStartupLayout();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenus();
    void createToolBars();
    void createViewerCommands();
    void updateViewerCommands();
    void connectHexViewer();
    void connectBlockCommands();
    void rebuildRecentFiles();
    // The informer's width with its frame.
    int informerFrameWidth() const;

    std::unique_ptr<TDVSys> system_;
    TExportEverything *exporter_;  // before the commands, which ask it whether it runs
    TdmDelvorin *commands_;
    TfrmLog *log_;
    TformExplorer *explorer_ = nullptr;
    TfrmInformer *informer_ = nullptr;
    TformChild *activeChild_ = nullptr;
    TInstanceMan *instances_ = nullptr;
    QStringList ownParameters_;
    QString annotationFolder_;
    bool firstActivationDone_ = false;
    bool startupTipAllowed_ = true;
    bool busy_ = false;
    // The layout is made again once the window manager's frame (and so the
    // strip's real height) is known, the first time the window shows.
    bool shownBefore_ = false;

    QLabel *status_;
    QProgressBar *progress_;
    QMenu *menuFile_, *menuEdit_, *menuSearch_, *menuView_, *menuViewers_, *menuTools_, *menuBookmarks_,
        *menuWindow_, *menuHelp_;
    QList<QAction *> recentActions_;
    QAction *recentSeparator_ = nullptr;
    QList<QAction *> viewerActions_;  // data: the viewer's handler number
};
