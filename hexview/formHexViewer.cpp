// First: the logger has a member named like Qt's "emit" keyword macro.
#include "uLogger.h"

#include "formHexViewer.h"

#include "compDelegatingAction.h"
#include "compHexViewer.h"
#include "formHexGoto.h"
#include "formHexSearch.h"
#include "frameHexViewer.h"
#include "uBlockNames.h"
#include "uDVTypes.h"
#include "uFormat.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The Divisions entries and the bytes per column group they stand for.
struct TDivision {
    int ActionId;
    int BytesPerColumn;
};
// Read both for the check marks and for carrying out the commands, so the two can't disagree. 16
// fills the control's default line of 16 bytes with one group, which shows no division.
const TDivision Divisions[] = {
    {ActionID::ViewDivisionsByte, 1},  {ActionID::ViewDivisionsWord, 2}, {ActionID::ViewDivisionsDWord, 4},
    {ActionID::ViewDivisionsQWord, 8}, {ActionID::ViewDivisionsNone, 16},
};

// Entries that only lead to further entries. They are enabled while a pane is active, but
// executing one does nothing and doesn't bring the window to the front.
bool isSubmenuEntry(int actionId)
{
    return actionId == ActionID::ViewDivisions || actionId == ActionID::ViewOffsetDisplay ||
           actionId == ActionID::ViewCharset || actionId == ActionID::ViewConversions;
}

} // namespace

TfrmHexViewer::TfrmHexViewer(QWidget *parent) : TformChild(parent)
{
    setObjectName(QStringLiteral("frmHexViewer"));
    setWindowTitle(ViewerName());
    setMinimumSize(600, 300);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pages_ = new QTabWidget;
    layout->addWidget(pages_, 1);
    statusBar_ = new QStatusBar;
    statusBar_->setSizeGripEnabled(false);
    layout->addWidget(statusBar_);
    // Offsets panels as wide as their longest text needs, at least as wide
    // as they were designed.
    const QFontMetrics metrics(statusBar_->font());
    // The sample values have ten decimal and eight hex digits, the longest this text is laid out
    // for; two average characters are added as a margin.
    const int offsetWidth = std::max(
        200, metrics.horizontalAdvance(QString::fromStdString(Format(
                 " Block Offset: %d  (0x%.8x)", {2147483647LL, 0xFFFFFFFFULL}))) + 2 * metrics.averageCharWidth());
    const int widths[6] = {offsetWidth, offsetWidth, 30, 30, 50, 50};
    for (int i = 0; i < 6; ++i) {
        panels_[i] = new QLabel;
        panels_[i]->setFixedWidth(widths[i]);
        if (i == 2 || i == 3)
            panels_[i]->setAlignment(Qt::AlignCenter);
        // A label has no click signal, so mouse presses are picked up in eventFilter, where panels
        // 2 and 3 act as switches.
        panels_[i]->installEventFilter(this);
        statusBar_->addWidget(panels_[i]);
    }

    // The page control's pop-up menu closes the active pane.
    pages_->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pages_->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const int index = pages_->tabBar()->tabAt(pos);
        // The tab under the mouse becomes current first, so that Close applies to the tab that was
        // clicked and not to the one shown before.
        if (index >= 0)
            pages_->setCurrentIndex(index);
        QMenu menu;
        QAction *close = menu.addAction(QStringLiteral("Close"));
        // Dismissing the menu gives null, which differs from the action. The pane is looked up
        // after the menu has closed, and ClosePane ignores a number it doesn't know.
        if (menu.exec(pages_->tabBar()->mapToGlobal(pos)) == close)
            ClosePane(ActivePaneNumber());
    });
    // Also fires while tabs are added or removed. updateCaption holds back during an update,
    // whereas the status panels follow at once.
    connect(pages_, &QTabWidget::currentChanged, this, [this] {
        updateCaption();
        updateStatus();
    });

    ShowMessage = [this](const QString &message) { QMessageBox::information(this, ViewerName(), message); };
}

TfrmHexViewer::~TfrmHexViewer()
{
    // The frames unload (unmap their files) as the pages go; nothing of this
    // window may run meanwhile.
    disconnect(pages_, nullptr, this, nullptr);
    // A held lock makes updateCaption return at once, so the window isn't hidden or retitled while
    // it is being destroyed.
    updateLock_ = 1;
    // Drops just the records; the frames belong to the tab widget and go with it.
    panes_.clear();
}

// ---- panes ----

