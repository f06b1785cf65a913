/*
 * Keeps one tab page per open file and reports what is focused. Pages are found by exact path
 * through panes_, while the tab widget says which one is active; the two are changed together. A
 * tab switch or the outermost EndUpdate runs updateWindow, which makes the visible file current in
 * the analyser and then emits the signals, while a focus change inside the active page goes out
 * through pageSelected. Commands, searches and menus look up the focused block when they run, and
 * reach viewers and dialogs through hooks that may be unset.
 */
#include "frameExplorer.h"

#include "compExplorerFindBar.h"
#include "frameExplorerPage.h"
#include "uAnalyzer.h"
#include "uErrors.h"
#include "uFileHandler.h"
#include "uFileNameRules.h"
#include "uFormat.h"
#include "uPathTails.h"
#include "uStatus.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// "Name (*.a)|*.a|Other (*.*)|*.*" as the dialogs want it: "Name (*.a);;Other (*.*)".
QString dialogFilter(const std::string &pairs)
{
    // Names and patterns alternate, so only the even parts are kept; Qt reads the pattern from the
    // brackets in the name. A last part without a partner is dropped.
    const QStringList parts = QString::fromStdString(pairs).split(QLatin1Char('|'));
    QStringList names;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        names << parts[i];
    return names.join(QStringLiteral(";;"));
}

}  // namespace

TframeExplorer::TframeExplorer(TAnalyzer &analyzer, TSCUMMFileHandler &files, TStatus &status, const TLogger &log,
                               QWidget *parent)
    : QWidget(parent), analyzer_(analyzer), files_(files), status_(status), log_(log), pages_(new QTabWidget(this)),
      findBar_(new TExplorerFindBar(this)), searchBudget_(TBlockSearch::kDefaultBudget)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pages_);
    layout->addWidget(findBar_);
    pages_->setObjectName(QStringLiteral("PageControl"));
    pages_->setDocumentMode(true);
    connect(pages_, &QTabWidget::currentChanged, this, [this](int) { updateWindow(); });

    findBar_->hide();
    connect(findBar_, &TExplorerFindBar::FindRequested, this,
            [this](const QString &text, bool backward) { Find(text, backward); });
    connect(findBar_, &TExplorerFindBar::Closed, this, [this] {
        if (QTreeView *tree = CurrentTree())
            tree->setFocus();
    });
    // Search Again (F3) is the main menu's; its way back belongs here.
    auto *findPrevious = new QAction(QStringLiteral("Find Previous"), this);
    findPrevious->setObjectName(QStringLiteral("actnFindPrevious"));
    findPrevious->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    findPrevious->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(findPrevious, &QAction::triggered, this, [this] { FindAgain(true); });
    addAction(findPrevious);
}

TframeExplorer::~TframeExplorer()
{
    ++updateLock_;  // no reports while the pages go
    // The pages are deleted here because Qt would delete the child widgets only after the members
    // of this class are gone.
    for (auto &[name, page] : panes_) {
        page->Unload();
        delete page;
    }
    panes_.clear();
}

TframeExplorerPage *TframeExplorer::pageOf(const QString &fileName) const
{
    auto found = panes_.find(fileName.toStdString());
    return found == panes_.end() ? nullptr : found->second;
}

TframeExplorerPage *TframeExplorer::CurrentPage() const
{
    return qobject_cast<TframeExplorerPage *>(pages_->currentWidget());
}

QTreeView *TframeExplorer::CurrentTree() const
{
    TframeExplorerPage *page = CurrentPage();
    return page ? page->Tree() : nullptr;
}

