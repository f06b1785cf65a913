#pragma once
// Plays 16-bit samples through the system's default audio output. Without
// an output device (a headless machine, the tests) it says so and plays
// nothing.
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QAudioSink;
class QBuffer;
struct TDecodedSound;

class TSoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit TSoundPlayer(QObject *parent = nullptr);
    ~TSoundPlayer() override;

    // Whether the machine has an audio output to play to.
    static bool OutputAvailable();
    // Why nothing plays, empty when something can.
    QString Unavailable() const;

    // Takes the samples to play (the position goes back to the start).
    void SetSound(const TDecodedSound &sound);
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const;
    // The place played, in sample frames from the start; set while stopped
    // or playing.
    int64_t Position() const;
    void SetPosition(int64_t frame);
    int64_t FrameCount() const;

signals:
    // Playing started, paused, stopped or reached the end.
    void StateChanged();

private:
    void makeSink();

    std::vector<char> bytes_;
    int32_t rate_ = 0;
    int32_t channels_ = 0;
    QBuffer *buffer_ = nullptr;
    QAudioSink *sink_ = nullptr;
    int64_t startFrame_ = 0;  // where the sink started in the buffer
    bool playing_ = false;
};