bool TfrmHexViewer::View(const QString &fileName, qint64 blockOffset, qint64 blockSize, uint8_t xorKey,
                         const QString &blockName, const QString &tabCaption)
{
    // Holds back the caption and the hiding of an empty window. Without it, replacing the single
    // pane would hide the window for a moment between closing and adding.
    beginUpdate();
    bool shown = false;
    try {
        // A pane with the same file, offset and size is brought forward as it is: the XOR key,
        // name and caption of this call then have no effect.
        int pane = FindPane(fileName, blockOffset, blockSize);
        if (pane < 0) {
            if (!multipleBlocks_)
                CloseAllPanes();
            // A running number rather than the tab index, which shifts when a tab further left is
            // closed.
            pane = paneCounter_++;
            auto *frame = new TfrmeHexViewer;
            frame->setObjectName(QStringLiteral("TfrmeHexViewer%1").arg(pane));
            TPane &info = panes_[pane];
            // Entered before addTab: a first tab becomes current at once, and the currentChanged
            // handler looks its frame up in panes_.
            info = {fileName, blockOffset, blockSize, blockName, frame};
            // Frames in the background report too, but the status bar describes the active one.
            connect(frame, &TfrmeHexViewer::ResultsChanged, this, [this, frame] {
                if (frame == ActiveFrame())
                    updateStatus();
            });
            const int tab = pages_->addTab(frame, tabCaption.isEmpty() ? blockName : tabCaption);
            // A temporary block for the tool tip. Inside these braces it hides the bool of the
            // same name, which is set further down.
            TBlock shown;
            shown.Offset = static_cast<int32_t>(blockOffset);
            shown.Size = static_cast<int32_t>(blockSize);
            pages_->setTabToolTip(tab, QString::fromStdString(BlockToolTip(shown, fileName.toStdString())));
            QString error, warning;
            // A warning is logged and the pane stays. A failure is logged too, but the pane just
            // added is closed again and View returns false.
            if (frame->Load(fileName, blockOffset, blockSize, xorKey, &error, &warning)) {
                if (!warning.isEmpty())
                    reportError(warning, true);
            } else {
                reportError(error);
                ClosePane(pane);
                pane = -1;
            }
        }
        if (pane >= 0) {
            ActivatePane(pane);
            shown = true;
        }
    } catch (...) {
        // Releases the lock before passing the exception on; otherwise the caption would never be
        // updated again.
        endUpdate();
        throw;
    }
    endUpdate();
    return shown;
}

bool TfrmHexViewer::View(const QString &fileName, const TBlock &block, uint8_t xorKey, const QString &tabCaption)
{
    // The block's own name comes first, then the tag of its Spec. A block with neither keeps its
    // empty name.
    const std::string &name = !block.Name.empty() || !block.Spec ? block.Name : block.Spec->Tag;
    return View(fileName, block.Offset, block.Size, xorKey, QString::fromStdString(name),
                tabCaption.isEmpty() ? QString::fromStdString(BlockCaption(block)) : tabCaption);
}

int TfrmHexViewer::FindPane(const QString &fileName, qint64 blockOffset, qint64 blockSize) const
{
    // All three values must be equal. File names are compared as text, so letter case and the way
    // a path is written count.
    for (const auto &[number, pane] : panes_)
        if (pane.FileName == fileName && pane.BlockOffset == blockOffset && pane.BlockSize == blockSize)
            return number;
    return -1;
}

// Goes by the frame's pointer, since tab positions change as panes close. An index without a page
// gives a null widget, which matches no frame, and so -1.
int TfrmHexViewer::paneOfPage(int pageIndex) const
{
    QWidget *page = pages_->widget(pageIndex);
    for (const auto &[number, pane] : panes_)
        if (pane.Frame == page)
            return number;
    return -1;
}

int TfrmHexViewer::ActivePaneNumber() const
{
    return paneOfPage(pages_->currentIndex());
}

TfrmeHexViewer *TfrmHexViewer::ActiveFrame() const
{
    // Null when no pane is open, because the number -1 isn't found. Callers test for this.
    return Frame(ActivePaneNumber());
}

TfrmeHexViewer *TfrmHexViewer::Frame(int pane) const
{
    const auto it = panes_.find(pane);
    return it == panes_.end() ? nullptr : it->second.Frame;
}

void TfrmHexViewer::ActivatePane(int pane)
{
    TfrmeHexViewer *frame = Frame(pane);
    if (!frame) {
        updateCaption();
        return;
    }
    pages_->setCurrentWidget(frame);
    if (!isVisible())
        show();
    raise();
    activateWindow();
    // Called directly because setCurrentWidget gives no signal when the page is already current,
    // as with a first pane whose data was loaded after its tab appeared.
    updateStatus();
}

