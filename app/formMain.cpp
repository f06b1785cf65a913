/*
 * Runs a thin main window that holds the menus, tool bars and status line, and connects the tool
 * windows to the system object behind them. It comes up in stages: the constructor makes the
 * commands and the log, StartSystem creates system_ and then the informer and explorer that refer
 * to it, and FirstActivation deals with the start parameters once. User input passes through
 * eventFilter, which has commands_ refresh the actions, while SetActiveChild decides which child
 * window the delegated commands go to. The destructor takes the windows down before system_.
 */
#include "formMain.h"

#include "datamodDelvorin.h"
#include "uFormatQt.h"
#include "formExplorer.h"
#include "uHexViewerWindow.h"
#include "uDecoderTable.h"
#include "uExportEverything.h"
#include "formInformer.h"
#include "formLog.h"
#include "formSplash.h"
#include "formSpecScriptEditor.h"
#include "uBookmarker.h"
#include "uDisplayText.h"
#include "uHandlerTable.h"
#include "uDVSys.h"
#include "uInformer.h"
#include "uInstanceMan.h"
#include "uLogger.h"
#include "uPreferences.h"
#include "uQMRegistry.h"
#include "uScreenPlacement.h"
#include "uVersion.h"
#include "uViewerMan.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCollator>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace {
constexpr int MainHeight = 120;
constexpr int MainMinWidth = 400;
constexpr int InformerWidth = 280;
constexpr int LogHeight = 150;
// Each further window opens this much lower and to the right.
constexpr int CascadeStep = 24;
// Offsets run from 0 to 7 * 24 = 168 pixels; with eight other windows open the next one starts
// again at 0, so the cascade cannot wander off the screen.
constexpr int CascadeSteps = 8;
// A window beside the explorer is at least this wide, else it goes over it.
constexpr int MinWidthBeside = 480;
}  // namespace

TfrmMain::TfrmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(FormatText("Delvorin v%s - Tidewater", {Arg(GetVersionText(true))}));
    // Registered before the log window is made, so that this first child already has a host to
    // report to.
    SetChildHost(this);
    exporter_ = new TExportEverything(*this);
    commands_ = new TdmDelvorin(*this);
    // The menus and tool bars take their actions from commands_, so it must exist by now.
    // createToolBars reuses actions that are in the menus, which keeps their enabled states the
    // same in both places.
    createMenus();
    createToolBars();

    status_ = new QLabel(QStringLiteral("Waiting for you"));
    status_->setObjectName(QStringLiteral("lbStatus"));
    status_->setMinimumWidth(240);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("pbProgress"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    statusBar()->addWidget(status_);
    statusBar()->addWidget(progress_, 1);
    statusBar()->setSizeGripEnabled(false);

    setMinimumWidth(MainMinWidth);
    setFixedHeight(MainHeight);

    log_ = new TfrmLog(this);
    log_->resize(log_->width(), LogHeight);
    connect(&commands_->RecentFiles(), &TMRUList::Changed, this, &TfrmMain::rebuildRecentFiles);
    // A filter on the application object sees the events of every object in the GUI thread, not
    // just this window's; the destructor has to take it off again.
    qApp->installEventFilter(this);
}

TfrmMain::~TfrmMain()
{
    // Removed first, so that events caused by taking down the windows below no longer reach
    // commands_ through the filter.
    qApp->removeEventFilter(this);
    // The informer window shows a block of the explorer and works on the
    // system object's informer.
    delete informer_;
    // Set to null because other methods, such as informerFrameWidth, test the pointer to learn
    // whether the window exists.
    informer_ = nullptr;
    // The explorer's pages hold blocks of the system object's analyser.
    delete explorer_;
    explorer_ = nullptr;
    system_.reset();
    // Another host may have been registered since; it is left in place.
    if (ChildHost() == this)
        SetChildHost(nullptr);
}

TframeExplorer *TfrmMain::ExplorerFrame() const { return explorer_ ? explorer_->Explorer() : nullptr; }

QWidget *TfrmMain::InformerWindow() const { return informer_; }