// The page is loaded before it gets a tab, a place in panes_ or a signal connection. A failed load
// therefore only has to delete the page and close the update bracket before the error goes on to
// the caller.
void TframeExplorer::AddFile(const QString &fileName)
{
    if (HasFile(fileName)) {
        ShowFile(fileName);
        return;
    }
    BeginUpdate();
    auto *page = new TframeExplorerPage(analyzer_, files_, status_, log_);
    page->setObjectName(QString::fromStdString(Format("Explorer%d", {nextId_++})));
    page->SetAnnotationStore(notes_);
    try {
        page->LoadFile(fileName.toStdString());
    } catch (...) {
        delete page;
        EndUpdate();
        throw;
    }
    connect(page, &TframeExplorerPage::BlockSelected, this, &TframeExplorer::pageSelected);
    connect(page, &TframeExplorerPage::BlockMenuRequested, this, [this](TframeExplorerPage *from, const QPoint &where) {
        if (from == CurrentPage())
            if (QMenu *menu = BlockMenu())
                menu->popup(where);
    });
    connect(page, &TframeExplorerPage::BlockOpenRequested, this, [this](TframeExplorerPage *from) {
        if (from == CurrentPage())
            OpenFocusedBlock();
    });
    panes_[fileName.toStdString()] = page;
    const int tab = pages_->addTab(page, QString());
    pages_->setTabToolTip(tab, fileName);
    captionTabs();
    pages_->setCurrentIndex(tab);
    EndUpdate();
}

void TframeExplorer::RemoveFile(const QString &fileName)
{
    TframeExplorerPage *page = pageOf(fileName);
    if (!page)
        return;
    BeginUpdate();
    panes_.erase(fileName.toStdString());
    // A remembered search holds a bare pointer to its page. It is cleared before the page is
    // deleted, so that a later page at the same address cannot be mistaken for it.
    if (pending_.Page == page)
        pending_ = {};
    removePage(page);
    captionTabs();
    EndUpdate();
}

void TframeExplorer::captionTabs()
{
    QStringList paths;
    for (int tab = 0; tab < pages_->count(); ++tab)
        paths.append(pages_->tabToolTip(tab));
    // The full paths are read back from the tooltips, so a new tab needs its tooltip before this
    // runs. All captions are made again, because one file more or less can change how much of the
    // other paths is needed.
    const QStringList captions = DistinctPathTails(paths);
    // Tab text treats a single & as a shortcut mark, so each one is doubled: a file named A&B gets
    // the text A&&B and is shown as A&B.
    for (int tab = 0; tab < pages_->count(); ++tab)
        pages_->setTabText(tab, QString(captions[tab]).replace(u'&', QStringLiteral("&&")));
}

// Runs inside the caller's update bracket. With three tabs, removing tab 0 activates tab 1, and
// removing tab 2 activates tab 1 as well. The page is deleted here because removeTab only takes it
// out of the tab widget.
void TframeExplorer::removePage(TframeExplorerPage *page)
{
    const int tab = pages_->indexOf(page);
    if (pages_->count() > 1) {
        // The right neighbour when the first tab goes, else the left one.
        const int next = tab == 0 ? 1 : tab - 1;
        pages_->setCurrentIndex(next);
    }
    pages_->removeTab(pages_->indexOf(page));
    page->Unload();
    delete page;
}

void TframeExplorer::ShowFile(const QString &fileName)
{
    if (TframeExplorerPage *page = pageOf(fileName)) {
        pages_->setCurrentWidget(page);
        // setCurrentWidget signals only when the tab changes, so this call makes sure the state is
        // reported when the page was active already.
        updateWindow();
    }
}

bool TframeExplorer::HasFile(const QString &fileName) const { return pageOf(fileName) != nullptr; }

int TframeExplorer::FileCount() const { return static_cast<int>(panes_.size()); }

QString TframeExplorer::CurrentFileName() const
{
    TframeExplorerPage *page = CurrentPage();
    return page ? QString::fromStdString(page->FileName()) : QString();
}

TBlock *TframeExplorer::FocusedBlock() const
{
    TframeExplorerPage *page = CurrentPage();
    return page ? page->FocusedBlock() : nullptr;
}

