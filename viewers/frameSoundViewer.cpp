/*
 * Decodes one sound of a block at a time and shows it either as samples on a waveform page with
 * playback controls, or as text lines for MIDI and sound chip programs. Load counts the sounds,
 * fills the list and calls ShowSound, which sets content_ first because the format line and the
 * playback message both depend on it. refreshControls then brings the buttons, playhead, position
 * bar and times in line with the player; it runs after a sound is shown, on player state changes
 * and on a timer while playing. The updating_ flag marks changes made by code, so that the list
 * and the bar do not treat them as the user's choices.
 */
#include "frameSoundViewer.h"

#include "uDecoder.h"
#include "uErrors.h"
#include "uMidiFile.h"
#include "uSoundPlayer.h"
#include "uWaveformView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Steps of the position bar per second.
constexpr int kBarStepsPerSecond = 100;
// At 100 bar steps a second, 50 ms between refreshes moves the bar about five steps each time.
constexpr int kPositionRefreshMs = 50;

QString channelsText(int channels)
{
    return channels == 1 ? QStringLiteral("mono") : channels == 2 ? QStringLiteral("stereo")
                                                                  : QStringLiteral("%1 channels").arg(channels);
}

// Minutes, then seconds padded to five characters with zeros: 75.5 gives "1:15.50" and 3.2 gives
// "0:03.20".
QString timeText(double seconds)
{
    return QStringLiteral("%1:%2").arg(int(seconds) / 60).arg(seconds - 60 * (int(seconds) / 60), 5, 'f', 2, QChar('0'));
}

} // namespace

TfrmeSoundViewer::TfrmeSoundViewer(QWidget *parent) : TfrmeBaseViewer(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    cbSounds = new QComboBox(this);
    cbSounds->setObjectName(QStringLiteral("cbSounds"));
    lbFormat = new QLabel(this);
    lbFormat->setObjectName(QStringLiteral("lbFormat"));
    lbPlayback = new QLabel(this);
    lbPlayback->setObjectName(QStringLiteral("lbPlayback"));
    pages = new QStackedWidget(this);

    auto *samplesPage = new QWidget(pages);
    auto *samplesLayout = new QVBoxLayout(samplesPage);
    samplesLayout->setContentsMargins(0, 0, 0, 0);
    waveform = new TWaveformView(samplesPage);
    auto *controls = new QHBoxLayout;
    btnPlay = new QPushButton(tr("Play"), samplesPage);
    btnPlay->setObjectName(QStringLiteral("btnPlay"));
    btnPause = new QPushButton(tr("Pause"), samplesPage);
    btnPause->setObjectName(QStringLiteral("btnPause"));
    btnStop = new QPushButton(tr("Stop"), samplesPage);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    trackPosition = new QSlider(Qt::Horizontal, samplesPage);
    trackPosition->setObjectName(QStringLiteral("trackPosition"));
    lbPosition = new QLabel(samplesPage);
    lbPosition->setObjectName(QStringLiteral("lbPosition"));
    controls->addWidget(btnPlay);
    controls->addWidget(btnPause);
    controls->addWidget(btnStop);
    controls->addWidget(trackPosition, 1);
    controls->addWidget(lbPosition);
    lvMarks = new QListWidget(samplesPage);
    lvMarks->setObjectName(QStringLiteral("lvMarks"));
    lvMarks->setMaximumHeight(120);
    samplesLayout->addWidget(waveform, 1);
    samplesLayout->addLayout(controls);
    samplesLayout->addWidget(lvMarks);
    // The order of the two addWidget calls on pages matters: showSamples selects page 0 and
    // showText page 1 by number.
    pages->addWidget(samplesPage);

    memoEvents = new QPlainTextEdit(pages);
    memoEvents->setObjectName(QStringLiteral("memoEvents"));
    memoEvents->setReadOnly(true);
    memoEvents->setFont(QFont(QStringLiteral("Monospace")));
    pages->addWidget(memoEvents);

    layout->addWidget(cbSounds);
    layout->addWidget(lbFormat);
    layout->addWidget(pages, 1);
    layout->addWidget(lbPlayback);

    player_ = new TSoundPlayer(this);
    positionTimer_ = new QTimer(this);
    positionTimer_->setInterval(kPositionRefreshMs);
    connect(positionTimer_, &QTimer::timeout, this, &TfrmeSoundViewer::refreshControls);
    connect(player_, &TSoundPlayer::StateChanged, this, &TfrmeSoundViewer::refreshControls);
    connect(btnPlay, &QPushButton::clicked, player_, &TSoundPlayer::Play);
    connect(btnPause, &QPushButton::clicked, player_, &TSoundPlayer::Pause);
    connect(btnStop, &QPushButton::clicked, player_, &TSoundPlayer::Stop);
    // valueChanged is emitted for setValue calls from code as well as for the user's moves, so
    // positionChosen has to tell them apart through updating_.
    connect(trackPosition, &QSlider::valueChanged, this, &TfrmeSoundViewer::positionChosen);
    connect(waveform, &TWaveformView::PlaceChosen, player_, &TSoundPlayer::SetPosition);
    // Clearing the list gives index -1 and filling it makes the first entry current; the flag and
    // the range test keep both from starting a decode. The sound already shown is not decoded
    // again.
    connect(cbSounds, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!updating_ && index >= 0 && index != soundShown_)
            ShowSound(index);
    });
}

