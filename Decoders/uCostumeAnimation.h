#pragma once
// Costume animations step by step: following a player's states, and each
// step composed from the cels of its limbs into one picture, as the costume
// viewer plays it and the command line writes it.
#include "uDecodedImage.h"

#include <map>
#include <string>
#include <vector>

// The states of a player from its first on, each once: until the next state
// is one already seen (the animation loops, or has stopped changing), at
// most kMaxAnimationSteps. LoopsTo: the state that comes after the last.
template <class TState>
struct TFollowedStates {
    std::vector<TState> States;
    int32_t LoopsTo = 0;
};

template <class TState, class TAdvance>
TFollowedStates<TState> FollowAnimationStates(TState first, TAdvance advance)
{
    TFollowedStates<TState> followed;
    std::map<TState, int32_t> seen;
    TState state = std::move(first);
    while (int32_t(followed.States.size()) < kMaxAnimationSteps) {
        const auto [known, added] = seen.try_emplace(state, int32_t(followed.States.size()));
        if (!added) {
            followed.LoopsTo = known->second;
            break;
        }
        followed.States.push_back(state);
        state = advance(followed.States.back());
    }
    return followed;
}

// Every step of animation n as one 8-bit picture in the costume's colours,
// all of one size (that of all the steps' cels together), mirrored when the
// game mirrors the animation. Pixels no cel covers, and a cel's see-through
// pixels, are the costume's see-through colour. A cel that cannot be drawn
// is told to failed once and left out of the steps. Raises EDecoderError for
// an animation that draws no cel, or that is too large to hold.
struct TComposedAnimation {
    std::vector<TDecodedImage> Steps;
    int32_t LoopsTo = 0;  // the step that follows the last (see TAnimationSteps)
};
TComposedAnimation ComposeAnimation(TCostumeDecoder &decoder, TDecoderHandle handle, int32_t animationNumber,
                                    const TPictureFailure &failed);
