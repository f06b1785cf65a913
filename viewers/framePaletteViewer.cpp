/*
 * Shows one of the block's palettes as colour swatches. Load blanks the swatches, looks for a
 * palette decoder and draws palette 0 through DrawPalette. DrawPalette lets decoder failures
 * through: Load catches and reports them, and other callers must do the same.
 */
#include "uLogger.h"
#include "framePaletteViewer.h"

#include "compPaletteSwatches.h"
#include "uDecodedImage.h"
#include "uErrors.h"
#include "uViewerBitmaps.h"

#include <QVBoxLayout>

TfrmePaletteViewer::TfrmePaletteViewer(QWidget *parent) : TfrmeBaseViewer(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    imgPalette = new TPaletteSwatches(this);
    imgPalette->setObjectName(QStringLiteral("swPalette"));
    layout->addWidget(imgPalette, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch(1);
}

const QImage &TfrmePaletteViewer::Bitmap() const { return imgPalette->Bitmap(); }

bool TfrmePaletteViewer::Load(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    TfrmeBaseViewer::Load(fileName, block, decoder);
    QImage black(kPaletteWidth, kPaletteWidth, QImage::Format_RGB888);
    black.fill(Qt::black);
    // Black stands in until a palette is drawn, so colours of the block before do not remain when
    // Load leaves early or decoding fails.
    imgPalette->SetBitmap(black);
    paletteDecoder_ = dynamic_cast<TPaletteDecoder *>(decoder);
    if (!paletteDecoder_)
        return false;
    try {
        paletteCount_ = paletteDecoder_->GetPaletteCount(DecoderFileName(), block);
        if (paletteCount_ <= 0)
            return false;
        DrawPalette(0);
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
    }
    // Also reached after a reported failure, so true does not prove that a palette was drawn.
    return true;
}

void TfrmePaletteViewer::DrawPalette(int n)
{
    if (!paletteDecoder_ || !Block())
        return;
    const TDecodedPalette palette = DecodePalette(*paletteDecoder_, DecoderFileName(), *Block(), n);
    imgPalette->SetPalette(palette.Colours, palette.ColourCount);
}
