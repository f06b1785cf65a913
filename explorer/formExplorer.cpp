/*
 * Wraps the explorer frame in a tool window and lets each WindowUpdated of the frame refresh both
 * caption and visibility, so the window disappears with its last file and comes back with the next
 * one.
 */
#include "formExplorer.h"

#include <QVBoxLayout>

TformExplorer::TformExplorer(TAnalyzer &analyzer, TSCUMMFileHandler &files, TStatus &status, const TLogger &log,
                             QWidget *parent)
    : TformChild(parent), frame_(new TframeExplorer(analyzer, files, status, log, this))
{
    setObjectName(QStringLiteral("frmExplorer"));
    setWindowTitle(QStringLiteral("Explorer"));
    resize(640, 380);
    setMinimumSize(400, 200);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    connect(frame_, &TframeExplorer::WindowUpdated, this, &TformExplorer::windowUpdated);
}

void TformExplorer::windowUpdated()
{
    setWindowTitle(frame_->Caption());
    setVisible(frame_->FileCount() > 0);
}
