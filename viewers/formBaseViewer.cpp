/*
 * Keeps the tab pages of a viewer window and the panes_ map in step, keyed by pane numbers that
 * each page also carries as a property. View finds or creates a pane, has its frame load the
 * block, and then activates the pane or removes it again. Work that changes several pages runs
 * inside an update bracket, during which UpdateCaption does nothing; the end of the outermost
 * bracket refreshes the title and hides a window left without pages. Closing unloads the frame
 * before its page is deleted, and the destructor unloads the frames still open.
 */
#include "uLogger.h"
#include "formBaseViewer.h"

#include "frameBaseViewer.h"
#include "uBlockNames.h"
#include "uDecoder.h"
#include "uDVTypes.h"
#include "uFormat.h"
#include "uZoomActions.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The number on the page leads from a tab back to its pane, whatever the tab's current position.
const char *const kPaneProperty = "paneNumber";

// Falls back from the block's name to its spec's tag, and to an empty string when it has neither.
QString blockCaption(const TBlock &block)
{
    if (!block.Name.empty())
        return QString::fromStdString(block.Name);
    return block.Spec ? QString::fromStdString(block.Spec->Tag) : QString();
}

// Ends an update bracket however the bracketed work ends.
class TUpdateScope {
public:
    explicit TUpdateScope(TfrmBaseViewer &window) : window_(window) { window_.BeginUpdate(); }
    ~TUpdateScope() { window_.EndUpdate(); }
    // A copy would end the same bracket a second time.
    TUpdateScope(const TUpdateScope &) = delete;
    TUpdateScope &operator=(const TUpdateScope &) = delete;

private:
    TfrmBaseViewer &window_;
};

} // namespace

TfrmBaseViewer::TfrmBaseViewer(const TViewerEnvironment &environment, const QString &viewerName, QWidget *parent)
    : TformChild(parent), environment_(environment), viewerName_(viewerName)
{
    setWindowTitle(viewerName_);
    // Room for a room's picture beside the side panels of the room and
    // costume viewers; a smaller screen makes it smaller (formChild).
    resize(760, 460);

    mainLayout_ = new QVBoxLayout(this);
    mainLayout_->setContentsMargins(0, 0, 0, 0);
    mainLayout_->setSpacing(0);
    pagesRow_ = new QHBoxLayout;
    pagesRow_->setSpacing(0);
    mainLayout_->addLayout(pagesRow_, 1);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pcViewer"));
    pagesRow_->addWidget(pages_, 1);
    // Adding, removing and switching tabs can all fire this; inside an update bracket the call has
    // no effect.
    connect(pages_, &QTabWidget::currentChanged, this, [this] { UpdateCaption(); });

    pagesMenu_ = new QMenu(this);
    QAction *close = pagesMenu_->addAction(QStringLiteral("Close"));
    connect(close, &QAction::triggered, this, [this] { ClosePane(ActivePaneNumber()); });
    pages_->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pages_->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const int index = pages_->tabBar()->tabAt(at);
        // "Close" acts on the active pane, so the tab under the mouse is made current before the
        // menu opens.
        if (index >= 0)
            pages_->setCurrentIndex(index);
        if (pages_->count() > 0)
            pagesMenu_->popup(pages_->tabBar()->mapToGlobal(at));
    });
}

TfrmBaseViewer::~TfrmBaseViewer()
{
    // The frames give back what they hold of their decoders; the pages go
    // with the window.
    updateLock_ = 1;
    pages_->disconnect(this);
    for (auto &[number, pane] : panes_)
        pane.Frame->Unload();
}

void TfrmBaseViewer::EndUpdate()
{
    // Brackets nest: an inner end takes the lock from 2 to 1 and updates nothing. Resetting to 0
    // keeps a surplus EndUpdate from driving the count negative, which would leave the next
    // bracket without effect.
    if (--updateLock_ < 1) {
        updateLock_ = 0;
        UpdateCaption();
    }
}