TfrmeSoundViewer::~TfrmeSoundViewer() = default;

bool TfrmeSoundViewer::Load(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    TfrmeBaseViewer::Load(fileName, block, decoder);
    // The cast gives null for a decoder of another kind, and ShowSound tests the same pointer, so
    // it refuses to work after such a Load.
    decoder_ = dynamic_cast<TSoundDecoder *>(decoder);
    if (!decoder_)
        return false;
    try {
        soundCount_ = decoder_->GetSoundCount(DecoderFileName(), block);
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
        return false;
    }
    // The first entry added to an empty combo box becomes current and emits its signal. Without
    // the flag that could decode sound 0 here, before the ShowSound call below does it.
    updating_ = true;
    cbSounds->clear();
    for (int n = 0; n < soundCount_; ++n)
        cbSounds->addItem(tr("Sound %1").arg(n + 1));
    cbSounds->setVisible(soundCount_ > 1);
    updating_ = false;
    // A block with no sounds is a successful load, not an error; nothing is decoded.
    if (soundCount_ < 1) {
        lbFormat->setText(tr("The block holds no sound."));
        return true;
    }
    return ShowSound(0);
}

// Only playback ends here. The decoded sound and the page on view stay as they are.
void TfrmeSoundViewer::Unload()
{
    positionTimer_->stop();
    player_->Stop();
}

bool TfrmeSoundViewer::ShowSound(int n)
{
    if (!decoder_ || n < 0 || n >= soundCount_)
        return false;
    // Playback stops before sound_ is replaced, so the old sound does not run on while the new one
    // is decoded.
    player_->Stop();
    try {
        content_ = decoder_->GetContent(DecoderFileName(), *Block(), n);
        if (content_ == TSoundContent::Midi) {
            showSequence(decoder_->DecodeMidi(DecoderFileName(), *Block(), n));
        } else if (content_ == TSoundContent::Program) {
            showProgram(decoder_->DecodeProgram(DecoderFileName(), *Block(), n));
        } else {
            sound_ = decoder_->DecodeSound(DecoderFileName(), *Block(), n);
            showSamples();
        }
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
        return false;
    }
    // Recorded only once decoding and showing have succeeded; after an exception the number of the
    // earlier sound stays.
    soundShown_ = n;
    // ShowSound can be called directly as well as from the list, so the list must follow to n. The
    // blocker keeps that from coming back as a new choice.
    const QSignalBlocker blocker(cbSounds);
    cbSounds->setCurrentIndex(n);
    return true;
}

void TfrmeSoundViewer::showSamples()
{
    sequenceText_.clear();
    pages->setCurrentIndex(0);
    // The waveform is given the address of the sound_ member, so sound_ must hold the decoded
    // sound before this call.
    waveform->SetSound(&sound_);
    player_->SetSound(sound_);
    lvMarks->clear();
    for (const TSoundMark &mark : sound_.Marks) {
        // A mark at frame 33075 of a 22050 Hz sound is listed at 1.5 s, "0:01.50". A rate of zero
        // puts the marks at 0 instead of dividing by it.
        const double seconds = sound_.SampleRate > 0 ? double(mark.Frame) / sound_.SampleRate : 0.0;
        lvMarks->addItem(QStringLiteral("%1  %2").arg(timeText(seconds), QString::fromStdString(mark.Text)));
    }
    lvMarks->setVisible(!sound_.Marks.empty());
    {
        // A new range or value would emit valueChanged and make positionChosen seek the player. A
        // sound of 2.5 s gets the range 0 to 250.
        const QSignalBlocker blocker(trackPosition);
        trackPosition->setRange(0, int(sound_.Seconds() * kBarStepsPerSecond));
        trackPosition->setValue(0);
    }
    lbFormat->setText(FormatText());
    refreshControls();
}

