#pragma once
// A costume viewer pane: the costume opened through its decoder, one cel at
// a time as an 8-bit picture in the costume's colours (colour 0, or the
// costume's see-through colour, shows the background), or an animation
// playing step by step, the costume's palette below it. The picture stands
// in the middle of the pane, zoomed to fit it, or at a zoom of half to eight
// times its size.
#include "frameBaseViewer.h"
#include "uDecoderRecords.h"

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

class QLabel;
class QTimer;
class TCostumeDecoder;
class TPictureView;

class TfrmeCostumeViewer : public TfrmeBaseViewer {
    Q_OBJECT
public:
    // Zoom levels: -1 half, 0 as it is, 1 twice, 2 four times, 3 eight times.
    static constexpr int MinZoom = -1;
    static constexpr int MaxZoom = 3;

    explicit TfrmeCostumeViewer(QWidget *parent = nullptr);

    // The time each step of a playing animation is shown.
    static constexpr int AnimationStepMilliseconds = 100;

    // Opens the costume, reads its counts and palette and draws the first
    // cel that can be decoded. False for a decoder of another kind or after
    // a decoder failure (reported).
    bool Load(const QString &fileName, TBlock &block, TDecoder *decoder) override;
    // Stops playing and closes the costume.
    void Unload() override;

    // Stops playing and draws cel n at the current zoom. A failure is
    // reported, once for each cel, and leaves the picture shown before;
    // false then.
    bool DrawCel(int n);

    // Plays animation n from its first step, each step composed from its
    // limbs' cels as the game draws them. A cel that cannot be decoded is
    // reported once and left out. An animation that cannot be played is
    // reported and leaves the picture shown before; false then.
    bool PlayAnimation(int n);
    // Shows the next step: after the last, the one the animation goes back
    // to, or the first again when it has come to its end.
    void StepAnimation();
    void StopAnimation();
    // The animation shown (-1 for none), its step and its number of steps.
    int AnimationShown() const { return animationShown_; }
    int AnimationStep() const { return step_; }
    int AnimationStepCount() const { return int(steps_.size()); }
    bool IsPlaying() const;
    // Clamped to MinZoom..MaxZoom.
    void SetZoom(int level);
    // The zoom level (a fitted zoom counts as the level below it).
    int Zoom() const;
    // Shows cels mirrored left to right (as the games draw the other
    // facing), or as stored.
    void SetMirrored(bool mirrored);
    bool Mirrored() const { return mirrored_; }

    // The inspector's rows for cel n (size and drawing offsets) and for
    // animation n (its channels, and its steps while it plays); empty when
    // the decoder cannot tell (the failure is reported).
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
    void drawFirstCel();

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
    QTimer *playTimer_ = nullptr;
    std::vector<QImage> steps_;  // of the animation shown
    int animationShown_ = -1;
    int step_ = 0;
    int loopsTo_ = 0;
};
