#pragma once
// The save dialog of the AVI export: a save-file dialog with a compression
// panel below its controls, from which the video compressor and audio format
// dialogs are opened.
#include "uCodecChoice.h"

#include <QFileDialog>

#include <functional>

class QLabel;
class QPushButton;
class QWidget;

class TSaveVideoDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit TSaveVideoDialog(QWidget *parent = nullptr);

    // Shows the dialog; true when a file name was chosen. A cancelled dialog
    // forgets the compressor choice.
    bool Execute();
    QString FileName() const;

    const TCompressorChoice &CompressorChoice() const { return compressor_; }
    void SetCompressorChoice(const TCompressorChoice &choice);
    const TAudioChoice &AudioChoice() const { return audio_; }
    // The video's sound, which the audio formats are offered for.
    void SetAudioFormatSource(int32_t sampleRate, int32_t channels);

    // The uncompressed-video warning, OK (true) or Cancel; replaceable (tests).
    using TConfirm = std::function<bool(const QString &text)>;
    void SetUncompressedWarning(TConfirm confirm) { confirmUncompressed_ = std::move(confirm); }

    QLabel *VideoCompLabel() const { return videoLabel_; }
    QLabel *AudioCompLabel() const { return audioLabel_; }

    static const char *UncompressedWarning();

public slots:
    void accept() override;
    void ChooseVideoCompression();
    void ChooseAudioCompression();

private:
    void refreshVideoLabel();

    TCompressorChoice compressor_;
    TAudioChoice audio_;
    int32_t sampleRate_ = 22050;
    int32_t channels_ = 2;
    QWidget *panel_ = nullptr;
    QPushButton *videoButton_ = nullptr;
    QPushButton *audioButton_ = nullptr;
    QLabel *videoLabel_ = nullptr;
    QLabel *audioLabel_ = nullptr;
    TConfirm confirmUncompressed_;
};
