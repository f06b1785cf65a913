/*
 * Reads, plays and describes the limb animations of AKOS costumes. ReadAKOSAnimation turns a
 * channel table into limb parts; PlayAKOSAnimation then makes a short-lived TLimbPlayer for each
 * playing limb at each step. The limbs share one array of variables, so a limb sees what those
 * before it in the list changed in the same step. Positions and variables together form the state
 * handed to FollowAnimationStates. AKOSDrawingAt tells what a position reached that way draws, and
 * DescribeAKOSAnimation lists the commands in stored order without playing them.
 */
#include "uAKOSAnimation.h"

#include "uErrors.h"
#include "uFormat.h"

#include <algorithm>

namespace {

// Sequence codes of the commands the player acts on or steps over.
enum TAKOSCode : uint16_t {
    acEmptyCel = 0xC001,
    acSetVar = 0xC010,
    acStartSound = 0xC015,
    acIfSoundInVarRunningGoTo = 0xC016,
    acIfNotSoundInVarRunningGoTo = 0xC017,
    acIfSoundRunningGoTo = 0xC018,
    acIfNotSoundRunningGoTo = 0xC019,
    acDrawMany = 0xC020,
    acCondDrawMany = 0xC021,
    acCondRelativeDrawMany = 0xC022,
    acRelativeDrawMany = 0xC025,
    acGoTo = 0xC030,
    acIfVarGoTo = 0xC031,
    acAddVar = 0xC040,
    acSoftSound = 0xC042,
    acSoftVarSound = 0xC044,
    acSetUserCondition = 0xC045,
    acSetVarToTalkCondition = 0xC048,
    acStartScript = 0xC050,
    acIncVar = 0xC060,
    acStartSoundSpecial = 0xC061,
    // The last hex digit of 0xC070 to 0xC075 picks the comparison, so the codes between the two
    // names are valid too; the same holds for 0xC090 to 0xC095.
    acIfVarEqualJump = 0xC070,
    acIfVarAtLeastJump = 0xC075,
    acStartAnim = 0xC080,
    acStartVarAnim = 0xC081,
    acSetVarRandom = 0xC082,
    acSetActorClip = 0xC083,
    acStartActorAnim = 0xC084,
    acSetActorVar = 0xC085,
    acHideActor = 0xC086,
    acSetDrawOffsets = 0xC087,
    acJumpToOffsetInVar = 0xC088,
    acSoundStuff = 0xC089,
    acFlip = 0xC08A,
    acStartActionOn = 0xC08B,
    acStartScriptVar = 0xC08C,
    acStartSoundVar = 0xC08D,
    acDisplayAuxFrame = 0xC08E,
    acIfVarEqualDo = 0xC090,
    acIfVarAtLeastDo = 0xC095,
    acEndOfIfDo = 0xC09F,
    acStartActorTalkie = 0xC0A0,
    acIfTalkingGoTo = 0xC0A1,
    acIfNotTalkingGoTo = 0xC0A2,
    acStartTalkieInVar = 0xC0A3,
    acIfAnyTalkingGoTo = 0xC0A4,
    acIfNotAnyTalkingGoTo = 0xC0A5,
    acEndSequence = 0xC0FF,
};

constexpr uint16_t kCommand = 0xC000;
// Takes the marker bits off a cel code: 0x8123 becomes cel 0x123.
constexpr uint16_t kCelMask = 0x0FFF;
// Also the number of entries at the tail of a played state, which PlayAKOSAnimation copies in and
// out.
constexpr int32_t kVariables = 27;
// Commands a limb may pass in one step before it is left where it is: a
// sequence that jumps in circles without drawing would never stop.
constexpr int32_t kMaxCommandsPerStep = 256;

// Both top bits must be set: 0xC020 is a command, while 0x8123 has only the highest and draws a
// cel.
bool isCommand(uint16_t code)
{
    return (code & kCommand) == kCommand;
}

// Bounds-checked reads over the actor sequence. The wider reads go through Byte, so a value that
// straddles the end raises an error and never comes back half read. The bytes are not owned and
// must outlive the reader.
class TSequenceReader {
public:
    explicit TSequenceReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint8_t Byte(int64_t at) const
    {
        if (at < 0 || at >= int64_t(bytes_.size()))
            throw EDecoderError(Format("The actor sequence reads past the end of \"AKSQ\" at %d", {at}));
        return bytes_[size_t(at)];
    }
    // Operands are low byte first, unlike the codes: bytes 34 12 give 0x1234.
    uint16_t Word(int64_t at) const { return uint16_t(Byte(at) | Byte(at + 1) << 8); }
    int16_t SignedWord(int64_t at) const { return int16_t(Word(at)); }
    // One byte, or two (high byte first) when its bit 7 is set.
    uint16_t Code(int64_t at) const
    {
        const uint8_t first = Byte(at);
        return first & 0x80 ? uint16_t(first << 8 | Byte(at + 1)) : first;
    }
    int64_t CodeSize(int64_t at) const { return Byte(at) & 0x80 ? 2 : 1; }

private:
    std::span<const uint8_t> bytes_;
};

// Bytes of the command at a position, as the engine steps over commands.
int64_t commandLength(const TSequenceReader &read, int64_t at)
{
    const uint16_t code = read.Code(at);
    // A 2-byte code, a 2-byte target, a 1-byte variable number and a 2-byte value.
    if (code >= acIfVarEqualJump && code <= acIfVarAtLeastJump)
        return 7;
    if (code >= acIfVarEqualDo && code <= acIfVarAtLeastDo)
        return 5;
    // These give their own length in the third byte, counted from the start of the code.
    if (code >= acSetUserCondition && code <= acSetVarToTalkCondition)
        return read.Byte(at + 2);
    switch (code) {
    case acIfVarGoTo:
    case acAddVar:
    case acSetVar:
    case acIfSoundInVarRunningGoTo:
    case acIfNotSoundInVarRunningGoTo:
    case acIfSoundRunningGoTo:
    case acIfNotSoundRunningGoTo: return 5;
    case acJumpToOffsetInVar:
    case acSetActorClip:
    case acStartScriptVar:
    case acStartSoundVar:
    case acStartScript:
    case acStartAnim:
    case acStartVarAnim:
    case acStartSound:
    case acSoftSound:
    case acSoftVarSound:
    case acStartTalkieInVar: return 3;
    case acSoundStuff: return 8;
    case acStartActionOn:
    case acSetActorVar:
    case acSetDrawOffsets: return 6;
    case acEndOfIfDo:
    case acHideActor:
    case acIncVar:
    case acStartSoundSpecial:
    case acEmptyCel:
    case acEndSequence: return 2;
    case acSetVarRandom: return 7;
    case acFlip:
    case acGoTo:
    case acStartActorAnim:
    case acStartActorTalkie:
    case acIfTalkingGoTo:
    case acIfNotTalkingGoTo:
    case acDisplayAuxFrame: return 4;
    case acCondDrawMany:
    case acCondRelativeDrawMany: return read.Byte(at + 2);
    case acDrawMany:
    case acRelativeDrawMany: {
        // The head is the code and the count, with two 2-byte moves between them in the relative
        // form, so the count is the head's last byte. Each cel adds two 2-byte offsets and its
        // code: plain cels coded 0x05 and 0x8123 make 3 + 5 + 6 = 14 bytes.
        int64_t length = code == acRelativeDrawMany ? 7 : 3;
        for (int32_t n = read.Byte(at + length - 1); n > 0; --n)
            length += 4 + read.CodeSize(at + length + 4);
        return length;
    }
    default: return read.CodeSize(at);
    }
}

// The low four bits of the code pick the operator, so 0xC073 and 0xC093 both test a <= b.
bool compare(int32_t a, int32_t b, uint16_t code)
{
    switch ((code & 0x0F)) {
    case 0: return a == b;
    case 1: return a != b;
    case 2: return a < b;
    case 3: return a <= b;
    case 4: return a > b;
    case 5: return a >= b;
    default: return false;
    }
}

// One limb's player: where it is, and the actor's animation variables,
// which all limbs share.
class TLimbPlayer {
public:
    TLimbPlayer(const TAKOSSequence &sequence, const TAKOSLimbPart &part, std::array<int32_t, kVariables> &vars)
        : read_(sequence.Commands), jumps_(sequence.Jumps), part_(part), vars_(vars)
    {
    }

