#include "frameExplorer.h"

#include "frameExplorerPage.h"
#include "uAnalyzer.h"
#include "uErrors.h"
#include "uFileHandler.h"
#include "uFileNameRules.h"
#include "uFormat.h"
#include "uPathTails.h"
#include "uStatus.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// "Name (*.a)|*.a|Other (*.*)|*.*" as the dialogs want it: "Name (*.a);;Other (*.*)".
QString dialogFilter(const std::string &pairs)
{
    const QStringList parts = QString::fromStdString(pairs).split(QLatin1Char('|'));
    QStringList names;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        names << parts[i];
    return names.join(QStringLiteral(";;"));
}

}  // namespace

TframeExplorer::TframeExplorer(TAnalyzer &analyzer, TSCUMMFileHandler &files, TStatus &status, const TLogger &log,
                               QWidget *parent)
    : QWidget(parent), analyzer_(analyzer), files_(files), status_(status), log_(log), pages_(new QTabWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);
    pages_->setObjectName(QStringLiteral("PageControl"));
    pages_->setDocumentMode(true);
    connect(pages_, &QTabWidget::currentChanged, this, [this](int) { updateWindow(); });
}

TframeExplorer::~TframeExplorer()
{
    ++updateLock_;  // no reports while the pages go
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

void TframeExplorer::AddFile(const QString &fileName)
{
    if (HasFile(fileName)) {
        ShowFile(fileName);
        return;
    }
    BeginUpdate();
    auto *page = new TframeExplorerPage(analyzer_, files_, status_, log_);
    page->setObjectName(QString::fromStdString(Format("Explorer%d", {nextId_++})));
    try {
        page->LoadFile(fileName.toStdString());
    } catch (...) {
        delete page;
        EndUpdate();
        throw;
    }
    connect(page, &TframeExplorerPage::BlockSelected, this, &TframeExplorer::pageSelected);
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
    removePage(page);
    captionTabs();
    EndUpdate();
}

void TframeExplorer::captionTabs()
{
    QStringList paths;
    for (int tab = 0; tab < pages_->count(); ++tab)
        paths.append(pages_->tabToolTip(tab));
    const QStringList captions = DistinctPathTails(paths);
    for (int tab = 0; tab < pages_->count(); ++tab)
        pages_->setTabText(tab, QString(captions[tab]).replace(u'&', QStringLiteral("&&")));
}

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
    if (page == CurrentPage())
        emit BlockFocused(QString::fromStdString(page->FileName()), block);
}

bool TframeExplorer::IsActionEnabled(int actionId) const
{
    switch (actionId) {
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
    if (!IsActionEnabled(actionId))
        return;
    if (actionId == ActionID::ToolsHexViewer)
        hexViewer_(CurrentFileName(), FocusedBlock());
    else if (actionId == ActionID::ToolsFileDump)
        dumpFile();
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
    const QString offered = QString::fromStdString(DumpFileName(*block));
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