bool TframeExplorer::GotoBlock(const QString &fileName, int offset, const QString &tag)
{
    if (!fileName.isEmpty()) {
        if (!HasFile(fileName))
            return false;
        ShowFile(fileName);
    }
    TframeExplorerPage *page = CurrentPage();
    return page && page->GotoBlock(offset, tag.toStdString());
}

void TframeExplorer::BeginUpdate() { ++updateLock_; }

void TframeExplorer::EndUpdate()
{
    // Brackets may be nested: with two open, the first EndUpdate takes the count from 2 to 1 and
    // reports nothing, the second reaches 0 and reports. An unmatched call is held at 0, so that
    // it cannot cancel a later BeginUpdate.
    if (--updateLock_ <= 0) {
        updateLock_ = 0;
        updateWindow();
    }
}

QString TframeExplorer::Caption() const
{
    const QString file = CurrentFileName();
    if (file.isEmpty())
        return QStringLiteral("Explorer");
    const QString shown = fullPath_ ? file : QFileInfo(file).fileName();
    return QString::fromStdString(Format("Explorer - %s", {shown.toStdString()}));
}

void TframeExplorer::SetFullPathInCaption(bool fullPath)
{
    fullPath_ = fullPath;
    updateWindow();
}

// Does nothing while a bracket is open. Both signals are emitted even when file and block are the
// same as before, so listeners must accept repeats; without a page, BlockFocused carries an empty
// name and a null block.
void TframeExplorer::updateWindow()
{
    if (updateLock_ > 0)
        return;
    const QString active = CurrentFileName();
    // Whoever reads the analyser next finds the visible file current.
    try {
        analyzer_.SetFile(active.toStdString());
    } catch (const EDelvorinError &) {
        analyzer_.SetFile({});  // closed already: nothing is current
    }
    emit WindowUpdated();
    emit BlockFocused(active, FocusedBlock());
}

void TframeExplorer::pageSelected(TframeExplorerPage *page, TBlock *block)
{
    // A page in the background keeps its focus change to itself; updateWindow reports its block
    // when its tab comes up.
    if (page == CurrentPage())
        emit BlockFocused(QString::fromStdString(page->FileName()), block);
}

bool TframeExplorer::IsActionEnabled(int actionId) const
{
    switch (actionId) {
    case ActionID::SearchFind:
        return CurrentPage() != nullptr;
    case ActionID::SearchAgain:
        return CurrentPage() && !findBar_->Text().trimmed().isEmpty();
    case ActionID::ToolsHexViewer:
        return hexViewer_ && FocusedBlock();
    case ActionID::ToolsFileDump:
        return FocusedBlock() != nullptr;
    default:
        return false;
    }
}

void TframeExplorer::ExecuteAction(int actionId)
{
    // The switch below relies on this check: hexViewer_ is called there without a test of its own,
    // and calling an empty std::function throws.
    if (!IsActionEnabled(actionId))
        return;
    switch (actionId) {
    case ActionID::SearchFind: ShowFindBar(); break;
    case ActionID::SearchAgain: FindAgain(false); break;
    case ActionID::ToolsHexViewer: hexViewer_(CurrentFileName(), FocusedBlock()); break;
    case ActionID::ToolsFileDump: dumpFile(); break;
    default: break;
    }
}

bool TframeExplorer::BringToFrontAfterAction(int actionId) const
{
    // The hex viewer comes to the front, not the explorer.
    return actionId != ActionID::ToolsHexViewer;
}

QString TframeExplorer::DumpFileFilter()
{
    return dialogFilter(Format("%0:s (*.%1:s)|*.%1:s", {"Delvorin Dumped File", kDumpFileExtension}) +
                        "|All Files (*.*)|*.*");
}

