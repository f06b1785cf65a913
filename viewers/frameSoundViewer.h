#pragma once
// A sound viewer pane. Sampled sound: the format line (rate, bits,
// channels, length), the waveform with the sound's marks under it and the
// list of marks, play / pause / stop and a position bar through the audio
// output (a line says so when the machine has none). A MIDI sequence: its
// tracks and events as text, and what the written file cannot carry. A
// program for a sound chip: its commands as text. A block of several
// sounds chooses one in a list.
#include "frameBaseViewer.h"
#include "uSoundRecords.h"

#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTimer;
class TSoundDecoder;
class TSoundPlayer;
class TWaveformView;

class TfrmeSoundViewer : public TfrmeBaseViewer {
    Q_OBJECT
public:
    explicit TfrmeSoundViewer(QWidget *parent = nullptr);
    ~TfrmeSoundViewer() override;

    // Shows the block's first sound. False for a decoder of another kind or
    // when decoding fails (reported).
    bool Load(const QString &fileName, TBlock &block, TDecoder *decoder) override;
    // Stops playing.
    void Unload() override;

    // Shows sound n of the block; false when decoding fails (reported).
    bool ShowSound(int n);
    int SoundCount() const { return soundCount_; }
    int SoundShown() const { return soundShown_; }
    bool ShowsMidi() const { return content_ == TSoundContent::Midi; }
    bool ShowsProgram() const { return content_ == TSoundContent::Program; }
    // The samples shown (empty for a sequence).
    const TDecodedSound &Sound() const { return sound_; }

    // "22050 Hz, 16 bits, stereo, 2.50 s (55125 frames), PCM", the
    // sequence's format and counts, or the program's title.
    QString FormatText() const;
    // Empty when the sound can be played, else why not.
    QString PlaybackMessage() const;
    TSoundPlayer *Player() const { return player_; }

    QComboBox *SoundList() const { return cbSounds; }
    QLabel *FormatLabel() const { return lbFormat; }
    QLabel *PlaybackLabel() const { return lbPlayback; }
    TWaveformView *Waveform() const { return waveform; }
    QListWidget *MarkList() const { return lvMarks; }
    QPlainTextEdit *EventText() const { return memoEvents; }
    QPushButton *PlayButton() const { return btnPlay; }
    QPushButton *PauseButton() const { return btnPause; }
    QPushButton *StopButton() const { return btnStop; }
    QSlider *PositionBar() const { return trackPosition; }

private:
    void showSamples();
    void showSequence(const TMidiSequence &sequence);
    void showProgram(const TSoundProgram &program);
    void showText(const QStringList &lines, const QString &title);
    void refreshControls();
    void positionChosen(int value);

    QComboBox *cbSounds = nullptr;
    QLabel *lbFormat = nullptr;
    QLabel *lbPlayback = nullptr;
    QStackedWidget *pages = nullptr;
    TWaveformView *waveform = nullptr;
    QListWidget *lvMarks = nullptr;
    QPlainTextEdit *memoEvents = nullptr;
    QPushButton *btnPlay = nullptr;
    QPushButton *btnPause = nullptr;
    QPushButton *btnStop = nullptr;
    QSlider *trackPosition = nullptr;
    QLabel *lbPosition = nullptr;
    QTimer *positionTimer_ = nullptr;
    TSoundPlayer *player_ = nullptr;

    TSoundDecoder *decoder_ = nullptr;
    TDecodedSound sound_;
    QString sequenceText_;
    int soundCount_ = 0;
    int soundShown_ = -1;
    TSoundContent content_ = TSoundContent::Samples;
    bool updating_ = false;
};
