/*
 * Reads the limb parts of a costume's animations, steps through them and describes them as JSON.
 * ReadClassicAnimations checks that the commands of each playing limb lie inside the costume; the
 * later functions index those commands without checking again, so they must be given the same
 * layout the animations were read from. ClassifyClassicCommand gives a command byte its meaning
 * for the playing, the counting of table entries and the JSON alike.
 */
#include "uClassicAnimation.h"

#include "uFormat.h"

#include <algorithm>

namespace {

constexpr uint16_t kLimbStops = 0xFFFF;
constexpr uint8_t kHideLimb = 0x79, kShowLimb = 0x7A, kDrawNothing = 0x7B, kCountLoop = 0x7C;

bool inside(std::span<const uint8_t> bytes, int64_t at, int64_t size)
{
    return at >= 0 && size >= 0 && at + size <= int64_t(bytes.size());
}

// Makes no bounds check, so callers test the place with inside first, except for the offset table,
// whose Count words the layout must keep within its bytes.
uint16_t wordAt(std::span<const uint8_t> bytes, int64_t at)
{
    return uint16_t(bytes[size_t(at)] | bytes[size_t(at) + 1] << 8);
}

// An error ends the reading of this animation, but the limbs read before it stay in the result
// beside the error text.
TClassicAnimation readAnimation(const TClassicAnimationLayout &layout, int32_t number)
{
    const std::span<const uint8_t> bytes = layout.Bytes;
    TClassicAnimation animation;
    const int64_t definition = wordAt(bytes, layout.OffsetsAt + 2 * int64_t(number));
    if (definition == 0)
        return animation;
    const std::string outside = Format("Animation %d lies outside the costume", {number});
    if (!inside(bytes, definition, 2)) {
        animation.Error = outside;
        return animation;
    }
    const uint16_t mask = wordAt(bytes, definition);
    int64_t at = definition + 2;
    // A limb's record is 3 bytes long, or 2 if it stops, so records have to be walked in order. A
    // mask of 0xA000 means two records, for limbs 0 and 2.
    for (int32_t limb = 0; limb < kClassicLimbs; ++limb) {
        if (!(mask & (0x8000u >> limb)))
            continue;
        if (!inside(bytes, at, 2)) {
            animation.Error = outside;
            return animation;
        }
        TClassicLimbPart part;
        part.Limb = limb;
        const uint16_t start = wordAt(bytes, at);
        at += 2;
        if (start == kLimbStops) {
            part.Action = TClassicLimbPart::laStop;
            animation.Limbs.push_back(part);
            continue;
        }
        if (!inside(bytes, at, 1)) {
            animation.Error = outside;
            return animation;
        }
        const uint8_t last = bytes[size_t(at++)];
        part.Start = start;
        // The byte 0x83 gives 4 commands without a loop, 0x05 gives 6 commands that loop.
        part.Length = (last & 0x7F) + 1;
        part.Loops = (last & 0x80) == 0;
        const int64_t first = layout.Commands + start;
        // For a hide or show the first command alone has to lie inside. The length goes unchecked
        // then, so nothing may walk the commands of a part that is not laPlay.
        const bool hidesOrShows =
            inside(bytes, first, 1) && (bytes[size_t(first)] == kHideLimb || bytes[size_t(first)] == kShowLimb);
        if (!inside(bytes, first, 1) || (!hidesOrShows && !inside(bytes, first, part.Length))) {
            animation.Error = Format("The commands of limb %d of animation %d lie outside the costume", {limb, number});
            return animation;
        }
        if (bytes[size_t(first)] == kHideLimb)
            part.Action = TClassicLimbPart::laHide;
        else if (bytes[size_t(first)] == kShowLimb)
            part.Action = TClassicLimbPart::laShow;
        animation.Limbs.push_back(part);
    }
    return animation;
}

// These commands draw nothing themselves, so play does not rest on them.
bool passedOver(const TClassicCommand &command)
{
    return command.Kind == TClassicCommand::ckSound || command.Kind == TClassicCommand::ckCount;
}

// The next command index of a playing limb, as the engine moves it on:
// looping limbs go back to their start after their last command, the
// others stay on it; sounds and loop counts are passed over.
int32_t nextCommand(const TClassicAnimationLayout &layout, const TClassicLimbPart &part, int32_t at)
{
    // With Start 10 and Length 3 the last command is 12. A looping limb goes from 12 back to 10,
    // and if 11 is a sound it goes from 10 straight to 12.
    const int32_t last = part.Start + part.Length - 1;
    // The bound ends the search when every command is a sound or a count, or when a limb that does
    // not loop has such a command last and stays on it.
    for (int32_t tried = 0; tried <= part.Length; ++tried) {
        if (part.Loops)
            at = at >= last ? part.Start : at + 1;
        else if (at != last)
            ++at;
        const uint8_t byte = layout.Bytes[size_t(layout.Commands + at)];
        if (part.Length == 1 || !passedOver(ClassifyClassicCommand(byte, layout.Version6)))
            break;
    }
    return at;
}

const char *actionName(const TClassicLimbPart &part)
{
    switch (part.Action) {
    case TClassicLimbPart::laStop: return "stop";
    case TClassicLimbPart::laHide: return "hide";
    case TClassicLimbPart::laShow: return "show";
    case TClassicLimbPart::laPlay: break;
    }
    return part.Loops ? "loop" : "once";
}

} // namespace