void TframeExplorer::dumpFile()
{
    TBlock *block = FocusedBlock();
    if (!block)
        return;
    // The name offered comes from identifying the block. An empty answer, from the hook or the
    // save dialog, means cancelled; otherwise DumpFocusedBlock looks up the focused block again
    // after the dialog.
    const QString offered = QString::fromStdString(
        DumpFileName(IdentifyBlock(files_, CurrentFileName().toStdString(), *block, log_)));
    QString destination;
    if (askDumpName_) {
        destination = askDumpName_(offered);
    } else {
        QString selectedFilter;
        destination = QFileDialog::getSaveFileName(this, QStringLiteral("Save file dump as..."), offered,
                                                   DumpFileFilter(), &selectedFilter);
    }
    if (!destination.isEmpty())
        DumpFocusedBlock(destination);
}

bool TframeExplorer::DumpFocusedBlock(const QString &destination)
{
    TBlock *block = FocusedBlock();
    if (!block)
        return false;
    files_.SaveBlock(destination.toStdString(), CurrentFileName().toStdString(), *block);
    return true;
}

void TframeExplorer::NotesChanged()
{
    for (auto &[name, page] : panes_)
        page->Tree()->viewport()->update();
}

void TframeExplorer::ShowFindBar() { findBar_->Open(); }

bool TframeExplorer::FindAgain(bool backward) { return Find(findBar_->Text(), backward); }

bool TframeExplorer::Find(const QString &text, bool backward)
{
    TframeExplorerPage *page = CurrentPage();
    const TBlockQuery query(text);
    if (!page || query.IsEmpty())
        return false;
    // The bar takes over a text that came from elsewhere, so that FindAgain, which reads the bar,
    // repeats this same search.
    if (findBar_->Text() != text)
        findBar_->SetText(text);
    // An exhausted walk goes on where it stopped while nothing moved.
    TSearchCursor resume;
    // The remembered cursor is used only if text, direction, page and focused row are all the same
    // as when the search stopped. Otherwise resume stays unset and the search starts from the
    // focused block. pending_ is then emptied, so a cursor is used once at most.
    const QPersistentModelIndex from(page->Tree()->currentIndex());
    if (pending_.Cursor.IsSet() && pending_.Text == query.Text() && pending_.Backward == backward &&
        pending_.Page == page && pending_.From == from)
        resume = pending_.Cursor;
    pending_ = {};
    const TBlockSearchResult result = page->Find(query, backward, searchBudget_, resume);
    QString outcome;
    if (!result.Problem.isEmpty()) {
        outcome = result.Problem;
    } else if (result.Found.isValid()) {
        if (result.Wrapped)
            outcome = backward ? QStringLiteral("Passed the top, went on from the bottom")
                               : QStringLiteral("Passed the end, went on from the top");
    } else if (result.Exhausted) {
        // With a budget of 500 blocks and no match among them, the bar says how many were visited
        // and the cursor is kept, so that repeating the same search goes on behind them. The focus
        // has not moved, as the page reveals found blocks only.
        pending_ = {query.Text(), backward, page, QPersistentModelIndex(page->Tree()->currentIndex()), result.Resume};
        outcome = QString::fromStdString(
            Format("Not found in the next %d blocks; Search Again goes on", {result.Visited}));
    } else {
        outcome = QString::fromStdString(Format("\"%s\" not found", {query.Text().toStdString()}));
    }
    findBar_->SetResult(outcome);
    return result.Found.isValid();
}

