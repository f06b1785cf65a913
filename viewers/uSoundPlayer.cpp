/*
 * Plays a copy of the decoded samples through an audio sink that reads from a QBuffer. The sink is
 * made at the first Play and kept until SetSound brings a new sound. A paused player is told from
 * a stopped one by the sink's suspended state, not by a flag of its own. The position is the frame
 * where the sink was started plus the time it has processed since.
 */
#include "uSoundPlayer.h"

#include "uSoundRecords.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include <algorithm>
#include <cstring>

TSoundPlayer::TSoundPlayer(QObject *parent) : QObject(parent)
{
    buffer_ = new QBuffer(this);
}

TSoundPlayer::~TSoundPlayer()
{
    // The sink and its buffer are both children, deleted after this body, so reading ends here
    // before the buffer can go.
    if (sink_)
        sink_->stop();
}

bool TSoundPlayer::OutputAvailable()
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

QString TSoundPlayer::Unavailable() const
{
    if (!OutputAvailable())
        return tr("Playback is unavailable: this machine has no audio output device.");
    if (bytes_.empty())
        return tr("Nothing to play.");
    return {};
}

void TSoundPlayer::SetSound(const TDecodedSound &sound)
{
    Stop();
    // A sink's format is fixed when it is made, so a sound with another rate or channel count
    // needs a new one.
    delete sink_;
    sink_ = nullptr;
    rate_ = sound.SampleRate;
    channels_ = std::max(sound.Channels, 1);
    // The sink takes the samples as the machine stores 16-bit values.
    bytes_.resize(sound.Samples.size() * 2);
    if (!sound.Samples.empty())
        std::memcpy(bytes_.data(), sound.Samples.data(), bytes_.size());
    // QBuffer ignores setData while it is open.
    buffer_->close();
    buffer_->setData(bytes_.data(), qsizetype(bytes_.size()));
    startFrame_ = 0;
}

void TSoundPlayer::makeSink()
{
    if (sink_)
        return;
    QAudioFormat format;
    format.setSampleRate(rate_);
    format.setChannelCount(channels_);
    format.setSampleFormat(QAudioFormat::Int16);
    sink_ = new QAudioSink(QMediaDevices::defaultAudioOutput(), format, this);
    connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::IdleState && playing_) {
            // The output has taken the last sample: back to the start. The
            // sink is not stopped here, so that what it holds is still heard.
            playing_ = false;
            startFrame_ = 0;
        }
        // Sent for each change of the sink's state, so one Play, Pause or Stop can raise the
        // signal more than once.
        emit StateChanged();
    });
}

void TSoundPlayer::Play()
{
    if (!Unavailable().isEmpty() || playing_)
        return;
    makeSink();
    if (sink_->state() == QAudio::SuspendedState) {
        sink_->resume();
    } else {
        sink_->stop();
        buffer_->close();
        buffer_->open(QIODevice::ReadOnly);
        // A frame is one 16-bit sample per channel: frame 1000 in stereo is byte 1000 * 2 * 2 =
        // 4000.
        buffer_->seek(startFrame_ * channels_ * 2);
        sink_->start(buffer_);
    }
    playing_ = true;
    emit StateChanged();
}

void TSoundPlayer::Pause()
{
    if (!playing_ || !sink_)
        return;
    sink_->suspend();
    playing_ = false;
    emit StateChanged();
}

void TSoundPlayer::Stop()
{
    // Read before the sink stops, which would lose the suspended state.
    const bool was = playing_ || (sink_ && sink_->state() == QAudio::SuspendedState);
    if (sink_)
        sink_->stop();
    playing_ = false;
    startFrame_ = 0;
    if (was)
        emit StateChanged();
}

bool TSoundPlayer::IsPlaying() const
{
    return playing_;
}

int64_t TSoundPlayer::FrameCount() const
{
    return channels_ > 0 ? int64_t(bytes_.size()) / (2 * channels_) : 0;
}

int64_t TSoundPlayer::Position() const
{
    if (!sink_ || sink_->state() == QAudio::StoppedState || sink_->state() == QAudio::IdleState || rate_ <= 0)
        return startFrame_;
    // At 44100 Hz, a start at frame 22050 and 500000 microseconds processed give 22050 + 22050 =
    // 44100.
    const int64_t played = sink_->processedUSecs() * rate_ / 1000000;
    return std::min(startFrame_ + played, FrameCount());
}

void TSoundPlayer::SetPosition(int64_t frame)
{
    const bool resume = playing_;
    // A paused sink is stopped too; otherwise the next Play would resume it at the old place.
    if (sink_)
        sink_->stop();
    // Play returns at once while this is set, so it is cleared before the restart below.
    playing_ = false;
    startFrame_ = std::clamp<int64_t>(frame, 0, FrameCount());
    if (resume)
        Play();
    else
        emit StateChanged();
}
