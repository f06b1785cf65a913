/*
 * Draws a sample text with the block's font and shows it in a zoomable view. A change to the text,
 * typed or set by a method, raises textChanged, which runs drawSample. Load holds that signal back
 * while it puts in the default text, then draws once itself. A failed drawing is reported and
 * leaves the last bitmap_ in place.
 */
#include "frameFontViewer.h"

#include "uDecoder.h"
#include "uErrors.h"
#include "uFontText.h"
#include "compPictureView.h"
#include "uViewerBitmaps.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kSampleLines = 3;

} // namespace

QString TfrmeFontViewer::DefaultSample()
{
    return QString::fromLatin1(kFontSampleText);
}

TfrmeFontViewer::TfrmeFontViewer(QWidget *parent) : TfrmeBaseViewer(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    edSample = new QPlainTextEdit(this);
    edSample->setObjectName(QStringLiteral("edSample"));
    edSample->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Room for kSampleLines lines plus 12 pixels: a line spacing of 15 gives 57.
    edSample->setFixedHeight(edSample->fontMetrics().lineSpacing() * kSampleLines + 12);
    layout->addWidget(edSample);
    imgText = new TPictureView(this);
    imgText->setObjectName(QStringLiteral("imgText"));
    imgText->SetZoomLevels(MinZoom, MaxZoom);
    imgText->SetZoomLevel(StartZoom);
    layout->addWidget(imgText, 1);
    connect(edSample, &QPlainTextEdit::textChanged, this, &TfrmeFontViewer::drawSample);
}

bool TfrmeFontViewer::Load(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    TfrmeBaseViewer::Load(fileName, block, decoder);
    auto *fonts = dynamic_cast<TFontDecoder *>(decoder);
    if (!fonts)
        return false;
    try {
        font_ = fonts->ReadFont(DecoderFileName(), block);
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
        return false;
    }
    imgText->SetZoomLevel(StartZoom);
    // Without this, setting the text would already draw through textChanged, and a failure would
    // be reported twice.
    const QSignalBlocker quiet(edSample);
    edSample->setPlainText(DefaultSample());
    drawSample();
    // drawSample catches its own failures, so the error state is the only sign of one here.
    return !HasError();
}

void TfrmeFontViewer::SetSampleText(const QString &text)
{
    edSample->setPlainText(text);
}

QString TfrmeFontViewer::SampleText() const
{
    return edSample->toPlainText();
}

void TfrmeFontViewer::InsertCode(int code)
{
    // Only the low eight bits of the code count, read as Latin-1: 233 types U+00E9. Selected text
    // is replaced, and the change redraws the sample.
    edSample->insertPlainText(QString(QChar::fromLatin1(char(code))));
}

void TfrmeFontViewer::drawSample()
{
    try {
        bitmap_ = ImageBitmap(DrawFontText(font_, FontTextFromUtf8(SampleText().toStdString())));
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
        return;
    }
    imgText->SetPicture(bitmap_);
}

void TfrmeFontViewer::SetZoom(int level) { imgText->SetZoomLevel(level); }

int TfrmeFontViewer::Zoom() const { return imgText->ZoomLevel(); }
