#pragma once
// A palette viewer pane: the block's first palette as rows of 16 squares;
// pointing at or clicking one names its colour.
#include "frameBaseViewer.h"

#include <QImage>

class TPaletteDecoder;
class TPaletteSwatches;

class TfrmePaletteViewer : public TfrmeBaseViewer {
    Q_OBJECT
public:
    explicit TfrmePaletteViewer(QWidget *parent = nullptr);

    // Draws palette 0. False for a decoder of another kind or a block
    // without palettes; a decoder failure is reported and the pane kept.
    bool Load(const QString &fileName, TBlock &block, TDecoder *decoder) override;
    // Draws palette n (failures pass on).
    void DrawPalette(int n);

    int PaletteCount() const { return paletteCount_; }
    const QImage &Bitmap() const;
    TPaletteSwatches *Swatches() const { return imgPalette; }

private:
    TPaletteSwatches *imgPalette = nullptr;
    TPaletteDecoder *paletteDecoder_ = nullptr;
    int paletteCount_ = 0;
};
