#pragma once
// The video compression dialog: the encoders an AVI file can take, what each
// supports and the frame sizes it accepts, with quality, data-rate and
// key-frame options. TVideoCodecDialog makes the window for one Execute.
#include "uCodecChoice.h"

#include <QDialog>

#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSlider;

class TfrmVideoCodecDialog : public QDialog {
    Q_OBJECT
public:
    // Works on a copy of the choice.
    TfrmVideoCodecDialog(const TCompressorChoice &choice, QWidget *parent = nullptr);

    // The choice as OK leaves it.
    TCompressorChoice Result() const;

    QListWidget *Compressors() const { return listCompressors_; }
    QListWidget *Restrictions() const { return listRestrictions_; }

public slots:
    void ShowSelected();
    void QualityEdited();
    void NumberEdited();
    void ShowAbout();

private:
    void build();
    void fillCompressors();
    void setOptionsFromChoice();
    void enableOptions(bool quality, bool dataRate, bool keyFrames);
    const TVideoCodecEntry *selectedEntry() const;

    TCompressorChoice choice_;
    std::vector<TVideoCodecEntry> entries_;
    // Each encoder's restrictions, probed when it is first chosen.
    std::map<std::string, std::vector<std::string>> restrictions_;
    QListWidget *listCompressors_ = nullptr;
    QListWidget *listRestrictions_ = nullptr;
    QLabel *lbDeltaFramesResult_ = nullptr;
    QLabel *lbFourCCResult_ = nullptr;
    QLabel *lbDriverNameResult_ = nullptr;
    QLabel *lbQuality_ = nullptr;
    QSlider *trackQuality_ = nullptr;
    QLineEdit *edQuality_ = nullptr;
    QCheckBox *xbTargetDataRate_ = nullptr;
    QLineEdit *edTargetDataRate_ = nullptr;
    QLabel *lbTargetDataRate_ = nullptr;
    QCheckBox *xbKeyframes_ = nullptr;
    QLineEdit *edKeyframes_ = nullptr;
    QLabel *lbKeyframes_ = nullptr;
    QPushButton *btnConfigure_ = nullptr;
    QPushButton *btnAbout_ = nullptr;
};

// The non-visual side: a title and a choice; Execute shows the window and
// takes the new choice on OK.
class TVideoCodecDialog {
public:
    explicit TVideoCodecDialog(QWidget *parent = nullptr) : parent_(parent) {}
    bool Execute();

    QString Title = QStringLiteral("Choose Video Compression");
    TCompressorChoice Choice;

private:
    QWidget *parent_;
};