void TfrmMain::createMenus()
{
    TdmDelvorin &c = *commands_;
    auto delegated = [&c](int id) { return c.Delegated(id); };

    menuFile_ = menuBar()->addMenu(QStringLiteral("&File"));
    menuFile_->addActions({c.actnFileOpen, c.actnFileClose, c.actnFileCloseAll});
    menuFile_->addSeparator();
    menuFile_->addAction(c.actnFileExit);
    // This separator must remain the last fixed item of the menu: rebuildRecentFiles appends its
    // entries at the end, and they are meant to follow it. It stays hidden while the list is
    // empty.
    recentSeparator_ = menuFile_->addSeparator();
    recentSeparator_->setVisible(false);

    menuEdit_ = menuBar()->addMenu(QStringLiteral("&Edit"));
    menuEdit_->addActions({delegated(ActionID::EditUndo), delegated(ActionID::EditRedo)});
    menuEdit_->addSeparator();
    for (int id : {ActionID::EditCut, ActionID::EditCopy, ActionID::EditPaste, ActionID::EditDelete,
                   ActionID::EditSelectAll})
        menuEdit_->addAction(delegated(id));

    menuSearch_ = menuBar()->addMenu(QStringLiteral("&Search"));
    for (int id : {ActionID::SearchFind, ActionID::SearchReplace, ActionID::SearchAgain})
        menuSearch_->addAction(delegated(id));
    menuSearch_->addSeparator();
    menuSearch_->addAction(delegated(ActionID::SearchGoTo));

    menuView_ = menuBar()->addMenu(QStringLiteral("&View"));
    menuView_->addActions({c.actnViewExplorer, c.actnViewInformer, c.actnViewLog});
    menuViewers_ = menuView_->addMenu(QStringLiteral("&Viewers"));
    menuViewers_->setObjectName(QStringLiteral("itemViewers"));
    menuView_->addSeparator();
    menuView_->addActions({delegated(ActionID::ViewZoomIn), delegated(ActionID::ViewZoomOut),
                           delegated(ActionID::ViewZoomActual), delegated(ActionID::ViewZoomFit)});
    menuView_->addSeparator();
    // Each of these is a delegated command with a submenu of delegated commands.
    auto addSubmenu = [&](int parentId, std::initializer_list<int> ids, int separatorBefore = -1) {
        TDelegatingAction *parent = delegated(parentId);
        auto *submenu = new QMenu(parent->text(), this);
        for (int id : ids) {
            // An id given as separatorBefore gets a line above it; the charset list uses this to
            // set the mask apart from the character sets. The other lists leave it at the default.
            if (id == separatorBefore)
                submenu->addSeparator();
            submenu->addAction(delegated(id));
        }
        // QAction::setMenu does not take ownership, which is why the submenu was given this window
        // as its parent.
        parent->setMenu(submenu);
        menuView_->addAction(parent);
    };
    addSubmenu(ActionID::ViewDivisions, {ActionID::ViewDivisionsByte, ActionID::ViewDivisionsWord,
                                         ActionID::ViewDivisionsDWord, ActionID::ViewDivisionsQWord,
                                         ActionID::ViewDivisionsNone});
    addSubmenu(ActionID::ViewOffsetDisplay, {ActionID::ViewOffsetDisplayHex, ActionID::ViewOffsetDisplayDecimal,
                                             ActionID::ViewOffsetDisplayNone});
    addSubmenu(ActionID::ViewCharset, {ActionID::ViewCharsetASCII7, ActionID::ViewCharsetASCII8,
                                       ActionID::ViewCharsetANSI, ActionID::ViewCharsetMask},
               ActionID::ViewCharsetMask);
    addSubmenu(ActionID::ViewConversions, {ActionID::ViewConversionsSigned, ActionID::ViewConversionsEndian});

    menuTools_ = menuBar()->addMenu(QStringLiteral("&Tools"));
    menuTools_->addActions({delegated(ActionID::ToolsHexViewer), delegated(ActionID::ToolsFileDump),
                            c.actnToolsSpecScriptEditor, c.actnToolsExportEverything});
    menuTools_->addSeparator();
    menuTools_->addActions({c.actnToolsOptions, c.actnToolsCrashDelvorin});

    menuBookmarks_ = menuBar()->addMenu(QStringLiteral("&Bookmarks"));
    menuBookmarks_->setObjectName(QStringLiteral("itemBookmarks"));

    menuWindow_ = menuBar()->addMenu(QStringLiteral("&Window"));
    menuWindow_->setObjectName(QStringLiteral("itemWindow"));
    // A hidden entry that keeps index 0 occupied; RebuildWindowMenu replaces what comes after it.
    menuWindow_->addAction(QStringLiteral("Windows"))->setVisible(false);
    connect(menuWindow_, &QMenu::aboutToShow, this, &TfrmMain::RebuildWindowMenu);

    menuHelp_ = menuBar()->addMenu(QStringLiteral("&Help"));
    menuHelp_->addActions({c.actnHelpDocumentation, c.actnHelpTip});
    menuHelp_->addSeparator();
    menuHelp_->addAction(c.actnHelpAbout);

    // The Bookmarks and Window menus are left out because they have opening handlers of their own.
    for (QMenu *menu : {menuFile_, menuEdit_, menuSearch_, menuView_, menuTools_, menuHelp_})
        connect(menu, &QMenu::aboutToShow, commands_, &TdmDelvorin::UpdateActions);
}

