#pragma once
// The waveform of a sound drawn over time: the range of its samples in each
// column, the marks of the sound (lip-sync changes, regions, markers) as
// lines with their text in a strip under the waveform, and the place played.
#include "uSoundRecords.h"

#include <QWidget>

#include <vector>

class TWaveformView : public QWidget {
    Q_OBJECT
public:
    explicit TWaveformView(QWidget *parent = nullptr);

    void SetSound(const TDecodedSound *sound);
    void SetPlayhead(int64_t frame);
    int64_t Playhead() const { return playhead_; }
    // Height of the strip of mark texts under the waveform.
    static constexpr int kMarkStrip = 18;
    // The lowest and highest sample (all channels) of the frames of column x.
    std::pair<int16_t, int16_t> ColumnRange(int x) const;

signals:
    // The user clicked a place in the sound (a sample frame).
    void PlaceChosen(int64_t frame);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    QSize sizeHint() const override { return {600, 160}; }

private:
    int64_t frameAt(int x) const;
    int xOf(int64_t frame) const;

    const TDecodedSound *sound_ = nullptr;
    int64_t playhead_ = 0;
};