    // From the start: a command there is carried out as if the limb had
    // come to it, so that the first step draws.
    int64_t Start() { return run(part_.Start, false); }
    // Moves on before reading a command; otherwise a limb resting on a cel would return that same
    // cel at every step.
    int64_t Next(int64_t at) { return run(at, true); }

private:
    enum TOutcome { oContinue, oStay, oJump };

    // Passes commands until one ends the step: a drawing or unknown code leaves the limb on it,
    // and a jump returns its target at once, without carrying out what stands there.
    int64_t run(int64_t at, bool moveFirst)
    {
        bool skipping = false;  // a failed "if ... do" skips to its end
        for (int32_t n = 0; n < kMaxCommandsPerStep; ++n) {
            if (moveFirst || n > 0)
                at = move(at);
            const uint16_t code = read_.Code(at);
            // While skipping, only the end mark is carried out, so the commands before it neither
            // change variables nor jump nor draw.
            if (skipping && code != acEndOfIfDo)
                continue;
            int64_t target = at;
            switch (carryOut(code, at, skipping, target)) {
            case oStay: return at;
            case oJump: return target;
            case oContinue: break;
            }
        }
        return at;
    }

    // Loop and once parts advance by the code's size alone, a run part by whole commands with
    // their operands. A loop includes its End: with Start 10, End 12 and one-byte codes it goes
    // 10, 11, 12, 10.
    int64_t move(int64_t at) const
    {
        const int64_t step = read_.CodeSize(at);
        switch (part_.Type) {
        case ltLoop: return at + step > part_.End ? part_.Start : at + step;
        case ltOnce: return at != part_.End ? at + step : at;
        case ltStay: return at;
        // At least 1, since a command that gives its own length could say 0 and hold the limb in
        // place.
        default: return at + std::max<int64_t>(commandLength(read_, at), 1);
        }
    }

