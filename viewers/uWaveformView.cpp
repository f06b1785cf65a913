/*
 * Draws a sound as one vertical line per pixel column and turns clicks into sample frames. frameAt
 * and xOf convert between columns and frames by the widget's current width, so a resize needs no
 * stored scale. The sound is borrowed through a raw pointer and must stay alive until SetSound
 * replaces it.
 */
#include "uWaveformView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TWaveformView::TWaveformView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("waveform"));
    setMinimumHeight(80);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TWaveformView::SetSound(const TDecodedSound *sound)
{
    sound_ = sound;
    playhead_ = 0;
    update();
}

void TWaveformView::SetPlayhead(int64_t frame)
{
    if (frame == playhead_)
        return;
    playhead_ = frame;
    update();
}

int64_t TWaveformView::frameAt(int x) const
{
    if (!sound_ || width() <= 0)
        return 0;
    // Widened to 64 bits before multiplying, so that long sounds do not overflow an int. With
    // 60000 frames on 600 pixels, x = 3 gives frame 300. The upper bound is one past the last
    // frame, which ColumnRange has to check for.
    return std::clamp<int64_t>(int64_t(x) * sound_->FrameCount() / width(), 0, sound_->FrameCount());
}

int TWaveformView::xOf(int64_t frame) const
{
    const int64_t frames = sound_ ? sound_->FrameCount() : 0;
    return frames > 0 ? int(frame * width() / frames) : 0;
}

std::pair<int16_t, int16_t> TWaveformView::ColumnRange(int x) const
{
    if (!sound_ || sound_->Samples.empty())
        return {0, 0};
    const size_t channels = size_t(std::max(sound_->Channels, 1));
    const size_t from = size_t(frameAt(x)) * channels;
    // Takes at least one whole frame: with 100 frames on 600 pixels, columns 3 and 4 both start at
    // frame 0, and without this only the first channel would count.
    const size_t to = std::max(from + channels, size_t(frameAt(x + 1)) * channels);
    if (from >= sound_->Samples.size())
        return {0, 0};
    int16_t low = sound_->Samples[from], high = low;
    for (size_t i = from; i < to && i < sound_->Samples.size(); ++i) {
        low = std::min(low, sound_->Samples[i]);
        high = std::max(high, sound_->Samples[i]);
    }
    return {low, high};
}

void TWaveformView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(16, 24, 32));
    const int waveHeight = std::max(height() - kMarkStrip, 1);
    const int middle = waveHeight / 2;
    painter.setPen(QColor(60, 70, 80));
    painter.drawLine(0, middle, width(), middle);
    if (!sound_)
        return;
    painter.setPen(QColor(90, 200, 120));
    for (int x = 0; x < width(); ++x) {
        const auto [low, high] = ColumnRange(x);
        // Full scale spans half the wave height: with middle = 40, a high of 16384 is drawn at y =
        // 20.
        painter.drawLine(x, middle - high * middle / 32768, x, middle - low * middle / 32768);
    }
    // The marks, with their texts under the waveform.
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    painter.setFont(small);
    for (const TSoundMark &mark : sound_->Marks) {
        const int x = xOf(mark.Frame);
        painter.setPen(QColor(230, 180, 60));
        painter.drawLine(x, 0, x, waveHeight);
        painter.drawText(QRect(x + 2, waveHeight, 200, kMarkStrip), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(mark.Text));
    }
    painter.setPen(QColor(240, 80, 80));
    const int head = xOf(playhead_);
    painter.drawLine(head, 0, head, waveHeight);
}

void TWaveformView::mousePressEvent(QMouseEvent *event)
{
    // The playhead does not move here; it changes only through SetPlayhead or SetSound.
    if (sound_ && event->button() == Qt::LeftButton)
        emit PlaceChosen(frameAt(int(event->position().x())));
}
