/*
 * Extends Qt's own save dialog with a fixed-height strip of two buttons and two labels, added as a
 * new bottom row of the dialog's grid. Each button opens a codec dialog on a copy of the stored
 * choice, and the choice and its label change only if that dialog is confirmed. Execute runs the
 * dialog modally; accept stands between the Save button and Qt's own handling, so that a missing
 * video compressor must be confirmed first. Callers set the compressor and sound format before
 * Execute and read the choices and FileName after it returns true.
 */
#include "compSaveVideoDialog.h"

#include "formAudioCodecDialog.h"
#include "formVideoCodecDialog.h"
#include "uFormat.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

// Two 24-pixel buttons at y = 8 and y = 36 end at 60, and 8 pixels of margin below them make 68. A
// change to the button positions in the constructor must be matched here.
constexpr int kPanelHeight = 68;
constexpr int kButtonWidth = 120;

} // namespace

const char *TSaveVideoDialog::UncompressedWarning()
{
    return "You have chosen to save uncompressed video. Please note that uncompressed video may require a lot of "
           "disk space and, due to high bandwidth, may not play back smoothly. Also note that due to various issues "
           "with the AVI specification and player implementations, any AVI file exceeding 1GB will be split into "
           "segments.";
}

TSaveVideoDialog::TSaveVideoDialog(QWidget *parent) : QFileDialog(parent)
{
    // The panel goes into the dialog's own layout, which the platform's
    // native dialog would not have.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters({QStringLiteral("AVI files (*.avi)"), QStringLiteral("All files (*.*)")});
    selectNameFilter(QStringLiteral("AVI files (*.avi)"));

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("CompressionPanel"));
    panel_->setFixedHeight(kPanelHeight);
    videoButton_ = new QPushButton(QStringLiteral("Video Compression..."), panel_);
    videoButton_->setObjectName(QStringLiteral("VideoCompButton"));
    audioButton_ = new QPushButton(QStringLiteral("Audio Compression..."), panel_);
    audioButton_->setObjectName(QStringLiteral("AudioCompButton"));
    // The buttons are as wide as their captions need, the labels beside them.
    const int buttonWidth = std::max({kButtonWidth, videoButton_->sizeHint().width(), audioButton_->sizeHint().width()});
    videoButton_->setGeometry(8, 8, buttonWidth, 24);
    audioButton_->setGeometry(8, 36, buttonWidth, 24);
    videoLabel_ = new QLabel(QStringLiteral("n/a"), panel_);
    videoLabel_->setObjectName(QStringLiteral("VideoCompLabel"));
    videoLabel_->move(20 + buttonWidth, 14);
    audioLabel_ = new QLabel(QStringLiteral("n/a"), panel_);
    audioLabel_->setObjectName(QStringLiteral("AudioCompLabel"));
    audioLabel_->move(20 + buttonWidth, 42);
    // The new row spans all columns. The panel's children are placed by hand, so the layout moves
    // the panel but not what is on it.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(panel_, grid->rowCount(), 0, 1, grid->columnCount());
    connect(videoButton_, &QPushButton::clicked, this, &TSaveVideoDialog::ChooseVideoCompression);
    connect(audioButton_, &QPushButton::clicked, this, &TSaveVideoDialog::ChooseAudioCompression);
}

void TSaveVideoDialog::SetCompressorChoice(const TCompressorChoice &choice)
{
    compressor_ = choice;
    refreshVideoLabel();
}

void TSaveVideoDialog::SetAudioFormatSource(int32_t sampleRate, int32_t channels)
{
    sampleRate_ = sampleRate;
    channels_ = channels;
}

void TSaveVideoDialog::refreshVideoLabel()
{
    // The label is in no layout, so it must be resized by hand or a longer name would be cut off.
    videoLabel_->setText(QString::fromStdString(CompressorName(compressor_.Encoder)));
    videoLabel_->adjustSize();
}

bool TSaveVideoDialog::Execute()
{
    refreshVideoLabel();
    if (exec() == QDialog::Accepted)
        return true;
    // Only the compressor is reset; the audio choice survives a cancel. The label catches up at
    // the next Execute.
    compressor_ = TCompressorChoice{};
    return false;
}

QString TSaveVideoDialog::FileName() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void TSaveVideoDialog::accept()
{
    // Leaving with uncompressed video takes a confirmation.
    if (compressor_.Encoder.empty()) {
        const QString text = QString::fromLatin1(UncompressedWarning());
        // Refusing returns before the base accept, which leaves the dialog open with the file name
        // still entered. The question comes before Qt's own checks of the name, so it is asked
        // again on each attempt to save.
        const bool ok = confirmUncompressed_ ? confirmUncompressed_(text)
                                             : QMessageBox::warning(this, QStringLiteral("Warning"), text,
                                                                    QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
        if (!ok)
            return;
    }
    QFileDialog::accept();
}

void TSaveVideoDialog::ChooseVideoCompression()
{
    TVideoCodecDialog dialog(this);
    // The codec dialog works on a copy, so cancelling it leaves the compressor as it was.
    dialog.Choice = compressor_;
    if (dialog.Execute()) {
        compressor_ = dialog.Choice;
        refreshVideoLabel();
    }
}

void TSaveVideoDialog::ChooseAudioCompression()
{
    TAudioCodecDialog dialog(this);
    dialog.Choice = audio_;
    dialog.SampleRate = sampleRate_;
    dialog.Channels = channels_;
    // TAudioCodecDialog resets its own Choice to PCM on cancel, so it may be copied back only on
    // true.
    if (dialog.Execute()) {
        audio_ = dialog.Choice;
        audioLabel_->setText(QString::fromStdString(Format(
            "%s - %s", {AudioTagName(audio_), AudioFormatName(audio_, sampleRate_, channels_)})));
        audioLabel_->adjustSize();
    }
}
