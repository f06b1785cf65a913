#pragma once
// The picture area of every picture viewer: one picture in a scrolling area
// at the zoom the user chooses (Ctrl+wheel and Ctrl+plus or minus zoom
// around the mouse pointer, Ctrl+0 shows it as it is, "fit to window"
// makes it fill the area), see-through pixels over a checkerboard, and a
// status line with the picture's size, the zoom and the pixel under the
// pointer.
//
// Zoom steps are powers of two between the view's smallest and largest
// level (2^level times the picture's size); fitting may choose any zoom in
// that range and keeps fitting as the area changes size until the user
// zooms otherwise.
#include <QImage>
#include <QString>
#include <QWidget>

class QAbstractScrollArea;
class QLabel;

class TPictureView : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultMinLevel = -2;
    static constexpr int DefaultMaxLevel = 2;

    explicit TPictureView(QWidget *parent = nullptr);
    ~TPictureView() override;

    // Shows the picture at the current zoom (fitted anew while fitting).
    // Indexed pictures keep their colour numbers for the status line.
    void SetPicture(const QImage &picture);
    const QImage &Picture() const { return picture_; }
    void Clear() { SetPicture(QImage()); }

    // The levels the zoom steps between; the zoom is brought inside.
    void SetZoomLevels(int minLevel, int maxLevel);
    int MinZoomLevel() const { return minLevel_; }
    int MaxZoomLevel() const { return maxLevel_; }

    double ZoomFactor() const { return factor_; }
    // The zoom as a level: the power of two at or below the zoom.
    int ZoomLevel() const;
    // Zooms to 2^level (clamped), around the area's centre.
    void SetZoomLevel(int level);
    bool CanZoomIn() const;
    bool CanZoomOut() const;
    // One step, around the mouse pointer when it is over the area, else
    // around the area's centre.
    void ZoomIn();
    void ZoomOut();
    // One step (steps > 0 in, < 0 out) around a point of the area.
    void ZoomAround(int steps, QPoint areaPoint);
    // The picture as it is (1:1).
    void ActualSize();
    // The largest zoom at which the whole picture fits the area, within the
    // zoom range; kept while the area changes size.
    void FitToWindow();
    bool Fitting() const { return fitting_; }

    // A picture smaller than the area stands in its middle (else at the
    // top left).
    void SetCentred(bool centred);

    // The picture's size on the screen at the current zoom.
    QSize ShownSize() const;
    // "488 x 144 pixels, zoom 200%", and the pixel under the pointer.
    QString StatusText() const;
    // The scrolling area the picture is drawn in.
    QAbstractScrollArea *Area() const;
    // The picture's pixel under a point of the area; (-1, -1) off it.
    QPoint PixelAt(QPoint areaPoint) const;

signals:
    void ZoomChanged();

private:
    class TCanvas;
    friend class TCanvas;

    void setFactor(double factor, QPoint areaPoint);
    double clampFactor(double factor) const;
    double fitFactor() const;
    QPoint pictureOffset() const;
    void updateScrollRanges();
    void updateStatus();
    void pointerAt(QPoint areaPoint);
    QPoint anchorPoint() const;

    TCanvas *canvas_;
    QLabel *status_;
    QImage picture_;
    QImage shown_;  // the picture as drawn (premultiplied colours)
    double factor_ = 1.0;
    int minLevel_ = DefaultMinLevel;
    int maxLevel_ = DefaultMaxLevel;
    bool fitting_ = false;
    bool centred_ = false;
    QPoint pointer_{-1, -1};  // pixel under the pointer
    int wheelAngle_ = 0;      // wheel turn not yet used for a step
};

// A picture view zooming between those levels as the pane's only child,
// filling it.
TPictureView *AddPictureView(QWidget *pane, int minLevel = TPictureView::DefaultMinLevel,
                             int maxLevel = TPictureView::DefaultMaxLevel);