void TfrmMain::createToolBars()
{
    TdmDelvorin &c = *commands_;
    auto addBar = [this](const QString &title, std::initializer_list<QAction *> actions) {
        QToolBar *bar = addToolBar(title);
        bar->setObjectName(QStringLiteral("tb") + title);
        bar->setMovable(true);
        bar->setIconSize(QSize(24, 24));
        bar->addActions(actions);
    };
    addBar(QStringLiteral("File"), {c.actnFileOpen, c.actnFileClose, c.actnFileExit});
    addBar(QStringLiteral("Tools"),
           {c.Delegated(ActionID::ToolsHexViewer), c.Delegated(ActionID::ToolsFileDump), c.actnToolsOptions});
    addBar(QStringLiteral("Help"), {c.actnHelpDocumentation, c.actnHelpTip, c.actnHelpAbout});
}

void TfrmMain::rebuildRecentFiles()
{
    // A click on one of these entries calls OpenFile, which may change the list and so lead back
    // here while the clicked action is still sending its signal. deleteLater keeps the action
    // alive until that has finished.
    for (QAction *action : std::as_const(recentActions_)) {
        menuFile_->removeAction(action);
        action->deleteLater();
    }
    recentActions_.clear();
    const QStringList &items = commands_->RecentFiles().Items();
    recentSeparator_->setVisible(!items.isEmpty());
    for (int i = 0; i < items.size(); ++i) {
        const QString name = items[i];
        // The first entry reads "&1 name", so the key 1 picks it. The name is filled in last, so
        // that a percent sign in it is not taken for a marker.
        auto *action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name), menuFile_);
        action->setObjectName(QStringLiteral("itemRecent%1").arg(i));
        action->setData(name);
        // The name is captured by value, so the entry does not depend on the list, which may have
        // changed by the time it is clicked.
        connect(action, &QAction::triggered, commands_, [this, name] { commands_->OpenFile(name); });
        menuFile_->addAction(action);
        recentActions_.append(action);
    }
}

