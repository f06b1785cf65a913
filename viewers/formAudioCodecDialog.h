#pragma once
// The audio compression dialog: the audio encoders an AVI file can take (the
// format tags) and, for the one selected, its formats at the video's sample
// rate, with what each format needs. TAudioCodecDialog makes the window for
// one Execute.
#include "uCodecChoice.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

class TfrmAudioCodecDialog : public QDialog {
    Q_OBJECT
public:
    TfrmAudioCodecDialog(const TAudioChoice &choice, int32_t sampleRate, int32_t channels, QWidget *parent = nullptr);

    // The choice of the selected format (valid while OK is enabled).
    TAudioChoice Result() const;

    QListWidget *Tags() const { return listCompressors_; }
    QTreeWidget *Formats() const { return listFormats_; }
    QPushButton *OKButton() const { return btnOK_; }

public slots:
    void ShowSelectedTag();
    void ShowSelectedFormat();

private:
    void build();
    const TAudioCodecEntry *selectedTag() const;

    std::vector<TAudioCodecEntry> tags_;
    QListWidget *listCompressors_ = nullptr;
    QTreeWidget *listFormats_ = nullptr;
    QCheckBox *xbShowAll_ = nullptr;
    QLabel *lbDriverNameResult_ = nullptr;
    QLabel *lbFormatIDResult_ = nullptr;
    QLabel *lbBytesPerBlockResult_ = nullptr;
    QLabel *lbDataRateResult_ = nullptr;
    QLabel *lbGranularityResult_ = nullptr;
    QPushButton *btnOK_ = nullptr;
};

// The non-visual side: a title and a choice; Execute shows the window and
// takes the choice on OK. Otherwise the choice becomes PCM.
class TAudioCodecDialog {
public:
    explicit TAudioCodecDialog(QWidget *parent = nullptr) : parent_(parent) {}
    bool Execute();

    QString Title = QStringLiteral("Choose Audio Compression");
    bool AllowShowAll = true;
    TAudioChoice Choice;
    int32_t SampleRate = 22050;
    int32_t Channels = 2;

private:
    QWidget *parent_;
};
