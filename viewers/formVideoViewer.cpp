/*
 * Steers the video frame of the active pane from one shared row of controls. Clicks and slider
 * moves go to whichever frame ActiveFrame returns at that moment. When that frame emits
 * StateChanged, or the window updates its caption, showPaneState sets the controls again from the
 * frame's count, shown frame and playing state. While it writes them, slider changes must not come
 * back as orders to draw, which the signal blocker and updating_ ensure.
 */
#include "formVideoViewer.h"

#include "frameVideoViewer.h"
#include "uDecoderRecords.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>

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
    btnFirst = addStepButton(panel, QStringLiteral("btnFirst"), QStyle::SP_MediaSkipBackward, tr("First frame"),
                             &TfrmeVideoViewer::First);
    btnPrevious = addStepButton(panel, QStringLiteral("btnPrevious"), QStyle::SP_MediaSeekBackward,
                                tr("Previous frame"), &TfrmeVideoViewer::Previous);
    btnPlay = new QPushButton(tr("Play"), panel);
    btnPlay->setObjectName(QStringLiteral("btnPlay"));
    btnNext = addStepButton(panel, QStringLiteral("btnNext"), QStyle::SP_MediaSeekForward, tr("Next frame"),
                            &TfrmeVideoViewer::Next);
    btnLast = addStepButton(panel, QStringLiteral("btnLast"), QStyle::SP_MediaSkipForward, tr("Last frame"),
                            &TfrmeVideoViewer::Last);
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
    row->addWidget(btnFirst);
    row->addWidget(btnPrevious);
    row->addWidget(btnPlay);
    row->addWidget(btnNext);
    row->addWidget(btnLast);
    row->addWidget(trackPosition, 1);
    row->addWidget(edPosition);
    MainLayout()->addWidget(panel);
    connect(trackPosition, &QSlider::valueChanged, this, &TfrmVideoViewer::positionChosen);
    connect(btnPlay, &QPushButton::clicked, this, &TfrmVideoViewer::playClicked);
}

// The step argument is the TfrmeVideoViewer method that the button calls on a click; its bool
// result is ignored.
QPushButton *TfrmVideoViewer::addStepButton(QWidget *panel, const QString &name, int icon, const QString &tip,
                                            bool (TfrmeVideoViewer::*step)())
{
    auto *button = new QPushButton(panel);
    button->setObjectName(name);
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    // The frame is looked up at each click, not kept, so the button follows the active pane and
    // does nothing when there is none.
    connect(button, &QPushButton::clicked, this, [this, step] {
        if (TfrmeVideoViewer *frame = ActiveFrame())
            (frame->*step)();
    });
    return button;
}

TfrmeBaseViewer *TfrmVideoViewer::CreateFrame(QWidget *page)
{
    auto *frame = new TfrmeVideoViewer(page);
    // Frames in other panes may change state too, but only the active one may set the shared
    // controls.
    connect(frame, &TfrmeVideoViewer::StateChanged, this, [this, frame] {
        if (frame == ActiveFrame())
            showPaneState();
    });
    return frame;
}

TfrmeVideoViewer *TfrmVideoViewer::ActiveFrame() const
{
    const TViewerPaneInfo *pane = GetActivePane();
    // The cast relies on CreateFrame, which makes only TfrmeVideoViewer frames for this window.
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
        // Without frames the track bar has the one position -1, and nothing
        // to move to.
        const int count = frame ? frame->FrameCount() : 0;
        // Frames count from 0: five frames give the range 0 to 4, and none gives -1 to -1.
        trackPosition->setRange(count > 0 ? 0 : -1, count - 1);
        trackPosition->setValue(frame ? frame->FrameShown() : -1);
        trackPosition->setEnabled(count > 0);
    }
    // Here -1 stands for no frame. With five frames last is 4: at frame 0 only the forward buttons
    // work, at frame 4 only the backward ones, and with no frame shown all four are off while Play
    // stays on.
    const int shown = frame ? frame->FrameShown() : -1;
    const int last = frame ? frame->FrameCount() - 1 : -1;
    edPosition->setText(shown >= 0 ? QString::number(shown) : QString());
    btnPlay->setText(frame && frame->IsPlaying() ? tr("Pause") : tr("Play"));
    btnPlay->setEnabled(last >= 0);
    btnFirst->setEnabled(shown > 0);
    btnPrevious->setEnabled(shown > 0);
    btnNext->setEnabled(shown >= 0 && shown < last);
    btnLast->setEnabled(shown >= 0 && shown < last);
    updating_ = false;
}

void TfrmVideoViewer::positionChosen(int position)
{
    if (updating_)
        return;
    TfrmeVideoViewer *frame = ActiveFrame();
    // A negative position is that of the empty track bar, not a frame.
    if (!frame || position < 0)
        return;
    edPosition->setText(QString::number(position));
    // A frame that is already shown is not drawn again.
    if (position != frame->FrameShown())
        frame->DrawFrame(position);
}

void TfrmVideoViewer::playClicked()
{
    TfrmeVideoViewer *frame = ActiveFrame();
    if (!frame)
        return;
    if (frame->IsPlaying())
        frame->Pause();
    else
        frame->Play();
}
