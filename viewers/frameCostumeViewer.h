#pragma once
// A costume viewer pane: the costume opened through its decoder, one cel at
// a time as an 8-bit picture in the costume's colours (colour 0, or the
// costume's see-through colour, shows the background), the costume's
// palette below it. A cel stands in the middle of the pane, zoomed to fit
// it, or at a zoom of half to eight times its size.
#include "frameBaseViewer.h"
#include "uDecoderRecords.h"

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

class QLabel;
class TCostumeDecoder;
class TPictureView;

class TfrmeCostumeViewer : public TfrmeBaseViewer {
    Q_OBJECT
public:
    // Zoom levels: -1 half, 0 as it is, 1 twice, 2 four times, 3 eight times.
    static constexpr int MinZoom = -1;
    static constexpr int MaxZoom = 3;

    explicit TfrmeCostumeViewer(QWidget *parent = nullptr);

    // Opens the costume and reads its counts and palette. False for a
    // decoder of another kind or after a decoder failure (reported).
    bool Load(const QString &fileName, TBlock &block, TDecoder *decoder) override;
    // Closes the costume.
    void Unload() override;

    // Draws cel n at the current zoom. A failure is reported and leaves the
    // picture shown before; false then.
    bool DrawCel(int n);
    // Clamped to MinZoom..MaxZoom.
    void SetZoom(int level);
    // The zoom level (a fitted zoom counts as the level below it).
    int Zoom() const;
    // Shows cels mirrored left to right (as the games draw the other
    // facing), or as stored.
    void SetMirrored(bool mirrored);
    bool Mirrored() const { return mirrored_; }

    // The inspector's rows for cel n (size and drawing offsets) and for
    // animation n (its channels); empty when the decoder cannot tell
    // (the failure is reported).
    std::vector<std::pair<QString, QString>> CelRows(int n);
    std::vector<std::pair<QString, QString>> AnimationRows(int n);

    const TCostumeInfo &CostumeInfo() const { return info_; }
    TCostumeDecoder *CostumeDecoder() const { return costume_; }
    // The number of the cel shown, -1 before the first.
    int CelShown() const { return celShown_; }
    // The cel as shown (mirrored when asked).
    const QImage &Bitmap() const { return bitmap_; }
    TPictureView *Picture() const override { return imgCel; }
    QLabel *PaletteControl() const { return imgPalette; }

private:
    void showCel();

    TPictureView *imgCel = nullptr;
    QLabel *imgPalette = nullptr;
    TCostumeDecoder *costume_ = nullptr;
    TDecoderHandle handle_ = -1;
    TCostumeInfo info_;
    TPaletteBuffer palette_{};
    QImage cel_;     // as stored
    QImage bitmap_;  // as shown
    bool mirrored_ = false;
    int celShown_ = -1;
};
