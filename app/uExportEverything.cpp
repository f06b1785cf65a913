/*
 * Runs an export on a worker thread and shows its course in the main window. Start stores what to
 * export, launch starts the thread, a timer calls poll, and poll calls finish once the thread has
 * set Done. Both sides hold one TShared object: messages and progress pass through its mutex,
 * Cancel and Done are atomic, and the results are read after the thread is joined. When the export
 * is refused, finish may call launch again with force, using the same stored file, folder and
 * subtree.
 */
#include "uExportEverything.h"

#include "datamodDelvorin.h"
#include "formMain.h"
#include "frameExplorer.h"
#include "uDVSys.h"
#include "uExportAll.h"
#include "uLogger.h"

#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

// What the export's thread and the window hand each other; the thread
// writes, the window's timer reads.
struct TExportEverything::TShared : TExportObserver {
    std::atomic<bool> Cancel{false};
    std::atomic<bool> Done{false};
    std::mutex Lock;
    TExportProgress Latest;
    std::vector<std::pair<TLogLevel, std::string>> Messages;
    // Summary, Refused and Failure are written without the lock. That holds because finish joins
    // the thread before it reads them.
    TExportSummary Summary;
    std::string Refused;  // the folder holds files: what was said
    std::string Failure;  // the export could not start

    // Only collects the text; poll hands it to the logger later, from the window's side.
    void Message(TLogLevel level, const std::string &text) override
    {
        const std::lock_guard<std::mutex> hold(Lock);
        Messages.emplace_back(level, text);
    }
    void Progress(const TExportProgress &progress) override
    {
        const std::lock_guard<std::mutex> hold(Lock);
        // Keeps just the newest state, so reports that come faster than the timer ticks are
        // dropped, not queued.
        Latest = progress;
    }
};

namespace {

// A block's place in its explorer tree: the positions of it and of each
// block above it among their parent's children, from the top.
std::vector<int32_t> pathOf(const TBlock *block)
{
    // Climbs to the root and puts each position in front: the third child of the root's second
    // child gives {2}, then {1, 2}. The root has no parent and adds nothing, so the root and null
    // both give an empty path.
    std::vector<int32_t> path;
    for (; block && block->Parent; block = block->Parent) {
        const auto &siblings = block->Parent->Children.Blocks;
        for (size_t n = 0; n < siblings.size(); ++n)
            if (siblings[n].get() == block)
                path.insert(path.begin(), int32_t(n));
    }
    return path;
}

QString summaryText(const TExportSummary &summary, const QString &folder)
{
    const QLocale locale;
    QString text = summary.Cancelled ? QStringLiteral("The export was cancelled.\n\n")
                                     : QStringLiteral("The export is done.\n\n");
    // One arg call with three texts replaces them in a single pass, so a "%1" inside the folder's
    // name stays as it is.
    text += QStringLiteral("%1 files written (%2 bytes) into %3").arg(locale.toString(qlonglong(summary.Written)),
                                                                       locale.toString(qlonglong(summary.Bytes)), folder);
    if (summary.Damaged > 0)
        text += QStringLiteral("\n%1 of them with damage the decoders found").arg(locale.toString(qlonglong(summary.Damaged)));
    text += QStringLiteral("\n%1 failed (the log and each folder's manifest.json say why)")
                .arg(locale.toString(qlonglong(summary.Failed)));
    text += QStringLiteral("\n%1 s").arg(summary.Seconds, 0, 'f', 1);
    return text;
}

} // namespace

TExportEverything::TExportEverything(TfrmMain &main)
    : QObject(&main), main_(main), cancel_(new QPushButton(QStringLiteral("Cancel"))), timer_(new QTimer(this))
{
    cancel_->setObjectName(QStringLiteral("btnExportCancel"));
    cancel_->hide();
    // The status bar becomes the button's parent here and deletes it.
    main_.statusBar()->addPermanentWidget(cancel_);
    connect(cancel_, &QPushButton::clicked, this, &TExportEverything::Cancel);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &TExportEverything::poll);
}

TExportEverything::~TExportEverything()
{
    // The flag goes first so that the join waits for a cancelled export, not a full one.
    // Destroying a thread that is still joinable would end the program.
    if (shared_)
        shared_->Cancel = true;
    if (thread_.joinable())
        thread_.join();
}