    // Variables past the actor's read as 0 and keep nothing.
    int32_t &var(int64_t index)
    {
        // Cleared on each call, so a value written through an earlier out-of-range reference is
        // not read back.
        outOfRange_ = 0;
        return index >= 0 && index < kVariables ? vars_[size_t(index)] : outOfRange_;
    }

    // The target is a position in the whole sequence, not relative to the command or to the part's
    // start.
    TOutcome jumpTo(int64_t at, int64_t &target) const
    {
        target = read_.Word(at + 2);
        return oJump;
    }

    // Applies a command to the variables, the skip flag or the target, and tells run whether to go
    // on, stop here or jump. The target counts only with oJump.
    TOutcome carryOut(uint16_t code, int64_t at, bool &skipping, int64_t &target)
    {
        if (code >= acIfVarEqualJump && code <= acIfVarAtLeastJump)
            return compare(var(read_.Byte(at + 4)), read_.SignedWord(at + 5), code) ? jumpTo(at, target) : oContinue;
        if (code >= acIfVarEqualDo && code <= acIfVarAtLeastDo) {
            skipping = !compare(var(read_.Byte(at + 4)), read_.SignedWord(at + 2), code);
            return oContinue;
        }
        switch (code) {
        // With a fixed value in place of a random one, equal states lead to equal next states, so
        // a repeat can be recognised.
        case acSetVarRandom: var(read_.Byte(at + 6)) = read_.SignedWord(at + 2); return oContinue;
        case acIncVar: var(0) = int16_t(var(0) + 1); return oContinue;
        case acSetVar: var(read_.Byte(at + 4)) = read_.SignedWord(at + 2); return oContinue;
        case acAddVar: {
            int32_t &v = var(read_.Byte(at + 4));
            // The cast wraps to 16 signed bits: 32767 plus 1 gives -32768.
            v = int16_t(v + read_.SignedWord(at + 2));
            return oContinue;
        }
        case acIfVarGoTo: {
            int32_t &v = var(read_.Byte(at + 4));
            if (v == 0)
                return oContinue;
            // Cleared as the jump is taken, so the next pass falls through unless something sets
            // the variable again.
            v = 0;
            return jumpTo(at, target);
        }
        case acJumpToOffsetInVar: {
            // The variable counts the 2-byte table entries from 1: a value of 3 gives byte offset
            // 4. A value of 0 gives -2 and, like an entry past the table, leaves the limb on this
            // command.
            const int64_t entry = 2 * (int64_t(var(read_.Byte(at + 2))) - 1);
            if (entry < 0 || entry + 2 > int64_t(jumps_.size()))
                return oStay;
            target = int64_t(jumps_[size_t(entry)] | jumps_[size_t(entry) + 1] << 8);
            return oJump;
        }
        case acEndOfIfDo: skipping = false; return oContinue;
        case acGoTo: return jumpTo(at, target);
        // No sound runs and no one talks while the viewer plays.
        case acIfNotSoundInVarRunningGoTo:
        case acIfNotSoundRunningGoTo:
        case acIfNotTalkingGoTo:
        case acIfNotAnyTalkingGoTo: return jumpTo(at, target);
        case acEmptyCel:
        case acEndSequence:
        case acDrawMany:
        case acCondDrawMany:
        case acCondRelativeDrawMany:
        case acRelativeDrawMany:
        case acDisplayAuxFrame: return oStay;
        // Cel codes end the step here, and so does a command that knownCommand does not list.
        default: return isCommand(code) && knownCommand(code) ? oContinue : oStay;
        }
    }