// Closes a pane and moves on to its left neighbour, or to the right one if it was the first. An
// unknown number is ignored.
void TfrmHexViewer::ClosePane(int pane)
{
    const auto it = panes_.find(pane);
    if (it == panes_.end())
        return;
    TfrmeHexViewer *frame = it->second.Frame;
    frame->Unload();
    const int index = pages_->indexOf(frame);
    // Chosen while the tab still has its index: closing tab 2 of four selects tab 1, closing tab 0
    // selects tab 1. A last remaining tab has no successor.
    QWidget *next = nullptr;
    if (pages_->count() > 1)
        next = pages_->widget(index == 0 ? 1 : index - 1);
    // removeTab takes the page out without deleting it, hence the delete below. The record is
    // erased in between, so that panes_ holds no pointer to a deleted frame.
    pages_->removeTab(index);
    panes_.erase(it);
    delete frame;
    if (next)
        pages_->setCurrentWidget(next);
    // Outside an update this also hides the window once its last pane is gone.
    updateCaption();
}

void TfrmHexViewer::CloseAllPanes()
{
    // Keeps ClosePane from retitling the window for each pane; the caption is set once at the end.
    beginUpdate();
    while (!panes_.empty())
        ClosePane(panes_.begin()->first);
    endUpdate();
}

void TfrmHexViewer::CloseFilePanes(const QString &fileName)
{
    beginUpdate();
    // ClosePane erases the entry the inner loop stands on, so that loop can't go on. It is left
    // after each close and started afresh until a pass finds no pane of the file.
    for (bool closed = true; closed;) {
        closed = false;
        for (const auto &[number, pane] : panes_)
            if (pane.FileName == fileName) {
                ClosePane(number);
                closed = true;
                break;
            }
    }
    endUpdate();
}

void TfrmHexViewer::endUpdate()
{
    // Updates may be nested, as when View calls CloseAllPanes; only the outermost end refreshes
    // the caption. Setting the lock to 0 keeps an unpaired call from leaving it negative.
    if (--updateLock_ < 1) {
        updateLock_ = 0;
        updateCaption();
    }
}

void TfrmHexViewer::updateCaption()
{
    if (updateLock_ >= 1)
        return;
    // The window is hidden rather than closed, so View can show it again through ActivatePane.
    if (pages_->count() == 0)
        hide();
    const auto it = panes_.find(ActivePaneNumber());
    if (it == panes_.end()) {
        setWindowTitle(ViewerName());
        return;
    }
    const TPane &pane = it->second;
    // The title gives the file's name without its directory, while FindPane and CloseFilePanes
    // compare the full name as it was passed in.
    setWindowTitle(QString::fromStdString(
        Format("%s - %s in %s at %d", {ViewerName().toStdString(), pane.BlockName.toStdString(),
                                       QFileInfo(pane.FileName).fileName().toStdString(),
                                       static_cast<long long>(pane.BlockOffset)})));
}

void TfrmHexViewer::reportError(const QString &message, bool warning)
{
    // Without a logger the message is dropped; the caller still learns of a failed load from
    // View's result.
    if (!logger_)
        return;
    const std::string line = Format("[%s] %s", {ViewerName().toStdString(), message.toStdString()});
    if (warning)
        logger_->Warning(line);
    else
        logger_->Error(line);
}

// ---- status bar ----

void TfrmHexViewer::updateStatus()
{
    TfrmeHexViewer *frame = ActiveFrame();
    if (!frame) {
        for (QLabel *panel : panels_)
            panel->clear();
        return;
    }
    const qint64 p = frame->HexViewer()->Position();
    // The control counts from the start of the block, so the block's place in the file is added:
    // caret 16 in a block at 4096 is file offset 4112.
    const qint64 a = frame->BlockOffset() + p;
    panels_[0]->setText(QString::fromStdString(
        Format(" Block Offset: %d  (0x%.8x)", {static_cast<long long>(p), static_cast<unsigned long long>(p)})));
    panels_[1]->setText(QString::fromStdString(
        Format(" File Offset: %d  (0x%.8x)", {static_cast<long long>(a), static_cast<unsigned long long>(a)})));
    panels_[2]->setText(frame->BigEndian() ? QStringLiteral("BE") : QStringLiteral("LE"));
    panels_[3]->setText(frame->Signed() ? QStringLiteral("S") : QStringLiteral(" "));
}

