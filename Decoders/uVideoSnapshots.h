#pragma once
// Snapshots of a playing video: the screen and the decoder's state after
// every few frames, so that reaching an earlier frame restores the nearest
// snapshot before it and plays on from there, rather than from the first
// frame. Snapshots are kept at frames 0, s, 2s, ...; when they would hold
// more than the budget, s doubles and every other one goes.
#include "uDecodedImage.h"

#include <map>
#include <memory>

struct TVideoSnapshot {
    std::unique_ptr<TVideoDecoderState> Decoder;
    TDecodedImage Screen;

    size_t Bytes() const { return Decoder->Bytes() + Screen.Pixels.size() + sizeof(TVideoSnapshot); }
};

class TVideoSnapshots {
public:
    static constexpr int32_t kFirstSpacing = 8;
    static constexpr size_t kDefaultBudget = size_t(64) << 20;

    explicit TVideoSnapshots(size_t budget = kDefaultBudget) : budget_(budget) {}

    // Whether a snapshot after that frame should be kept.
    bool Wants(int32_t frame) const;
    // Keeps the snapshot after that frame (when it is wanted).
    void Keep(int32_t frame, TVideoSnapshot snapshot);
    // The snapshot of the latest frame at or before that frame, or none; its
    // frame goes to *at.
    const TVideoSnapshot *Before(int32_t frame, int32_t *at) const;
    void Clear();

    int32_t Spacing() const { return spacing_; }
    size_t Count() const { return snapshots_.size(); }
    size_t Bytes() const { return bytes_; }

private:
    size_t budget_;
    int32_t spacing_ = kFirstSpacing;
    size_t bytes_ = 0;
    std::map<int32_t, TVideoSnapshot> snapshots_;
};
