#pragma once
// The program ("STRK") of a SMUSH sound track ("SAUD"): which stretches of
// the track's samples ("SDAT") play, in what order and at what rate, and
// the track's volume and pan as they change. An instruction is a code, the
// count n of bytes that follow, and those n bytes (numbers big-endian):
//   1 play (offset, length) at the track's rate; 6 the same with a rate;
//   7 play (offset, length, rate) in slices of a size, then jump by the
//     16-bit distance after the last slice;
//   2 jump by the 16-bit distance when a value is set, 8 to 11 when a value
//     is greater than, less than, equal to or not a byte;
//   3 set a value to a byte, 4 add a byte to it; 5 stop.
// Values are the master volume (255), the track's volume (254) and pan
// (253), and 253 bytes of the track's own. Jumps count from the jumping
// instruction.
#include "uSoundBytes.h"

#include <array>
#include <cstdint>
#include <vector>

struct TSAUDLevels {
    int32_t Master = 127;
    int32_t Volume = 127;  // 0..127; more is taken as 127
    int32_t Pan = 0;       // -128 (left) .. 127 (right)
};

struct TSAUDSpan {
    uint32_t Offset = 0;  // bytes into the samples
    uint32_t Length = 0;
    int32_t Rate = 0;
};

class TSAUDProgram {
public:
    TSAUDProgram() = default;
    // code: the "STRK" contents; defaultRate: the rate of instruction 1.
    TSAUDProgram(std::vector<uint8_t> code, int32_t defaultRate);

    // The next stretch to play (of a length above 0); false when the
    // program ends. Damage (an instruction cut short, a jump out of the
    // program, an unknown code, a rate out of range, a loop that plays
    // nothing) ends it with a warning.
    bool Next(TSAUDSpan &span, TSAUDLevels &levels, const TSoundWarn &warn);

private:
    bool fail(const char *what, const TSoundWarn &warn);
    bool jump(int16_t distance, const TSoundWarn &warn);
    uint8_t value(uint8_t id, const TSAUDLevels &levels) const;
    void setValue(uint8_t id, uint8_t byte, bool add, TSAUDLevels &levels);

    std::vector<uint8_t> code_;
    size_t at_ = 0;
    int32_t defaultRate_ = 0;
    uint32_t sliced_ = 0;     // of a sliced stretch: bytes not yet played
    uint32_t slicedDone_ = 0; // and those played
    std::array<uint8_t, 256> values_{};
};
