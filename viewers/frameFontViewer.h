#pragma once
// A font viewer pane: a sample text to type above the text drawn with the
// block's font, as the game lays it out (its line height and the glyphs'
// offsets), zoomed from one to eight times.
#include "frameBaseViewer.h"
#include "uFont.h"

#include <QImage>

class QPlainTextEdit;
class TFontDecoder;
class TPictureView;

class TfrmeFontViewer : public TfrmeBaseViewer {
    Q_OBJECT
public:
    // Zoom levels: 0 as it is, 1 twice, 2 four times, 3 eight times.
    static constexpr int MinZoom = 0;
    static constexpr int MaxZoom = 3;
    // Glyphs are small: a new pane shows them twice as large.
    static constexpr int StartZoom = 1;
    static QString DefaultSample();

    explicit TfrmeFontViewer(QWidget *parent = nullptr);

    // Reads the font and draws the sample text. False for a decoder of
    // another kind and after a decoder failure (reported).
    bool Load(const QString &fileName, TBlock &block, TDecoder *decoder) override;

    // Replaces the sample text (and so redraws it).
    void SetSampleText(const QString &text);
    QString SampleText() const;
    // Types one character code at the caret of the sample text.
    void InsertCode(int code);

    // Clamped to MinZoom..MaxZoom.
    void SetZoom(int level);
    // The zoom level (a fitted zoom counts as the level below it).
    int Zoom() const;

    const TFont &Font() const { return font_; }
    // The sample as drawn, unzoomed; null when it covers nothing.
    const QImage &Bitmap() const { return bitmap_; }
    QPlainTextEdit *SampleEdit() const { return edSample; }
    TPictureView *Picture() const override { return imgText; }

private:
    void drawSample();

    QPlainTextEdit *edSample = nullptr;
    TPictureView *imgText = nullptr;
    TFont font_;
    QImage bitmap_;
};