    // The commands that do something the viewer does not show (sounds,
    // scripts, other actors, flags): the limb goes on past them.
    static bool knownCommand(uint16_t code)
    {
        switch (code) {
        case acStartSound:
        case acIfSoundInVarRunningGoTo:
        case acIfSoundRunningGoTo:
        case acSoftSound:
        case acSoftVarSound:
        case acStartScript:
        case acStartSoundSpecial:
        case acStartAnim:
        case acStartVarAnim:
        case acSetActorClip:
        case acStartActorAnim:
        case acSetActorVar:
        case acHideActor:
        case acSetDrawOffsets:
        case acSoundStuff:
        case acFlip:
        case acStartActionOn:
        case acStartScriptVar:
        case acStartSoundVar:
        case acStartActorTalkie:
        case acIfTalkingGoTo:
        case acStartTalkieInVar:
        case acIfAnyTalkingGoTo: return true;
        // Takes in 0xC046 and 0xC047, which have no names in the enum.
        default: return code >= acSetUserCondition && code <= acSetVarToTalkCondition;
        }
    }

    TSequenceReader read_;
    std::span<const uint8_t> jumps_;
    // This and the variables are references, so a player must not outlive them; PlayAKOSAnimation
    // makes each player for a single call.
    const TAKOSLimbPart &part_;
    std::array<int32_t, kVariables> &vars_;
    int32_t outOfRange_ = 0;
};

const char *typeName(uint8_t type)
{
    switch (type) {
    case ltStop: return "stop";
    case ltLoop: return "loop";
    case ltOnce: return "once";
    case ltHide: return "hide";
    case ltShow: return "show";
    case ltRun: return "run";
    case ltStay: return "stay";
    default: return "none";
    }
}

} // namespace

bool AKOSLimbPlays(uint8_t type)
{
    return type == ltLoop || type == ltOnce || type == ltRun || type == ltStay;
}

std::vector<TAKOSLimbPart> ReadAKOSAnimation(std::span<const uint8_t> channels, int32_t animationNumber)
{
    const std::string outside = Format("The channels of animation %d lie outside \"AKCH\"", {animationNumber});
    auto word = [&](int64_t at) {
        if (at < 0 || at + 2 > int64_t(channels.size()))
            throw EDecoderError(outside);
        return int64_t(channels[size_t(at)] | channels[size_t(at) + 1] << 8);
    };
    std::vector<TAKOSLimbPart> limbs;
    // The 16-bit offsets start at byte 0, so animation 3 has its offset at byte 6.
    const int64_t definition = word(2 * int64_t(animationNumber));
    if (definition == 0)
        return limbs;
    const int64_t mask = word(definition);
    int64_t at = definition + 2;
    for (int32_t limb = 0; limb < 16; ++limb) {
        // Mask 0xA000, for example, selects limbs 0 and 2.
        if (!(mask & (0x8000 >> limb)))
            continue;
        if (at >= int64_t(channels.size()))
            throw EDecoderError(outside);
        TAKOSLimbPart part;
        part.Limb = limb;
        part.Type = channels[size_t(at++)];
        // A type outside the enum also takes a start and a length, though AKOSLimbPlays turns it
        // down later; leaving them unread would shift the limbs after it.
        if (part.Type != ltStop && part.Type != ltHide && part.Type != ltShow) {
            // Marked, not raised, so the limb can still be described. As the position moves on by
            // 4 all the same, a further limb in the mask fails the check above, and only the last
            // one can be returned cut.
            part.Cut = at + 4 > int64_t(channels.size());
            if (!part.Cut) {
                part.Start = word(at);
                part.End = part.Start + word(at + 2);
            }
            at += 4;
        }
        limbs.push_back(part);
    }
    return limbs;
}

