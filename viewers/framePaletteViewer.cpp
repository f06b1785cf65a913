/*
 * Draws a block's palette as a bitmap of colour squares. Load blanks the pane, checks the
 * decoder's kind and the palette count, and then has DrawPalette decode palette 0 and replace the
 * blank bitmap.
 */
#include "uLogger.h"
#include "framePaletteViewer.h"

#include "uDecodedImage.h"
#include "uErrors.h"
#include "uViewerBitmaps.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

TfrmePaletteViewer::TfrmePaletteViewer(QWidget *parent) : TfrmeBaseViewer(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    imgPalette = new QLabel(this);
    imgPalette->setObjectName(QStringLiteral("imgPalette"));
    imgPalette->setFixedSize(kPaletteWidth, kPaletteWidth);
    imgPalette->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(imgPalette, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch(1);
}

bool TfrmePaletteViewer::Load(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    TfrmeBaseViewer::Load(fileName, block, decoder);
    // The black square goes up before the first check, so no early return can leave an earlier
    // block's palette on show.
    bitmap_ = QImage(kPaletteWidth, kPaletteWidth, QImage::Format_RGB888);
    bitmap_.fill(Qt::black);
    imgPalette->setPixmap(QPixmap::fromImage(bitmap_));
    paletteDecoder_ = dynamic_cast<TPaletteDecoder *>(decoder);
    if (!paletteDecoder_)
        return false;
    try {
        paletteCount_ = paletteDecoder_->GetPaletteCount(DecoderFileName(), block);
        if (paletteCount_ <= 0)
            return false;
        DrawPalette(0);
    } catch (const EDelvorinError &e) {
        // The result is still true after a decoder failure; callers learn of it from HasError.
        ReportError(QString::fromStdString(e.what()));
    }
    return true;
}

void TfrmePaletteViewer::DrawPalette(int n)
{
    if (!paletteDecoder_ || !Block())
        return;
    // Exceptions are not caught here. Load catches them for its own call, and other callers must
    // do the same; the bitmap is replaced only after decoding succeeds.
    const TDecodedPalette palette = DecodePalette(*paletteDecoder_, DecoderFileName(), *Block(), n);
    bitmap_ = PaletteBitmap(palette.Colours, palette.ColourCount);
    imgPalette->setPixmap(QPixmap::fromImage(bitmap_));
}