void TfrmBaseViewer::View(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    // Held across closing the old panes and opening the new one, so the window is not hidden while
    // it briefly has no pages.
    TUpdateScope update(*this);
    const int existing = FindPane(&block, decoder);
    if (existing >= 0) {
        ActivatePane(existing);
        return;
    }
    if (!environment_.AllowMultipleBlocks())
        CloseAllPanes();

    const int number = addPane(fileName, block, decoder);
    TfrmeBaseViewer *frame = panes_[number].Frame;
    bool loaded = false;
    // The pane is already registered and on a tab while its frame loads, so both a failure and an
    // exception have to take it out again.
    try {
        loaded = frame->Load(fileName, block, decoder);
    } catch (...) {
        ClosePane(number);
        throw;
    }
    // The pane is looked up anew; if it has already gone, FindPane gives -1, which ClosePane
    // ignores.
    if (loaded)
        ActivatePane(number);
    else
        ClosePane(FindPane(&block, decoder));
}

int TfrmBaseViewer::addPane(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    // Numbers only count up and are not reused after a close, so an old number cannot come to mean
    // a newer pane.
    const int number = paneCounter_++;
    auto *page = new QWidget;
    page->setProperty(kPaneProperty, number);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    TfrmeBaseViewer *frame = CreateFrame(page);
    frame->setObjectName(QString::fromLatin1(frame->metaObject()->className()) + QString::number(number));
    frame->SetOwner(viewerName_, environment_.Log);
    layout->addWidget(frame);
    pages_->addTab(page, QString());
    // addTab may already have made the page current, but until this entry exists ActivePaneNumber
    // reports -1 for it.
    panes_[number] = TViewerPaneInfo{page, frame, fileName, &block, decoder};
    // All tabs are captioned again, because a second view of a block also changes the caption of
    // the first.
    captionTabs();
    return number;
}

void TfrmBaseViewer::captionTabs()
{
    for (auto &[number, pane] : panes_) {
        // Where the window shows the block through more than one decoder,
        // the tab says which.
        const bool severalViews = std::any_of(panes_.begin(), panes_.end(), [&pane = pane](const auto &other) {
            return other.second.Block == pane.Block && other.second.Decoder != pane.Decoder;
        });
        const TBlockIdentity identity = environment_.IdentityOf(pane.FileName, *pane.Block);
        const std::string caption = severalViews && pane.Decoder
                                        ? BlockCaption(identity, pane.Decoder->GetDisplayName(*pane.Block))
                                        : BlockCaption(identity);
        const int index = pages_->indexOf(pane.Page);
        // A tab caption's "&" would mark a shortcut letter.
        pages_->setTabText(index, QString::fromStdString(caption).replace(QLatin1Char('&'), QLatin1String("&&")));
        pages_->setTabToolTip(
            index, QString::fromStdString(BlockToolTip(*pane.Block, pane.FileName.toStdString())));
    }
}

void TfrmBaseViewer::ClosePane(int pane)
{
    const auto it = panes_.find(pane);
    if (it == panes_.end())
        return;
    TUpdateScope update(*this);
    // Copied because erasing destroys the map entry. The entry goes before Unload, so a call back
    // into this window no longer finds the pane, and a repeated ClosePane for it does nothing.
    TViewerPaneInfo info = it->second;
    panes_.erase(it);
    info.Frame->Unload();

    const int index = pages_->indexOf(info.Page);
    if (pages_->count() > 1 && index >= 0) {
        // The page to its right when the first tab goes, else the one to its left.
        QWidget *next = pages_->widget(index == 0 ? 1 : index - 1);
        pages_->removeTab(index);
        pages_->setCurrentWidget(next);
    } else if (index >= 0) {
        pages_->removeTab(index);
    }
    // removeTab only detaches the page; deleting it destroys the frame on it as well.
    delete info.Page;
    // A block that was open through two decoders may now have one view left, whose tab drops the
    // decoder's name.
    captionTabs();
}

