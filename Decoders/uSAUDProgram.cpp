/*
 * Runs a sound track's bytecode, one call of Next at a time, up to the next stretch with samples
 * to play. The position, the track's own values and the progress through a sliced stretch are kept
 * in the object between calls. Volumes and pan live in the caller's TSAUDLevels, so the same
 * levels must be passed each time for additions to build up. The position never passes the end of
 * the code, and standing at the end means the program is over.
 */
#include "uSAUDProgram.h"

#include "uCreativeVoice.h"
#include "uFormat.h"

#include <algorithm>

namespace {

enum : uint8_t {
    kPlay = 1,
    kJumpIfSet = 2,
    kSet = 3,
    kAdd = 4,
    kStop = 5,
    kPlayAtRate = 6,
    kPlaySliced = 7,
    kJumpIfGreater = 8,
    kJumpIfLess = 9,
    kJumpIfEqual = 10,
    kJumpIfNotEqual = 11,
};

enum : uint8_t {
    kMasterVolume = 255,
    kTrackVolume = 254,
    kTrackPan = 253,
};

// Instructions run without playing anything before the program is taken
// as a loop that never plays.
constexpr int kMaxSteps = 65536;

} // namespace

TSAUDProgram::TSAUDProgram(std::vector<uint8_t> code, int32_t defaultRate)
    : code_(std::move(code)), defaultRate_(defaultRate)
{
}

// The warning is written first because it needs the position of the failing instruction. Moving to
// the end then makes later calls of Next return false without warning again.
bool TSAUDProgram::fail(const char *what, const TSoundWarn &warn)
{
    if (warn)
        warn(Format("The sound track's program stops at %d: %s", {int(at_), what}));
    at_ = code_.size();
    return false;
}

// Counts from at_, so it must be called before at_ moves past the instruction: at 20, a distance
// of -12 leads to 8. Landing exactly on the end is allowed and finishes the program quietly.
bool TSAUDProgram::jump(int16_t distance, const TSoundWarn &warn)
{
    const int64_t to = int64_t(at_) + distance;
    if (to < 0 || to > int64_t(code_.size()))
        return fail("a jump leads out of the program", warn);
    at_ = size_t(to);
    return true;
}

// Comparisons see one unsigned byte whatever the level's own range: a pan of -1 reads as 255, a
// master volume of 300 as 44.
uint8_t TSAUDProgram::value(uint8_t id, const TSAUDLevels &levels) const
{
    switch (id) {
    case kMasterVolume:
        return uint8_t(levels.Master);
    case kTrackVolume:
        return uint8_t(levels.Volume);
    case kTrackPan:
        return uint8_t(levels.Pan);
    default:
        return values_[id];
    }
}

// Sums wrap instead of stopping at a limit: 200 + 100 gives 44 for the track volume, but 300 for
// the master volume, which keeps 16 bits. Pan is signed, so adding 255 lowers it by 1.
void TSAUDProgram::setValue(uint8_t id, uint8_t byte, bool add, TSAUDLevels &levels)
{
    switch (id) {
    case kMasterVolume:
        levels.Master = add ? (levels.Master + byte) & 0xFFFF : byte;
        break;
    case kTrackVolume:
        levels.Volume = uint8_t(add ? levels.Volume + byte : byte);
        break;
    case kTrackPan:
        levels.Pan = int8_t(add ? levels.Pan + byte : byte);
        break;
    default:
        values_[id] = uint8_t(add ? values_[id] + byte : byte);
        break;
    }
}

bool TSAUDProgram::Next(TSAUDSpan &span, TSAUDLevels &levels, const TSoundWarn &warn)
{
    // The steps are counted per call, so a program that loops but plays something each time can go
    // on returning true without end.
    for (int steps = 0; at_ < code_.size(); ++steps) {
        if (steps == kMaxSteps)
            return fail("it loops without playing", warn);
        const TSoundBytes b(code_);
        // The count byte leaves out itself and the code, hence the 2. Surplus bytes of a longer
        // instruction are skipped along with it.
        const size_t length = size_t(b.Byte(at_ + 1)) + 2;
        if (!b.Has(at_, 2) || !b.Has(at_, length))
            return fail("an instruction is cut short", warn);
        const size_t i = at_;
        const uint8_t code = b.Byte(i);
        switch (code) {
        case kPlay:
        case kPlayAtRate:
        case kPlaySliced: {
            // Code and count (2), offset (4) and length (4) make 10; a rate adds 4; a slice size
            // (4) and a jump distance (2) bring it to 20.
            const size_t needed = code == kPlay ? 10 : code == kPlayAtRate ? 14 : 20;
            if (length < needed)
                return fail("a play instruction is cut short", warn);
            span.Offset = b.BE(i + 2, 4);
            span.Length = b.BE(i + 6, 4);
            span.Rate = code == kPlay ? defaultRate_ : int32_t(std::min<uint32_t>(b.BE(i + 10, 4), 0x7FFFFFFF));
            if (span.Rate < kMinSoundRate || span.Rate > kMaxSoundRate)
                return fail("a rate is out of range", warn);
            // Each run of the instruction gives one slice. With length 100 and slice size 40,
            // three runs return 40, 40 and 20 bytes at offsets +0, +40 and +80. After the first
            // two the program continues behind the instruction and has to jump back for more; the
            // third takes the jump.
            if (code == kPlaySliced) {
                if (sliced_ == 0) {
                    sliced_ = span.Length;
                    slicedDone_ = 0;
                }
                span.Offset += slicedDone_;
                span.Length = std::min(sliced_, b.BE(i + 14, 4));
                sliced_ -= span.Length;
                slicedDone_ += span.Length;
                if (sliced_ == 0 && !jump(int16_t(b.BE(i + 18, 2)), warn))
                    return false;
                if (sliced_ != 0)
                    at_ += length;
            } else {
                // An ordinary play drops a half-played sliced stretch, so the next sliced
                // instruction starts afresh.
                sliced_ = slicedDone_ = 0;
                at_ += length;
            }
            // An empty stretch is not handed out; the program simply runs on.
            if (span.Length > 0)
                return true;
            break;
        }
        case kJumpIfSet:
        case kJumpIfGreater:
        case kJumpIfLess:
        case kJumpIfEqual:
        case kJumpIfNotEqual: {
            if (length < 6)
                return fail("a jump is cut short", warn);
            const uint8_t id = b.Byte(i + 4), than = b.Byte(i + 5), v = value(id, levels);
            // Value 0 counts as set whatever it holds, which makes this an unconditional jump.
            const bool taken = code == kJumpIfSet        ? v != 0 || id == 0
                               : code == kJumpIfGreater  ? v > than
                               : code == kJumpIfLess     ? v < than
                               : code == kJumpIfEqual    ? v == than
                                                         : v != than;
            if (!taken)
                at_ += length;
            else if (!jump(int16_t(b.BE(i + 2, 2)), warn))
                return false;
            break;
        }
        case kSet:
        case kAdd:
            if (length < 4)
                return fail("a value instruction is cut short", warn);
            setValue(b.Byte(i + 2), b.Byte(i + 3), code == kAdd, levels);
            at_ += length;
            break;
        case kStop:
            at_ = code_.size();
            return false;
        default:
            return fail("an instruction of an unknown code", warn);
        }
    }
    return false;
}