void TfrmeSoundViewer::showText(const QStringList &lines, const QString &title)
{
    // Text content has no samples, so an empty sound replaces the previous one here and in the
    // player; otherwise Sound() would still return the old samples.
    sound_ = TDecodedSound{};
    player_->SetSound(sound_);
    pages->setCurrentIndex(1);
    // Must be set before FormatText is called below, which returns this title for content other
    // than samples.
    sequenceText_ = title;
    memoEvents->setPlainText(lines.join(QLatin1Char('\n')));
    lbFormat->setText(FormatText());
    refreshControls();
}

void TfrmeSoundViewer::showProgram(const TSoundProgram &program)
{
    QStringList lines;
    for (const std::string &line : program.Lines)
        lines << QString::fromStdString(line);
    showText(lines, QString::fromStdString(program.Title));
}

void TfrmeSoundViewer::showSequence(const TMidiSequence &sequence)
{
    QStringList lines;
    for (const std::string &line : MidiListing(sequence.File))
        lines << QString::fromStdString(line);
    // The blank line and the heading appear only when there is something to list under them.
    if (!sequence.NotCarried.empty()) {
        lines << QString() << tr("Not carried by the written MIDI file:");
        for (const std::string &line : sequence.NotCarried)
            lines << QStringLiteral("  ") + QString::fromStdString(line);
    }
    const TMidiSummary summary = ReadMidiSummary(sequence.File, {});
    showText(lines, tr("MIDI sequence: format %1, %2 tracks, %3 events, %4 notes, %5 ticks a beat")
                        .arg(summary.Format)
                        .arg(summary.Tracks.size())
                        .arg(summary.Events())
                        .arg(summary.Notes())
                        .arg(summary.Division));
}

QString TfrmeSoundViewer::FormatText() const
{
    if (content_ != TSoundContent::Samples)
        return sequenceText_;
    return tr("%1 Hz, %2 bits, %3, %4 s (%5 frames), %6")
        .arg(sound_.SampleRate)
        .arg(sound_.SourceBits)
        .arg(channelsText(sound_.Channels))
        .arg(sound_.Seconds(), 0, 'f', 2)
        .arg(sound_.FrameCount())
        .arg(QString::fromStdString(sound_.Codec));
}

// The kind of content is tested before the player is asked, so MIDI and programs are refused
// whatever the state of the audio output. refreshControls takes an empty string as leave to enable
// the buttons.
QString TfrmeSoundViewer::PlaybackMessage() const
{
    if (content_ == TSoundContent::Midi)
        return tr("MIDI sequences are not played here; export one to play it.");
    if (content_ == TSoundContent::Program)
        return tr("Programs for a sound chip are listed here, not played.");
    return player_->Unavailable();
}

void TfrmeSoundViewer::refreshControls()
{
    const QString message = PlaybackMessage();
    const bool playable = message.isEmpty();
    lbPlayback->setText(message);
    lbPlayback->setVisible(!playable);
    btnPlay->setEnabled(playable && !player_->IsPlaying());
    btnPause->setEnabled(playable && player_->IsPlaying());
    btnStop->setEnabled(playable);
    // The timer calls this method too, so refreshing goes on while the player plays and ends at
    // the first call that finds it stopped or paused.
    if (player_->IsPlaying())
        positionTimer_->start();
    else
        positionTimer_->stop();
    const int64_t frame = player_->Position();
    waveform->SetPlayhead(frame);
    const double seconds = sound_.SampleRate > 0 ? double(frame) / sound_.SampleRate : 0.0;
    // The bar is coarser than the frames, so its value must not go back to the player. At 22050 Hz
    // frame 33100 becomes step 150, which positionChosen would turn into a seek back to frame
    // 33075.
    updating_ = true;
    trackPosition->setValue(int(seconds * kBarStepsPerSecond));
    updating_ = false;
    lbPosition->setText(QStringLiteral("%1 / %2").arg(timeText(seconds), timeText(sound_.Seconds())));
}

void TfrmeSoundViewer::positionChosen(int value)
{
    if (updating_ || sound_.SampleRate <= 0)
        return;
    // Step 150 at 22050 Hz is frame 33075. The product needs 64 bits: ten minutes at 44100 Hz is
    // 60000 steps, and 60000 * 44100 is already beyond a 32-bit int.
    player_->SetPosition(int64_t(value) * sound_.SampleRate / kBarStepsPerSecond);
}
