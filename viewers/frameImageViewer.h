#pragma once
// An image viewer pane: one of the block's pictures in a picture view, at a
// zoom of a quarter to four times its size.
#include "frameBaseViewer.h"

#include <QImage>

class TImageDecoder;
class TPictureView;

class TfrmeImageViewer : public TfrmeBaseViewer {
    Q_OBJECT
public:
    // Zoom levels: -2 a quarter, -1 half, 0 as it is, 1 twice, 2 four times.
    static constexpr int MinZoom = -2;
    static constexpr int MaxZoom = 2;

    explicit TfrmeImageViewer(QWidget *parent = nullptr);

    // Draws the first picture that can be decoded (none when the block has
    // none). True also for a decoder of another kind; false when no picture
    // can be decoded (reported).
    bool Load(const QString &fileName, TBlock &block, TDecoder *decoder) override;

    // Draws picture n at the current zoom. Decoder failures are reported,
    // once for each picture of a block of several: false, and the pane keeps
    // what it showed.
    bool DrawImage(int n);
    // Clamped to MinZoom..MaxZoom.
    void SetZoom(int level);
    // The zoom level (a fitted zoom counts as the level below it).
    int Zoom() const;

    int ImageCount() const { return imageCount_; }
    // The number of the picture shown, -1 before the first.
    int ImageShown() const { return imageShown_; }
    TImageDecoder *ImageDecoder() const { return imageDecoder_; }
    const QImage &Bitmap() const { return bitmap_; }
    TPictureView *Picture() const override { return imgImage; }

private:
    TPictureView *imgImage = nullptr;
    TImageDecoder *imageDecoder_ = nullptr;
    QImage bitmap_;
    int imageCount_ = 0;
    int imageShown_ = -1;
};