// Hide, show and count match the whole byte, but "draw nothing" ignores bit 7, so 0xFB counts as
// well as 0x7B. Pictures drop bit 7 too: 0x85 is picture 5. The byte 0x73 is sound 2 in version 6
// and picture 115 in version 5.
TClassicCommand ClassifyClassicCommand(uint8_t byte, bool version6)
{
    if (byte == kCountLoop)
        return {TClassicCommand::ckCount, 0};
    if (version6 && byte >= 0x71 && byte <= 0x78)
        return {TClassicCommand::ckSound, byte - 0x71};
    if (!version6 && byte == 0x78)
        return {TClassicCommand::ckSound, 0};
    if (byte == kHideLimb)
        return {TClassicCommand::ckHide, 0};
    if (byte == kShowLimb)
        return {TClassicCommand::ckShow, 0};
    if ((byte & 0x7F) == kDrawNothing)
        return {TClassicCommand::ckDrawNothing, 0};
    return {TClassicCommand::ckPicture, byte & 0x7F};
}

std::vector<TClassicAnimation> ReadClassicAnimations(const TClassicAnimationLayout &layout)
{
    std::vector<TClassicAnimation> animations;
    for (int32_t n = 0; n < layout.Count; ++n)
        animations.push_back(readAnimation(layout, n));
    return animations;
}

// Takes the highest picture number plus one, not the number of different pictures: a limb that
// draws 0 and 3 uses 4 entries. A limb without pictures gets 0.
std::array<int32_t, kClassicLimbs> UsedTableEntries(const TClassicAnimationLayout &layout,
                                                   const std::vector<TClassicAnimation> &animations)
{
    std::array<int32_t, kClassicLimbs> used{};
    for (const TClassicAnimation &animation : animations) {
        for (const TClassicLimbPart &part : animation.Limbs) {
            if (part.Action != TClassicLimbPart::laPlay)
                continue;
            for (int32_t n = 0; n < part.Length; ++n) {
                const TClassicCommand command =
                    ClassifyClassicCommand(layout.Bytes[size_t(layout.Commands + part.Start + n)], layout.Version6);
                if (command.Kind == TClassicCommand::ckPicture)
                    used[size_t(part.Limb)] = std::max(used[size_t(part.Limb)], command.Value + 1);
            }
        }
    }
    return used;
}

// A state holds the indexes of all limbs together, so it comes back when every limb is back at
// once: plain loops of 2 and 3 commands repeat after 6 steps. The next state depends on nothing
// but the current one, so from a repeat on the play goes round.
TFollowedStates<std::vector<int32_t>> PlayClassicAnimation(const TClassicAnimationLayout &layout,
                                                           const TClassicAnimation &animation)
{
    std::vector<int32_t> first;
    for (const TClassicLimbPart &part : animation.Limbs)
        first.push_back(part.Action == TClassicLimbPart::laPlay ? part.Start : -1);
    return FollowAnimationStates(first, [&](const std::vector<int32_t> &state) {
        std::vector<int32_t> next = state;
        // An index of -1 is left alone, which keeps stopped, hidden and shown limbs the same
        // through all steps.
        for (size_t i = 0; i < next.size(); ++i)
            if (next[i] >= 0)
                next[i] = nextCommand(layout, animation.Limbs[i], next[i]);
        return next;
    });
}

void DescribeClassicAnimation(const TClassicAnimationLayout &layout, const TClassicAnimation &animation,
                              const std::array<std::vector<int32_t>, kClassicLimbs> &limbCels, TJson &out)
{
    TJson &limbs = out["limbs"] = TJson::Array();
    for (const TClassicLimbPart &part : animation.Limbs) {
        TJson &limb = limbs.Push(TJson::Object());
        limb["limb"] = part.Limb;
        limb["action"] = actionName(part);
        // Other actions have no start or commands worth listing, and for hide and show the length
        // was never checked against the costume.
        if (part.Action != TClassicLimbPart::laPlay)
            continue;
        limb["start"] = part.Start;
        TJson &commands = limb["commands"] = TJson::Array();
        const std::vector<int32_t> &cels = limbCels[size_t(part.Limb)];
        for (int32_t n = 0; n < part.Length; ++n) {
            const uint8_t byte = layout.Bytes[size_t(layout.Commands + part.Start + n)];
            const TClassicCommand command = ClassifyClassicCommand(byte, layout.Version6);
            TJson &entry = commands.Push(TJson::Object());
            entry["code"] = int32_t(byte);
            switch (command.Kind) {
            case TClassicCommand::ckPicture:
                entry["picture"] = command.Value;
                // The picture number indexes the limb's cels. One past their end, or with a
                // negative cel, is written without "cel".
                if (size_t(command.Value) < cels.size() && cels[size_t(command.Value)] >= 0)
                    entry["cel"] = cels[size_t(command.Value)];
                break;
            case TClassicCommand::ckSound: entry["sound"] = command.Value; break;
            case TClassicCommand::ckDrawNothing: entry["does"] = "draw nothing"; break;
            case TClassicCommand::ckHide: entry["does"] = "hide"; break;
            case TClassicCommand::ckShow: entry["does"] = "show"; break;
            case TClassicCommand::ckCount: entry["does"] = "count"; break;
            }
        }
    }
}