QMenu *TframeExplorer::BlockMenu()
{
    TframeExplorerPage *page = CurrentPage();
    TBlock *block = FocusedBlock();
    if (!page || !block)
        return nullptr;
    // The earlier menu may still be handling an event, so it is deleted once control is back in
    // the event loop, while blockMenu_ already points to the new one.
    if (blockMenu_)
        blockMenu_->deleteLater();
    blockMenu_ = new QMenu(this);
    blockMenu_->setObjectName(QStringLiteral("pmBlock"));
    const QString fileName = CurrentFileName();
    const std::vector<TBlockCommand> commands =
        blockCommands_ ? blockCommands_(fileName, *block) : std::vector<TBlockCommand>();
    for (size_t i = 0; i < commands.size(); ++i) {
        QAction *action = blockMenu_->addAction(commands[i].Caption, this, [this, i] { runBlockCommand(i); });
        if (!commands[i].IsSaver && !blockMenu_->defaultAction())
            blockMenu_->setDefaultAction(action);  // what Enter and a double-click do
    }
    blockMenu_->addSeparator();
    if (hexViewer_)
        blockMenu_->addAction(QStringLiteral("&Hex Viewer..."), this,
                              [this] { ExecuteAction(ActionID::ToolsHexViewer); });
    blockMenu_->addAction(QStringLiteral("File &Dump..."), this, [this] { ExecuteAction(ActionID::ToolsFileDump); });
    blockMenu_->addAction(QStringLiteral("Game &Version..."), this, [this] { ChooseGameVersion(); });
    blockMenu_->addSeparator();
    if (addBookmark_)
        blockMenu_->addAction(QStringLiteral("Add &Bookmark..."), this, [this] { addBookmark_(); });
    if (editNote_)
        blockMenu_->addAction(QStringLiteral("Edit &Note..."), this, [this] { editNote_(); });
    blockMenu_->addSeparator();
    blockMenu_->addAction(QStringLiteral("Copy &Offset"), this, [this] {
        if (TBlock *focused = FocusedBlock())
            copyToClipboard(QString::number(focused->Offset));
    });
    blockMenu_->addAction(QStringLiteral("Copy &Path"), this, [this] {
        if (TframeExplorerPage *current = CurrentPage())
            copyToClipboard(current->BlockPath(current->Tree()->currentIndex()));
    });
    return blockMenu_;
}

void TframeExplorer::ChooseGameVersion()
{
    const QString fileName = CurrentFileName();
    TSCUMMFile *file = fileName.isEmpty() ? nullptr : files_.GetFile(fileName.toStdString());
    if (!file)
        return;
    const int current = file->GameVersion();
    std::optional<int> chosen;
    if (askGameVersion_) {
        chosen = askGameVersion_(current);
    } else {
        QStringList items{QStringLiteral("As its name or contents tell")};
        for (int version = 1; version <= 8; ++version)
            items << QString::number(version);
        bool ok = false;
        const QString item =
            QInputDialog::getItem(this, QStringLiteral("Game Version"),
                                  QStringLiteral("SCUMM version of %1:").arg(QFileInfo(fileName).fileName()), items,
                                  current, false, &ok);
        // Position equals version in this list: entry 0 means that none is set, entries 1 to 8 are
        // the numbers themselves. This lets current serve as the preselected row, and choosing "5"
        // gives index 5.
        if (ok)
            chosen = int(items.indexOf(item));
    }
    // Cancelling leaves chosen empty. The range test also covers a hook's answer and makes the
    // narrowing to uint8_t exact; choosing the version already set changes and reports nothing.
    if (!chosen || *chosen < 0 || *chosen > 8 || *chosen == current)
        return;
    file->SetGameVersion(uint8_t(*chosen));
    NotesChanged();  // the identifications shown may change with it
    emit BlockFocused(fileName, FocusedBlock());
}

void TframeExplorer::runBlockCommand(size_t index)
{
    // Made again for the block focused now: the menu's block may have gone
    // meanwhile.
    TBlock *block = FocusedBlock();
    if (!block || !blockCommands_)
        return;
    const std::vector<TBlockCommand> commands = blockCommands_(CurrentFileName(), *block);
    // The fresh list may be shorter than the one the menu was built from, so the position is
    // checked before use.
    if (index < commands.size() && commands[index].Run)
        commands[index].Run();
}

bool TframeExplorer::OpenFocusedBlock()
{
    TBlock *block = FocusedBlock();
    if (!block || !blockCommands_)
        return false;
    // Savers are passed over, and so is a viewer without a Run. The method returns right after the
    // first command it runs, without touching the block again.
    for (const TBlockCommand &command : blockCommands_(CurrentFileName(), *block))
        if (!command.IsSaver && command.Run) {
            command.Run();
            return true;
        }
    return false;
}

void TframeExplorer::copyToClipboard(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}