TFollowedStates<std::vector<int64_t>> PlayAKOSAnimation(const TAKOSSequence &sequence,
                                                        const std::vector<TAKOSLimbPart> &limbs)
{
    // The state: each limb's position, then the variables.
    std::array<int32_t, kVariables> vars{};
    std::vector<int64_t> first;
    for (const TAKOSLimbPart &part : limbs) {
        if (part.Cut && AKOSLimbPlays(part.Type))
            throw EDecoderError(Format("The sequence of limb %d lies outside \"AKCH\"", {part.Limb}));
        // The -1 of a limb that does not play makes the stepping below pass over it.
        first.push_back(AKOSLimbPlays(part.Type) ? TLimbPlayer(sequence, part, vars).Start() : -1);
    }
    // Appended only after the loop, because starting a limb may already change variables.
    first.insert(first.end(), vars.begin(), vars.end());
    TFollowedStates<std::vector<int64_t>> followed =
        FollowAnimationStates(first, [&](const std::vector<int64_t> &state) {
            std::vector<int64_t> next = state;
            // Taken back out of the state, so a step depends on its input alone and not on the
            // state worked on before.
            std::copy(state.end() - kVariables, state.end(), vars.begin());
            for (size_t i = 0; i < limbs.size(); ++i)
                if (next[i] >= 0)
                    next[i] = TLimbPlayer(sequence, limbs[i], vars).Next(next[i]);
            std::copy(vars.begin(), vars.end(), next.end() - kVariables);
            return next;
        });
    // The variables served to tell states apart; without them, two of the states kept may look
    // alike.
    for (std::vector<int64_t> &state : followed.States)
        state.resize(limbs.size());
    return followed;
}

TAKOSDrawing AKOSDrawingAt(std::span<const uint8_t> sequence, int64_t at)
{
    const TSequenceReader read(sequence);
    TAKOSDrawing drawing;
    uint16_t code = read.Code(at);
    if (code == acCondDrawMany || code == acCondRelativeDrawMany) {
        // The conditions of the later games are not kept: every cel is drawn.
        at += read.Byte(at + 3) + 2;
        code = code == acCondDrawMany ? acDrawMany : acRelativeDrawMany;
    }
    if (!isCommand(code)) {
        drawing.Cels.push_back({code & kCelMask, true, 0, 0});
        return drawing;
    }
    if (code != acDrawMany && code != acRelativeDrawMany)
        return drawing;
    if (code == acRelativeDrawMany) {
        drawing.MoveX = read.SignedWord(at + 2);
        drawing.MoveY = -read.SignedWord(at + 4);
        // Passes the two moves, so the count and the cels lie at the same distances as in the
        // plain form.
        at += 4;
    }
    const int32_t count = read.Byte(at + 2);
    at += 3;
    for (int32_t n = 0; n < count; ++n) {
        const int32_t x = read.SignedWord(at), y = read.SignedWord(at + 2);
        drawing.Cels.push_back({read.Code(at + 4) & kCelMask, false, x, y});
        at += 4 + read.CodeSize(at + 4);
    }
    return drawing;
}

void DescribeAKOSAnimation(std::span<const uint8_t> sequence, const std::vector<TAKOSLimbPart> &limbs, TJson &out)
{
    const TSequenceReader read(sequence);
    TJson &list = out["limbs"] = TJson::Array();
    for (const TAKOSLimbPart &part : limbs) {
        TJson &limb = list.Push(TJson::Object());
        limb["limb"] = part.Limb;
        limb["type"] = int32_t(part.Type);
        limb["action"] = typeName(part.Type);
        if (!AKOSLimbPlays(part.Type) || part.Cut)
            continue;
        limb["start"] = part.Start;
        limb["end"] = part.End;
        TJson &commands = limb["commands"] = TJson::Array();
        // End itself is included, and jumps are listed, not followed. The minimum of 1 keeps the
        // loop moving when a command gives its length as 0.
        for (int64_t at = part.Start; at <= part.End && at < int64_t(sequence.size());
             at += std::max<int64_t>(commandLength(read, at), 1)) {
            TJson &command = commands.Push(TJson::Object());
            command["at"] = at;
            const uint16_t code = read.Code(at);
            const TAKOSDrawing drawing = AKOSDrawingAt(sequence, at);
            if (!isCommand(code)) {
                // A code that is no command gives exactly one cel, so there is a front to take.
                command["cel"] = drawing.Cels.front().Cel;
            } else if (!drawing.Cels.empty()) {
                TJson &cels = command["cels"] = TJson::Array();
                for (const TAKOSDrawing::TCel &cel : drawing.Cels)
                    cels.Push(cel.Cel);
            } else {
                // Also reached by a draw-many command whose count is 0.
                command["command"] = Format("%.4x", {int32_t(code)});
            }
        }
    }
}
