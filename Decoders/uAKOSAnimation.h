#pragma once
// The animations of the later costumes ("AKOS"), read and played as the
// engine plays them. "AKCH" holds, per animation, a 16-bit offset to a
// 16-bit limb mask (limb 0 the highest bit) and, for each limb in it, a type
// byte: 1 stops the limb, 4 hides it, 5 shows it again; any other type plays
// the limb's part of the actor sequence ("AKSQ"), given by a 16-bit start
// and a 16-bit length, in its own way (2 loops, 3 plays once, 6 runs the
// sequence's commands, 7 stays on its start). Sequence codes below 0xC000
// (one byte below 0x80, else two, high byte first) draw a cel; codes from
// 0xC000 are commands.
#include "uCostumeAnimation.h"
#include "uJson.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

enum TAKOSLimbType : uint8_t {
    ltStop = 1,
    ltLoop = 2,
    ltOnce = 3,
    ltHide = 4,
    ltShow = 5,
    ltRun = 6,
    ltStay = 7,
};

struct TAKOSLimbPart {
    int32_t Limb = 0;
    uint8_t Type = 0;
    int64_t Start = 0;  // in "AKSQ"'s payload
    int64_t End = 0;    // start + length: the last position it plays
    bool Cut = false;   // its start and length lie outside "AKCH"
};

// Whether a limb of that type plays part of the sequence.
bool AKOSLimbPlays(uint8_t type);

// Animation n's limbs in limb order (none for an offset of 0). Raises
// EDecoderError when the mask or a type lies outside "AKCH"'s payload.
std::vector<TAKOSLimbPart> ReadAKOSAnimation(std::span<const uint8_t> channels, int32_t animationNumber);

// The sequence and the jump table ("AKFO") its commands read.
struct TAKOSSequence {
    std::span<const uint8_t> Commands;
    std::span<const uint8_t> Jumps;
};

// The sequence position each limb is at, step by step, from the start until
// a step comes back (or kMaxAnimationSteps); -1 for a limb that draws
// nothing. The player has no sounds and no talking; variables start at 0
// and a random value takes its lowest. Raises EDecoderError for a limb that
// is cut or reads outside the sequence.
TFollowedStates<std::vector<int64_t>> PlayAKOSAnimation(const TAKOSSequence &sequence,
                                                        const std::vector<TAKOSLimbPart> &limbs);

// What the command at a position draws: single cels, placed by their own
// offsets and moving the cels after them, or cels at offsets of their own
// ("draw many"), which may move the cels after them by MoveX, MoveY.
struct TAKOSDrawing {
    struct TCel {
        int32_t Cel = 0;
        bool OwnPlace = true;  // placed by the cel's offsets; else at X, Y
        int32_t X = 0;
        int32_t Y = 0;
    };
    std::vector<TCel> Cels;
    int32_t MoveX = 0;
    int32_t MoveY = 0;
};
TAKOSDrawing AKOSDrawingAt(std::span<const uint8_t> sequence, int64_t at);

// {"limbs": [{"limb", "type", "action" and, for a playing limb, "start",
// "end", "commands": [{"at", "cel" | "cels" | "command"}]}]}: the commands
// from the start to the end, read as the engine steps over them.
void DescribeAKOSAnimation(std::span<const uint8_t> sequence, const std::vector<TAKOSLimbPart> &limbs, TJson &out);
