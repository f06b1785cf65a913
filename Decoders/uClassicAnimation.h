#pragma once
// The animations of a classic costume ("COST"), read and played as the
// engine plays them. An animation definition is a 16-bit limb mask (limb 0
// the highest bit), then for each limb in it a 16-bit start index into the
// animation commands (0xFFFF: the limb stops) and, unless it stops, a byte
// with the index of its last command (low 7 bits, counted from the start)
// and a no-loop bit (bit 7). A limb whose start command is 0x79 or 0x7A is
// hidden or shown again rather than started. The animations of each facing
// follow each other: animation 4k + d for facing d (west, east, south,
// north).
#include "uClassicCostumeTables.h"
#include "uCostumeAnimation.h"
#include "uJson.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One byte of the animation commands.
struct TClassicCommand {
    enum TKind {
        ckPicture,      // draws entry Value of the limb's table
        ckDrawNothing,  // 0x7B
        ckHide,         // 0x79
        ckShow,         // 0x7A
        ckSound,        // starts the actor's sound Value; passed over in play
        ckCount,        // 0x7C: counts a loop; passed over in play
    };
    TKind Kind = ckPicture;
    int32_t Value = 0;
};

// Version 6 costumes start sounds 0 to 7 with 0x71 to 0x78, version 5
// costumes sound 0 with 0x78.
TClassicCommand ClassifyClassicCommand(uint8_t byte, bool version6);

struct TClassicLimbPart {
    enum TAction { laPlay, laStop, laHide, laShow };
    int32_t Limb = 0;
    TAction Action = laPlay;
    int32_t Start = 0;   // index into the commands
    int32_t Length = 0;  // commands, for laPlay
    bool Loops = true;
};

struct TClassicAnimation {
    std::vector<TClassicLimbPart> Limbs;  // in limb order; none for an offset of 0
    std::string Error;                    // why the definition cannot be read
};

// Where the parts of a costume lie: offsets count from its offset base.
struct TClassicAnimationLayout {
    std::span<const uint8_t> Bytes;  // from the offset base on
    int64_t OffsetsAt = 0;           // the animation offsets
    int32_t Count = 0;
    int64_t Commands = 0;
    bool Version6 = true;
};

// Every animation definition. One that cannot be read keeps its error; the
// others are read all the same.
std::vector<TClassicAnimation> ReadClassicAnimations(const TClassicAnimationLayout &layout);

// Per limb, how many table entries the animations' pictures use.
std::array<int32_t, kClassicLimbs> UsedTableEntries(const TClassicAnimationLayout &layout,
                                                   const std::vector<TClassicAnimation> &animations);

// The command index each limb of the animation is at, step by step, from
// the start until a step comes back (or kMaxAnimationSteps); -1 for a limb
// that draws nothing. Limbs are those of the animation, in its order.
TFollowedStates<std::vector<int32_t>> PlayClassicAnimation(const TClassicAnimationLayout &layout,
                                                           const TClassicAnimation &animation);

// {"limbs": [{"limb", "action", and for "loop"/"once": "start", "commands":
// [{"code", "picture" and "cel" | "sound" | "does"}]}]}.
void DescribeClassicAnimation(const TClassicAnimationLayout &layout, const TClassicAnimation &animation,
                              const std::array<std::vector<int32_t>, kClassicLimbs> &limbCels, TJson &out);