void TfrmMain::RebuildWindowMenu()
{
    const QList<QAction *> actions = menuWindow_->actions();
    for (qsizetype i = 1; i < actions.size(); ++i) {
        menuWindow_->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    QList<QWidget *> windows;
    // Popups and helper widgets are top-level widgets too; asking for a visible window with a
    // title keeps untitled ones out of the menu.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !w->windowTitle().isEmpty() && w->objectName() != u"frmSplash")
            windows.append(w);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(windows.begin(), windows.end(), [&collator](QWidget *a, QWidget *b) {
        return collator.compare(a->windowTitle(), b->windowTitle()) < 0;
    });
    for (QWidget *w : windows) {
        QAction *entry = menuWindow_->addAction(w->windowTitle());
        // A window can be destroyed between the building of the menu and the click. The guarded
        // pointer is null then, and the entry does nothing.
        QPointer<QWidget> target(w);
        connect(entry, &QAction::triggered, this, [target] {
            if (target) {
                target->show();
                target->raise();
                target->activateWindow();
            }
        });
    }
}

void TfrmMain::StartSystem(std::unique_ptr<TQMRegistry> registry)
{
    // Assigned before Start is called, because callbacks in the wiring, such as the one for the
    // opening bookmarks menu, go through system_.
    system_ = std::make_unique<TDVSys>(*this);
    TDVSysWiring wiring;
    wiring.LogOutput = [this](TLogLevel level, const std::string &message) { log_->Output(level, message); };
    wiring.OnCloseFile = [this](TSCUMMFileHandler &files, const std::string &name) {
        commands_->FileClosing(files, name);
    };
    wiring.RecentFiles = &commands_->RecentFiles();
    wiring.MainWindow = this;
    wiring.Registry = std::move(registry);
    wiring.AnnotationFolder = annotationFolder_;
    wiring.BookmarksMenu = menuBookmarks_;
    wiring.ShowMessage = [this](const QString &text) { ShowMessage(text); };
    wiring.OnBookmarkJump = [this](const QString &file) { commands_->JumpToBookmark(file); };
    wiring.OnBookmarkAdd = [this](const QString &file) { commands_->WriteBookmark(file); };
    wiring.OnBookmarksMenuOpening = [this] {
        if (TBookMarker *bookmarker = system_->Bookmarker())
            bookmarker->AddAction()->setEnabled(commands_->CanAddBookmark());
    };
    // The wiring is moved, and the registry with it; neither may be used after this line.
    system_->Start(std::move(wiring));

    TInformer &informer = system_->Informer();
    informer_ = new TfrmInformer(informer, this);
    informer_->SetDecoders(&system_->Decoders().Manager());
    informer_->SetAnnotations(&system_->Annotations());
    informer_->SetShowBlock([this](int handler, int decoder, TBlock &block, const QString &fileName) {
        system_->Viewers().ShowBlock(handler, decoder, block, fileName);
    });
    InstallSpecScriptEditor(informer.Scripts(), this);
    // Both script editor callbacks hold a reference to the informer inside system_, so they must
    // not be called once system_ is gone. closeEvent tests system_ before it uses the closing one.
    commands_->OpenSpecScriptEditor = [&informer] { informer.OpenScriptEditor(); };
    commands_->CloseSpecScriptEditor = [&informer] { CloseSpecScriptEditor(informer.Scripts()); };

    explorer_ = new TformExplorer(system_->Analyzer(), system_->Files(), *this, system_->Log(), this);
    explorer_->Explorer()->SetFullPathInCaption(system_->Prefs().ExplorerFullPath);
    explorer_->Explorer()->SetAnnotations(&system_->Annotations());
    connect(explorer_->Explorer(), &TframeExplorer::BlockFocused, commands_, &TdmDelvorin::ScheduleUpdate);
    connect(explorer_->Explorer(), &TframeExplorer::WindowUpdated, commands_, &TdmDelvorin::ScheduleUpdate);
    informer_->FollowExplorer(explorer_->Explorer());
    // Needs the informer and the explorer to exist, since it skips whichever is missing, and comes
    // before show() so that the informer opens in its place.
    PlaceStartupLayout();
    informer_->show();
    createViewerCommands();
    connectHexViewer();
    connectBlockCommands();
    commands_->UpdateActions();
}

void TfrmMain::PlaceStartupLayout()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    const QMargins frame = WindowFrameMargins(this);
    move(work.topLeft());
    // resize() sets the size without the frame, so the side borders are taken off to make the
    // framed window exactly as wide as the work area.
    resize(work.width() - frame.left() - frame.right(), MainHeight);
    // The strip's frame, title bar included, ends here.
    const int below = work.top() + frame.top() + MainHeight + frame.bottom();
    // The informer's place at the left edge stays free for it.
    const int right = work.left() + informerFrameWidth();
    if (informer_)
        informer_->PlaceFrameAt(QPoint(work.left(), below));
    if (explorer_) {
        explorer_->PlaceFrameAt(QPoint(right, below));
        // On a narrow screen it is made narrower rather than moved over the
        // informer.
        const QMargins margins = WindowFrameMargins(explorer_);
        // QRect::right() is the last pixel inside, hence the + 1. With a work area 1920 wide from
        // 0, an informer frame of 280 and borders of 4, the explorer may be 1920 - 280 - 8 = 1632
        // wide.
        const int room = work.right() + 1 - right - margins.left() - margins.right();
        if (explorer_->width() > room)
            explorer_->resize(std::max(room, explorer_->minimumWidth()), explorer_->height());
    }
    const int explorerBottom =
        explorer_ ? below + explorer_->height() + WindowFrameMargins(explorer_).top() +
                        WindowFrameMargins(explorer_).bottom()
                  : below;
    const int logHeight = log_->height() + WindowFrameMargins(log_).top() + WindowFrameMargins(log_).bottom();
    // The log goes under the explorer but is pulled up when it would leave the screen. With the
    // explorer ending at 950, a log 180 high and a work area ending at 1040, it is placed at 860
    // and covers part of the explorer.
    log_->PlaceFrameAt(QPoint(right, std::min(explorerBottom, work.bottom() + 1 - logHeight)));
}

int TfrmMain::informerFrameWidth() const
{
    // Until the informer exists, the constant stands for the width it is expected to take.
    if (!informer_)
        return InformerWidth;
    const QMargins frame = WindowFrameMargins(informer_);
    return informer_->width() + frame.left() + frame.right();
}