QString TfrmHexViewer::StatusText(int panel) const
{
    return panel >= 0 && panel < 6 ? panels_[panel]->text() : QString();
}

bool TfrmHexViewer::eventFilter(QObject *watched, QEvent *event)
{
    // The event type must be tested first, since the cast to a mouse event holds for mouse events
    // alone.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (TfrmeHexViewer *frame = ActiveFrame()) {
            if (watched == panels_[2]) {
                // Returning true ends the handling of the press here; presses on the other panels
                // go on to the base class.
                frame->SetBigEndian(!frame->BigEndian());
                return true;
            }
            if (watched == panels_[3]) {
                frame->SetSigned(!frame->Signed());
                return true;
            }
        }
    }
    return TformChild::eventFilter(watched, event);
}

// ---- commands ----

bool TfrmHexViewer::IsActionEnabled(int actionId) const
{
    // Every command works on the active pane, so without one all of them are disabled.
    if (!ActiveFrame())
        return false;
    switch (actionId) {
    case ActionID::SearchFind:
    case ActionID::SearchGoTo:
        return true;
    case ActionID::SearchAgain:
        // Repeating needs the bytes of an earlier search, and doFind stores them whether or not
        // they were found.
        return !searchInfo_.Bytes.empty();
    default:
        break;
    }
    if (isSubmenuEntry(actionId))
        return true;
    // These tests take ids as ranges and rely on their order: an id added between the two ends of
    // a range becomes enabled here without further work.
    return (actionId >= ActionID::ViewDivisionsByte && actionId <= ActionID::ViewDivisionsNone) ||
           (actionId >= ActionID::ViewOffsetDisplayHex && actionId <= ActionID::ViewOffsetDisplayNone) ||
           (actionId >= ActionID::ViewCharsetASCII7 && actionId <= ActionID::ViewCharsetMask) ||
           actionId == ActionID::ViewConversionsSigned || actionId == ActionID::ViewConversionsEndian;
}

bool TfrmHexViewer::IsActionChecked(int actionId) const
{
    const TfrmeHexViewer *frame = ActiveFrame();
    if (!frame)
        return false;
    const TDVHexViewer *hex = frame->HexViewer();
    // The value is read from the control, not from the last command, so a group size set in
    // another way ticks its entry too: 4 bytes ticks DWord.
    for (const TDivision &division : Divisions)
        if (division.ActionId == actionId)
            return hex->BytesPerColumn() == division.BytesPerColumn;
    switch (actionId) {
    case ActionID::ViewOffsetDisplayHex: return hex->OffsetDisplay() == odHex;
    case ActionID::ViewOffsetDisplayDecimal: return hex->OffsetDisplay() == odDec;
    case ActionID::ViewOffsetDisplayNone: return hex->OffsetDisplay() == odNone;
    case ActionID::ViewCharsetASCII7: return hex->Translation() == ttASCII;
    case ActionID::ViewCharsetASCII8: return hex->Translation() == ttDOS8;
    case ActionID::ViewCharsetANSI: return hex->Translation() == ttAnsi;
    case ActionID::ViewCharsetMask: return hex->MaskWhiteSpaces();
    case ActionID::ViewConversionsSigned: return frame->Signed();
    case ActionID::ViewConversionsEndian: return frame->BigEndian();
    default: return false;
    }
}

bool TfrmHexViewer::BringToFrontAfterAction(int actionId) const
{
    return !isSubmenuEntry(actionId);
}

