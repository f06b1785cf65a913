#pragma once
// A palette as rows of 16 squares, with a line under them that names the
// colour the mouse points at (or the one clicked last): its number and its
// red, green and blue, in decimal and hexadecimal. A clicked colour is
// framed.
#include "uDecoderRecords.h"

#include <QImage>
#include <QWidget>

class QLabel;

class TPaletteSwatches : public QWidget {
    Q_OBJECT
public:
    explicit TPaletteSwatches(QWidget *parent = nullptr);

    // Shows the first colourCount colours of the palette; forgets the
    // colour chosen before.
    void SetPalette(const TPaletteBuffer &palette, int colourCount);
    // A bitmap of 320 pixels across drawn elsewhere; its colours are not
    // known, so nothing is named.
    void SetBitmap(const QImage &bitmap);
    const QImage &Bitmap() const { return bitmap_; }

    // The colour whose square holds the point of the squares' area, or -1.
    int ColourAt(QPoint point) const;
    // Points at a colour (-1: at none) as the mouse does, or chooses it as
    // a click does.
    void PointAt(int colour);
    void Choose(int colour);
    int Chosen() const { return chosen_; }
    // The line under the squares.
    QString ReadoutText() const;
    QWidget *SquaresArea() const;

    // "Colour 17 (0x11): 252, 84, 252 (0xFC, 0x54, 0xFC)".
    static QString DescribeColour(int index, const TPaletteBuffer &palette);

private:
    class TSquares;
    friend class TSquares;

    void showReadout();

    TSquares *squares_;
    QLabel *readout_;
    QImage bitmap_;
    TPaletteBuffer palette_{};
    int colourCount_ = 0;
    int pointed_ = -1;
    int chosen_ = -1;
};