std::optional<IChildHost::TNewPlace> TfrmMain::NewWindowPlace(const QWidget *window) const
{
    const QRect work = AvailableAreaOf(this);
    const QRect strip = frameGeometry();
    // Below the strip when it runs across the top, as it does at start.
    const int top = strip.top() < work.center().y() ? strip.bottom() + 1 : work.top();
    // Counts the visible windows that take part in the cascade. The informer, explorer and log
    // have places of their own, and the window asking is already visible when its showEvent calls
    // this, so it must not count itself.
    int others = 0;
    for (const TformChild *child : TformChild::AllChildren())
        if (child != window && child->isVisible() && child != informer_ && child != explorer_ && child != log_)
            ++others;
    const int step = CascadeStep * (others % CascadeSteps);
    int left = work.left() + informerFrameWidth();
    if (explorer_ && explorer_->isVisible()) {
        const int beside = explorer_->frameGeometry().right() + 1;
        // With a work area ending at 1920 and a step of 48, an explorer ending at 1200 leaves 672
        // pixels, enough to open beside it. One ending at 1440 leaves 432, less than 480, so the
        // window opens over the explorer, next to the informer.
        if (work.right() + 1 - beside - step >= MinWidthBeside)
            left = beside;
    }
    return TNewPlace{QPoint(left + step, top + step), work.right() + 1 - left - step};
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    KeepWindowOnScreen(this);
    // The layout is applied on the first show alone; hiding and showing the window later must not
    // undo how the user has arranged things.
    if (shownBefore_)
        return;
    shownBefore_ = true;
    // Where the window's frame is known once it is shown, the tool windows
    // go below it now; where the window manager frames it later, again then.
    if (!system_)
        return;
    PlaceStartupLayout();
    WhenFramed(this, [this] { PlaceStartupLayout(); });
}

void TfrmMain::FirstActivation()
{
    // Several activations can queue this call before the first one runs, so the flag is tested
    // here as well as in event(). It is set before the work starts, because opening files or
    // showing the tip can activate windows again.
    if (firstActivationDone_ || !system_)
        return;
    firstActivationDone_ = true;
    if (instances_)
        instances_->SetCommandLineHandler([this](const QString &commandLine) {
            commands_->HandOverCommandLine(commandLine);
        });
    commands_->OpenParameters(ownParameters_);
    if (startupTipAllowed_ && system_->Prefs().ShowTip)
        commands_->HelpTip();
    SetActiveChild(nullptr);
}

bool TfrmMain::event(QEvent *event)
{
    // Waits until the system has started and the splash window is gone. The zero timer lets the
    // activation event finish before files are opened.
    if (event->type() == QEvent::WindowActivate && !firstActivationDone_ && system_ && system_->Started() &&
        !TfrmSplash::Current())
        QTimer::singleShot(0, this, &TfrmMain::FirstActivation);
    return QMainWindow::event(event);
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Commands follow what the user just did, as soon as the event is handled.
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
        commands_->ScheduleUpdate();
        // Qt sends ShortcutOverride before it looks for a matching shortcut, and a disabled action
        // does not react to its key. The states must therefore be right at once; the scheduled
        // update would come too late for this key press.
        if (event->type() == QEvent::ShortcutOverride)
            commands_->UpdateActions();
        break;
    default:
        break;
    }
    // The base class does not filter the event, so it still reaches its receiver.
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (system_) {
        // Files are closed while system_ is alive, since closing them reports back through its
        // wiring. The preferences are saved last, so that changes made during the earlier steps
        // are included.
        commands_->FileCloseAll();
        if (commands_->CloseSpecScriptEditor)
            commands_->CloseSpecScriptEditor();
        system_->Prefs().Save();
    }
    event->accept();
}

void TfrmMain::createViewerCommands()
{
    TViewerMan &viewers = system_->Viewers();
    for (int handler : viewers.ViewerHandlers()) {
        auto *action = new QAction(viewers.GetViewerName(handler), commands_);
        action->setObjectName(QStringLiteral("actnViewViewer%1").arg(handler));
        action->setData(handler);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, handler] {
            system_->Viewers().ToggleViewerWindow(handler);
            // A click flips the check mark of a checkable action by itself. Refreshing sets it
            // back to whether the window is really visible.
            updateViewerCommands();
        });
        menuViewers_->addAction(action);
        viewerActions_.append(action);
    }
    connect(menuViewers_, &QMenu::aboutToShow, this, &TfrmMain::updateViewerCommands);
    connect(menuView_, &QMenu::aboutToShow, this, &TfrmMain::updateViewerCommands);
    updateViewerCommands();
}