void TfrmHexViewer::ExecuteAction(int actionId)
{
    TfrmeHexViewer *frame = ActiveFrame();
    // Tested again here, so a disabled command has no effect even when it is called directly.
    if (!frame || !IsActionEnabled(actionId) || isSubmenuEntry(actionId))
        return;
    TDVHexViewer *hex = frame->HexViewer();
    // Division commands are finished in this loop; the switch below then takes its default branch
    // for them.
    for (const TDivision &division : Divisions)
        if (division.ActionId == actionId)
            hex->SetBytesPerColumn(division.BytesPerColumn);
    switch (actionId) {
    case ActionID::SearchFind: doFind(); break;
    case ActionID::SearchAgain:
        if (!Search(true))
            ShowMessage(QStringLiteral("No more matches."));
        break;
    case ActionID::SearchGoTo: doGoto(); break;
    case ActionID::ViewOffsetDisplayHex: hex->SetOffsetDisplay(odHex); break;
    case ActionID::ViewOffsetDisplayDecimal: hex->SetOffsetDisplay(odDec); break;
    case ActionID::ViewOffsetDisplayNone: hex->SetOffsetDisplay(odNone); break;
    case ActionID::ViewCharsetASCII7: hex->SetTranslation(ttASCII); break;
    case ActionID::ViewCharsetASCII8: hex->SetTranslation(ttDOS8); break;
    case ActionID::ViewCharsetANSI: hex->SetTranslation(ttAnsi); break;
    case ActionID::ViewCharsetMask: hex->SetMaskWhiteSpaces(!hex->MaskWhiteSpaces()); break;
    case ActionID::ViewConversionsSigned: frame->SetSigned(!frame->Signed()); break;
    case ActionID::ViewConversionsEndian: frame->SetBigEndian(!frame->BigEndian()); break;
    default: break;
    }
    // The dialogs may have closed the pane's file meanwhile: ask again.
    if (TfrmeHexViewer *active = ActiveFrame())
        active->RefreshResults();
}

// Looks for the stored bytes from the caret's position and marks the match. It returns false with
// no pane, no stored bytes or no match, and then leaves caret and selection alone.
bool TfrmHexViewer::Search(bool again)
{
    TfrmeHexViewer *frame = ActiveFrame();
    if (!frame || searchInfo_.Bytes.empty())
        return false;
    TDVHexViewer *hex = frame->HexViewer();
    // The XOR value is handed over because Data() gives the bytes as stored, while the control
    // applies the value only for display.
    const int64_t found =
        RunHexSearch(searchInfo_, hex->Data(), hex->DataSize(), hex->XORVal(), hex->Position(), again);
    if (found < 0)
        return false;
    hex->SetPosition(found);
    // The caret sits on the first byte of the match. Moving it from code leaves the selection
    // alone, so the match stays lit until a key or click clears it.
    hex->SetSelection(found, static_cast<qint64>(searchInfo_.Bytes.size()));
    // The control paints its caret only while it has the focus.
    hex->setFocus();
    frame->RefreshResults();
    return true;
}

void TfrmHexViewer::GotoOffset(qint64 value, THexGotoRelation relation)
{
    TfrmeHexViewer *frame = ActiveFrame();
    if (!frame)
        return;
    TDVHexViewer *hex = frame->HexViewer();
    // The relation says what the value counts from; the caret and the block's offset are passed
    // for that. SetPosition then clamps a target outside the block to its first or last byte.
    hex->SetPosition(HexGotoTarget(value, relation, hex->Position(), frame->BlockOffset()));
    hex->setFocus();
    frame->RefreshResults();
}

void TfrmHexViewer::doFind()
{
    TfrmHexSearch dialog(this);
    dialog.SetInfo(searchInfo_);
    // Cancelling leaves the earlier search as it was, so it can still be repeated.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Stored before searching, so a search without a match is offered again in the next dialog.
    searchInfo_ = dialog.Info();
    if (!Search(false))
        ShowMessage(QString::fromStdString(
            Format("The bytes %swere not found.", {HexStringToText(searchInfo_.Bytes)})));
}

void TfrmHexViewer::doGoto()
{
    // Used without a test: ExecuteAction calls this only after it has found an active frame.
    TfrmeHexViewer *frame = ActiveFrame();
    TfrmHexGoto dialog(this);
    // The caret's position counts from the start of the block, so the starting value and the Block
    // relation belong together.
    dialog.SetValue(frame->HexViewer()->Position());
    dialog.SetRelation(THexGotoRelation::Block);
    // GotoOffset asks for the active frame anew, because the pane may have changed while the
    // dialog was open.
    if (dialog.exec() == QDialog::Accepted)
        GotoOffset(dialog.Value(), dialog.Relation());
}

// ---- entry point ----

TfrmHexViewer *ShowInHexViewer(QWidget *owner, const QString &fileName, qint64 blockOffset, qint64 blockSize,
                               uint8_t xorKey, const QString &blockName)
{
    // Looks among the owner's direct children, so each owner reuses one window and doesn't pick up
    // that of a nested widget. Without an owner, each call makes a new window.
    auto *window = owner ? owner->findChild<TfrmHexViewer *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window)
        window = new TfrmHexViewer(owner);
    // The result isn't passed on: the window is returned even if the block couldn't be loaded, and
    // then has no pane for it.
    window->View(fileName, blockOffset, blockSize, xorKey, blockName);
    return window;
}