void TExportEverything::ExportFocused()
{
    TframeExplorer *explorer = main_.ExplorerFrame();
    if (!explorer || explorer->CurrentFileName().isEmpty() || Running())
        return;
    const QString folder = askFolder_ ? askFolder_()
                                      : QFileDialog::getExistingDirectory(&main_, QStringLiteral("Export Everything"));
    if (!folder.isEmpty())
        Start(explorer->CurrentFileName(), explorer->FocusedBlock(), folder, false);
}

void TExportEverything::Start(const QString &fileName, const TBlock *block, const QString &folder, bool force)
{
    if (Running())
        return;
    fileName_ = fileName;
    folder_ = folder;
    // The path stands in for the pointer, since the export builds its own tree of the file. No
    // block and the root give the same request: an empty path and offset -1.
    subtree_ = pathOf(block);
    subtreeOffset_ = block && block->Parent ? block->Offset : -1;
    launch(force);
}

void TExportEverything::launch(bool force)
{
    TExportRequest request;
    request.Files = {fileName_.toStdString()};
    request.OutputFolder = folder_.toStdString();
    request.Force = force;
    request.Subtree = subtree_;
    request.SubtreeOffset = subtreeOffset_;
    // A new object for each launch, so that a second run starts with Cancel and Done false and no
    // old error texts.
    shared_ = std::make_shared<TShared>();
    // The thread owns its request and a share of TShared and never touches this object. An
    // exception leaving the thread function would end the program, hence the handlers.
    thread_ = std::thread([shared = shared_, request = std::move(request)] {
        try {
            TExportAll exportAll(request);
            exportAll.Plan(*shared);
            shared->Summary = exportAll.Run(shared->Cancel, *shared);
        } catch (const EExportRefused &e) {
            shared->Refused = e.what();
        } catch (const std::exception &e) {
            shared->Failure = e.what();
        }
        // Set last: once poll sees it, the results above are complete.
        shared->Done = true;
    });
    main_.ShowStatus("Exporting " + fileName_.toStdString() + "...");
    cancel_->setEnabled(true);
    cancel_->show();
    timer_->start();
    // Comes after thread_ is assigned, because Running() tells from it whether an export is under
    // way.
    main_.Commands().UpdateActions();
}

void TExportEverything::Cancel()
{
    // Only asks for the stop; finish still runs later through poll. The button stays disabled
    // until the next launch, so one click is enough.
    if (shared_)
        shared_->Cancel = true;
    cancel_->setEnabled(false);
}

void TExportEverything::poll()
{
    std::vector<std::pair<TLogLevel, std::string>> messages;
    TExportProgress progress;
    {
        const std::lock_guard<std::mutex> hold(shared_->Lock);
        // Swapping empties the shared list in one short step, and the slower logging below runs
        // without holding up the export.
        messages.swap(shared_->Messages);
        progress = shared_->Latest;
    }
    const TLogger &log = DVSys().Log();
    for (const auto &[level, text] : messages)
        level == TLogLevel::Error ? log.Error(text) : log.Warning(text);
    // With a total of 0 the bar still gets a maximum of 1.
    main_.SetProgressMax(int(std::max<int64_t>(progress.Total, 1)));
    main_.SetProgress(int(progress.Done));
    if (!progress.Current.empty())
        main_.ShowStatus("Exporting " + progress.Current);
    if (shared_->Done)
        finish();
}

void TExportEverything::finish()
{
    timer_->stop();
    // Needed before launch may assign a new thread, and it makes Running() false before the
    // actions are updated.
    thread_.join();
    cancel_->hide();
    main_.Idle();
    main_.Commands().UpdateActions();
    // Leaves shared_ null, so a later Cancel finds nothing to stop, while the results live on in
    // the local pointer.
    const std::shared_ptr<TShared> shared = std::move(shared_);
    if (!shared->Refused.empty()) {
        const QString question = QString::fromStdString(shared->Refused) + QStringLiteral(". Replace them?");
        const bool replace = askReplace_ ? askReplace_(question)
                                         : QMessageBox::question(&main_, QStringLiteral("Export Everything"), question) ==
                                               QMessageBox::Yes;
        if (replace) {
            // No box and no Finished signal for the refused run; both come when the second run
            // ends.
            launch(true);
            return;
        }
        summary_ = QStringLiteral("Nothing was exported.");
    } else if (!shared->Failure.empty()) {
        summary_ = QStringLiteral("The export could not start: ") + QString::fromStdString(shared->Failure);
    } else {
        summary_ = summaryText(shared->Summary, folder_);
    }
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Export Everything"), summary_,
                                QMessageBox::Ok, &main_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Returns at once, so Finished is emitted while the box is still open. The box deletes itself
    // when closed.
    box->open();
    emit Finished(summary_);
}
