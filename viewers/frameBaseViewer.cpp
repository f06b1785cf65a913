/*
 * Keeps the state viewer frames have in common: the block, its decoder and the error record, with
 * errors sent to the owner's log. Load resets that record, so it must run before a new block's
 * failures are reported.
 */
#include "uLogger.h"
#include "frameBaseViewer.h"

#include "uFormat.h"

TfrmeBaseViewer::TfrmeBaseViewer(QWidget *parent) : QWidget(parent) {}

TfrmeBaseViewer::~TfrmeBaseViewer() = default;

void TfrmeBaseViewer::ReportError(const QString &message)
{
    // Set before the log is looked at, so HasError also tells of failures in a frame without a
    // log.
    error_ = true;
    if (log_)
        log_->Error(Format("[%s] %s", {ownerName_.toStdString(), message.toStdString()}));
}

void TfrmeBaseViewer::ReportPictureFailure(const QString &picture, const std::string &reason)
{
    if (failedPictures_.insert(picture).second)
        ReportError(picture + QStringLiteral(": ") + QString::fromStdString(reason));
}

bool TfrmeBaseViewer::Load(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    fileName_ = fileName;
    // Only the address is kept, so the block must outlive its use through this frame.
    block_ = &block;
    decoder_ = decoder;
    error_ = false;
    failedPictures_.clear();
    return true;
}

void TfrmeBaseViewer::Unload() {}

void TfrmeBaseViewer::SetOwner(const QString &viewerName, const TLogger *log)
{
    ownerName_ = viewerName;
    log_ = log;
}