void TfrmBaseViewer::CloseAllPanes()
{
    TUpdateScope update(*this);
    // ClosePane erases from panes_, so the loop takes the first entry afresh each time instead of
    // advancing an iterator.
    while (!panes_.empty())
        ClosePane(panes_.begin()->first);
}

void TfrmBaseViewer::CloseFilePanes(const QString &fileName)
{
    TUpdateScope update(*this);
    // The search restarts after each close because the iterator found is erased with its pane.
    // File names must match exactly as they were given to View.
    for (;;) {
        const auto it = std::find_if(panes_.begin(), panes_.end(),
                                     [&fileName](const auto &entry) { return entry.second.FileName == fileName; });
        if (it == panes_.end())
            break;
        ClosePane(it->first);
    }
}

void TfrmBaseViewer::ActivatePane(int pane)
{
    const auto it = panes_.find(pane);
    if (it == panes_.end()) {
        UpdateCaption();
        return;
    }
    pages_->setCurrentWidget(it->second.Page);
    if (!isVisible())
        show();
    raise();
    activateWindow();
}

int TfrmBaseViewer::paneOfPage(const QWidget *page) const
{
    if (!page)
        return -1;
    const QVariant number = page->property(kPaneProperty);
    return number.isValid() ? number.toInt() : -1;
}

int TfrmBaseViewer::ActivePaneNumber() const
{
    const int number = paneOfPage(pages_->currentWidget());
    // The map is checked too, since a page can still be on its tab while its pane is not yet
    // entered or already erased.
    return panes_.count(number) ? number : -1;
}

TViewerPaneInfo *TfrmBaseViewer::GetActivePane() const
{
    const auto it = panes_.find(ActivePaneNumber());
    // The cast lets this const method hand out a pane that can be changed. The pointer holds until
    // that pane is closed; opening or closing others does not move map entries.
    return it == panes_.end() ? nullptr : const_cast<TViewerPaneInfo *>(&it->second);
}

int TfrmBaseViewer::FindPane(const TBlock *block, const TDecoder *decoder) const
{
    // Compares addresses, not contents; a null decoder matches only a pane opened without one.
    for (const auto &[number, pane] : panes_)
        if (pane.Block == block && pane.Decoder == decoder)
            return number;
    return -1;
}

const TViewerPaneInfo *TfrmBaseViewer::Pane(int pane) const
{
    const auto it = panes_.find(pane);
    return it == panes_.end() ? nullptr : &it->second;
}

std::vector<int> TfrmBaseViewer::PaneNumbers() const
{
    std::vector<int> numbers;
    for (const auto &entry : panes_)
        numbers.push_back(entry.first);
    return numbers;
}

void TfrmBaseViewer::UpdateCaption()
{
    // The early return also skips the hiding below, so that too waits for the end of the bracket.
    if (updateLock_ >= 1)
        return;
    if (pages_->count() == 0)
        hide();
    const TViewerPaneInfo *pane = GetActivePane();
    if (!pane) {
        setWindowTitle(viewerName_);
        return;
    }
    setWindowTitle(QString::fromStdString(Format(
        "%s - %s in %s at %d", {viewerName_.toStdString(), blockCaption(*pane->Block).toStdString(),
                                QFileInfo(pane->FileName).fileName().toStdString(), pane->Block->Offset})));
}

bool TfrmBaseViewer::IsActionEnabled(int actionId) const
{
    const TViewerPaneInfo *pane = GetActivePane();
    // Without an active pane the zoom check is given a null picture, whereas ExecuteAction makes
    // no call at all.
    return IsZoomActionEnabled(pane ? pane->Frame->Picture() : nullptr, actionId);
}

void TfrmBaseViewer::ExecuteAction(int actionId)
{
    if (const TViewerPaneInfo *pane = GetActivePane())
        ExecuteZoomAction(pane->Frame->Picture(), actionId);
}
