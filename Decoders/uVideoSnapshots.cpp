/*
 * Holds snapshots in a map ordered by frame, so that the latest one before a frame is a quick
 * search. Keep adds to a running byte total and, past the budget, thins the map by doubling the
 * spacing that Wants tests. One snapshot may stay even if it alone exceeds the budget.
 */
#include "uVideoSnapshots.h"

#include <limits>

bool TVideoSnapshots::Wants(int32_t frame) const
{
    return frame >= 0 && frame % spacing_ == 0 && !snapshots_.count(frame);
}

void TVideoSnapshots::Keep(int32_t frame, TVideoSnapshot snapshot)
{
    if (!Wants(frame) || !snapshot.Decoder)
        return;
    bytes_ += snapshot.Bytes();
    snapshots_.emplace(frame, std::move(snapshot));
    // The snapshot of frame 0 stays whatever the spacing.
    while (bytes_ > budget_ && snapshots_.size() > 1 && spacing_ <= std::numeric_limits<int32_t>::max() / 2) {
        spacing_ *= 2;
        for (auto it = snapshots_.begin(); it != snapshots_.end();) {
            // Going from spacing 8 to 16, frames 0, 16 and 32 stay while 8 and 24 go.
            if (it->first % spacing_ == 0) {
                ++it;
                continue;
            }
            bytes_ -= it->second.Bytes();
            it = snapshots_.erase(it);
        }
    }
}

const TVideoSnapshot *TVideoSnapshots::Before(int32_t frame, int32_t *at) const
{
    // With 0, 8 and 16 kept, frame 15 finds 16 here and steps back to 8.
    auto it = snapshots_.upper_bound(frame);
    if (it == snapshots_.begin())
        return nullptr;
    --it;
    if (at)
        *at = it->first;
    return &it->second;
}

void TVideoSnapshots::Clear()
{
    snapshots_.clear();
    bytes_ = 0;
    spacing_ = kFirstSpacing;
}
