/*
 * Puts a play button, a position slider and a read-only frame number below the video panes and
 * keeps them in step with the active one. The pane owns the playback state: its StateChanged
 * signal, or UpdateCaption, runs showPaneState, which copies that state into the controls. In the
 * other direction, positionChosen asks the pane to draw a frame and playClicked starts or pauses
 * it. updating_ and a signal blocker keep the first path from setting off the second.
 */
#include "formVideoViewer.h"

#include "frameVideoViewer.h"
#include "uDecoderRecords.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

int TfrmVideoViewer::KindNumber()
{
    return dkVideo;
}

TfrmVideoViewer::TfrmVideoViewer(const TViewerEnvironment &environment, QWidget *parent)
    : TfrmBaseViewer(environment, ViewerName(), parent)
{
    setObjectName(QStringLiteral("frmVideoViewer"));
    auto *panel = new QWidget(this);
    panel->setFixedHeight(31);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(2, 2, 2, 2);
    btnPlay = new QPushButton(tr("Play"), panel);
    btnPlay->setObjectName(QStringLiteral("btnPlay"));
    trackPosition = new QSlider(Qt::Horizontal, panel);
    trackPosition->setObjectName(QStringLiteral("trackPosition"));
    trackPosition->setSingleStep(1);
    trackPosition->setPageStep(1);
    trackPosition->setTickPosition(QSlider::NoTicks);
    trackPosition->setStyleSheet(QStringLiteral("QSlider::handle:horizontal { width: 18px; }"));
    edPosition = new QLineEdit(panel);
    edPosition->setObjectName(QStringLiteral("edPosition"));
    edPosition->setFixedWidth(49);
    edPosition->setReadOnly(true);
    row->addWidget(btnPlay);
    row->addWidget(trackPosition, 1);
    row->addWidget(edPosition);
    MainLayout()->addWidget(panel);
    connect(trackPosition, &QSlider::valueChanged, this, &TfrmVideoViewer::positionChosen);
    connect(btnPlay, &QPushButton::clicked, this, &TfrmVideoViewer::playClicked);
}

TfrmeBaseViewer *TfrmVideoViewer::CreateFrame(QWidget *page)
{
    auto *frame = new TfrmeVideoViewer(page);
    // Other panes may signal too; their changes must not overwrite the controls, which describe
    // the active pane.
    connect(frame, &TfrmeVideoViewer::StateChanged, this, [this, frame] {
        if (frame == ActiveFrame())
            showPaneState();
    });
    return frame;
}

TfrmeVideoViewer *TfrmVideoViewer::ActiveFrame() const
{
    const TViewerPaneInfo *pane = GetActivePane();
    return pane ? static_cast<TfrmeVideoViewer *>(pane->Frame) : nullptr;
}

void TfrmVideoViewer::UpdateCaption()
{
    TfrmBaseViewer::UpdateCaption();
    showPaneState();
}

void TfrmVideoViewer::showPaneState()
{
    const TfrmeVideoViewer *frame = ActiveFrame();
    updating_ = true;
    {
        const QSignalBlocker blocker(trackPosition);
        // Frames count from 0, so 100 frames give a maximum of 99. The maximum is set before the
        // value because the slider clamps the value to its range.
        trackPosition->setMaximum(frame ? frame->FrameCount() - 1 : -1);
        trackPosition->setValue(frame ? frame->FrameShown() : -1);
    }
    if (frame && frame->FrameShown() >= 0)
        edPosition->setText(QString::number(frame->FrameShown()));
    btnPlay->setText(frame && frame->IsPlaying() ? tr("Pause") : tr("Play"));
    // Disabled without a pane or with no frames, so there is nothing to start.
    btnPlay->setEnabled(frame && frame->FrameCount() > 0);
    updating_ = false;
}

void TfrmVideoViewer::positionChosen(int position)
{
    if (updating_)
        return;
    edPosition->setText(QString::number(position));
    TfrmeVideoViewer *frame = ActiveFrame();
    // Skips the drawing when the pane already shows this frame.
    if (frame && position != frame->FrameShown())
        frame->DrawFrame(position);
}

void TfrmVideoViewer::playClicked()
{
    TfrmeVideoViewer *frame = ActiveFrame();
    if (!frame)
        return;
    // The caption is not changed here; showPaneState sets it from IsPlaying().
    if (frame->IsPlaying())
        frame->Pause();
    else
        frame->Play();
}
