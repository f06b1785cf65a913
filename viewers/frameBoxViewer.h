#pragma once
// A box viewer pane: the walk boxes of one box block drawn over white, the
// selected box on top in red; zoom from a quarter to four times.
#include "frameBaseViewer.h"
#include "uDecoderRecords.h"

#include <QImage>

#include <vector>

class TBoxDecoder;
class TPictureView;

class TfrmeBoxViewer : public TfrmeBaseViewer {
    Q_OBJECT
public:
    static constexpr int MinZoom = -2;
    static constexpr int MaxZoom = 2;

    explicit TfrmeBoxViewer(QWidget *parent = nullptr);

    // Reads and draws every box. False for a decoder of another kind, a
    // block without boxes, or a decoder failure (reported).
    bool Load(const QString &fileName, TBlock &block, TDecoder *decoder) override;
    void Unload() override;

    const TBoxInfo &BoxInfo() const { return info_; }
    const std::vector<TBoxRecord> &Boxes() const { return boxes_; }
    int SelectedBox() const { return selected_; }
    // Redraws when the box changes; numbers outside the boxes do nothing.
    void SetSelectedBox(int box);

    // The zoom level (a fitted zoom counts as the level below it).
    int Zoom() const;
    // Clamped to MinZoom..MaxZoom.
    void SetZoom(int level);

    const QImage &Bitmap() const { return bitmap_; }
    TPictureView *Picture() const override { return imgBoxes; }

private:
    void draw();

    TPictureView *imgBoxes = nullptr;
    TBoxInfo info_;
    std::vector<TBoxRecord> boxes_;
    QImage bitmap_;
    int selected_ = 0;
};