void TfrmMain::updateViewerCommands()
{
    if (!system_)
        return;
    TViewerMan &viewers = system_->Viewers();
    for (QAction *action : std::as_const(viewerActions_)) {
        const int handler = action->data().toInt();
        action->setText(viewers.GetViewerName(handler));
        IViewerWindow *window = viewers.GetViewerWindow(handler);
        // A viewer without a window, or whose window has no panes, has nothing to show, so its
        // entry is disabled.
        action->setEnabled(window && window->PaneCount() > 0);
        action->setChecked(window && window->Window() && window->Window()->isVisible());
    }
}

void TfrmMain::connectHexViewer()
{
    // The hex viewer is the viewer of kind 0; "&Hex Viewer..." of the
    // explorer stays disabled while none is registered.
    constexpr int HexViewerKind = 0;
    TViewerMan &viewers = system_->Viewers();
    int handler = -1;
    // The first handler that is not a saver wins; handler stays -1 when there is none, and the
    // hook is then not set.
    for (int h : viewers.HandlersOfKind(HexViewerKind))
        if (handler < 0 && !viewers.IsSaver(h))
            handler = h;
    if (handler < 0)
        return;
    explorer_->Explorer()->SetHexViewerHook([this, handler](const QString &fileName, TBlock *block) {
        if (block)
            system_->Viewers().ShowBlockWith(handler, nullptr, *block, fileName);
    });
}

void TfrmMain::connectBlockCommands()
{
    TframeExplorer *explorer = explorer_->Explorer();
    // The context menu offers what the informer's buttons do.
    explorer->SetBlockCommands([this](const QString &fileName, TBlock &block) {
        std::vector<TframeExplorer::TBlockCommand> commands;
        for (const TInformerButton &button :
             InformerButtons(system_->Decoders().Manager(), fileName.toStdString(), block)) {
            const bool saver = HandlerTable()[size_t(button.HandlerNumber)].IsSaver;
            // The button is copied because the loop variable ends with each round, but the block
            // is held by reference: a command may be run only while that block exists.
            commands.push_back({DisplayText(button.Caption), saver, [this, button, fileName, &block] {
                                    system_->Viewers().ShowBlock(button.HandlerNumber, button.DecoderNumber, block,
                                                                 fileName);
                                }});
        }
        return commands;
    });
    explorer->SetAddBookmarkHook([this] {
        if (TBookMarker *bookmarker = system_->Bookmarker())
            bookmarker->Add();
    });
    explorer->SetEditNoteHook([this] { informer_->EditNote(); });
}

void TfrmMain::PreferencesChanged()
{
    // Does nothing until StartSystem has made both objects; StartSystem applies the same setting
    // itself when it creates the explorer.
    if (explorer_ && system_)
        explorer_->Explorer()->SetFullPathInCaption(system_->Prefs().ExplorerFullPath);
}

void TfrmMain::ShowStatus(const std::string &text)
{
    // Override cursors form a stack. busy_ makes repeated calls push just one, which matches the
    // single restore in Idle.
    if (!busy_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        busy_ = true;
    }
    status_->setText(QString::fromStdString(text));
    // Painted now: the work that follows keeps the event loop waiting.
    status_->repaint();
}

void TfrmMain::Idle()
{
    if (busy_) {
        QApplication::restoreOverrideCursor();
        busy_ = false;
    }
    // SetProgressMax may have changed the upper limit, so the range is put back along with the
    // value.
    progress_->setRange(0, 100);
    progress_->setValue(0);
    status_->setText(QStringLiteral("Doing nothing in particular"));
}

void TfrmMain::SetProgress(int position) { progress_->setValue(position); }

void TfrmMain::SetProgressMax(int maximum) { progress_->setMaximum(maximum); }

QString TfrmMain::StatusText() const { return status_->text(); }

// Unlike ShowStatus, this leaves busy_ and the cursor alone, so no call of Idle is needed
// afterwards.
void TfrmMain::ShowMessage(const QString &text) { status_->setText(text); }

void TfrmMain::SetActiveChild(TformChild *child)
{
    activeChild_ = child;
    // The new target is set before the update is scheduled, so that the actions are refreshed for
    // this child. Null means that no child receives the delegated commands.
    commands_->DelegatingActions()->SetActiveDelegate(child);
    commands_->ScheduleUpdate();
}
