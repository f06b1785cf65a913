/*
 * Parses an effect's bytes in one pass into channels of commands, then turns that structure into
 * lines of text. The reader checks that enough bytes remain before it takes a command and stores
 * its operands whole, so the listing can index them without checks of its own. The two functions
 * share no state beyond the TAdLibEffect handed from one to the other.
 */
#include "uAdLibEffect.h"

#include "uFormat.h"

namespace {

constexpr size_t kCommands = 2;
constexpr uint8_t kMusic = 0x80;
constexpr uint8_t kInstrument = 1;
constexpr size_t kInstrumentSize = 14;
constexpr uint8_t kNotes = 2;
constexpr size_t kNotesSize = 10;
constexpr uint8_t kLoop = 0x80;
constexpr uint8_t kEnd = 0xFF;
constexpr size_t kMaxChannels = 3;

} // namespace

std::optional<TAdLibEffect> ReadAdLibEffect(std::span<const uint8_t> contents)
{
    const TSoundBytes b(contents);
    // Commands start at offset 2, so byte 2 is both the place of the music mark and the first
    // command. A loop code there equals the mark, and such contents are turned down.
    if (!b.Has(0, kCommands + 1) || b.Byte(2) == kMusic)
        return std::nullopt;
    TAdLibEffect effect;
    effect.Priority = b.Byte(0);
    effect.Channel = b.Byte(1);
    // The first channel has no start byte, so it is made here; back() in the loop needs an entry.
    effect.Channels.emplace_back();
    for (size_t at = kCommands;;) {
        if (!b.Has(at, 1))
            return std::nullopt;  // no end
        const uint8_t code = b.Byte(at++);
        if (code == kEnd)
            break;
        TAdLibChannel &channel = effect.Channels.back();
        if (code == kInstrument || code == kNotes) {
            const size_t size = code == kInstrument ? kInstrumentSize : kNotesSize;
            if (!b.Has(at, size))
                return std::nullopt;
            const auto bytes = b.Part(at, size);
            channel.Commands.push_back({code == kInstrument ? TAdLibCommand::TKind::Instrument : TAdLibCommand::TKind::Notes,
                                        std::vector<uint8_t>(bytes.begin(), bytes.end())});
            at += size;
        } else if (code == kLoop) {
            channel.Commands.push_back({TAdLibCommand::TKind::Loop, {}});
        } else {
            // The first channel counts too: two start bytes are accepted, a third rejects the
            // whole effect.
            if (effect.Channels.size() == kMaxChannels)
                return std::nullopt;
            effect.Channels.push_back({code, {}});
        }
    }
    // Contents of 05 00 FF parse to their end but give one channel without commands, which counts
    // as no effect.
    for (const TAdLibChannel &channel : effect.Channels)
        if (!channel.Commands.empty())
            return effect;
    return std::nullopt;
}

std::vector<std::string> AdLibEffectListing(const TAdLibEffect &effect)
{
    std::vector<std::string> lines;
    lines.push_back(Format("AdLib sound effect: priority %d, channel %d, %d channels of commands",
                           {int(effect.Priority), int(effect.Channel), int(effect.Channels.size())}));
    for (size_t c = 0; c < effect.Channels.size(); ++c) {
        const TAdLibChannel &channel = effect.Channels[c];
        lines.push_back(c == 0 ? std::string("Channel 0")
                               : Format("Channel %d (started by %.2x)", {int(c), unsigned(channel.Start)}));
        for (const TAdLibCommand &command : channel.Commands) {
            const std::vector<uint8_t> &v = command.Bytes;
            switch (command.Kind) {
            case TAdLibCommand::TKind::Instrument:
                // The offsets rely on the 14 bytes stored by the reader: 0 to 2, five from 3, five
                // from 8, and 13.
                lines.push_back(Format("  Instrument: A0 %.2x, B0 %.2x, C0 %.2x; operator 1: %s; operator 2: %s; %.2x",
                                       {unsigned(v[0]), unsigned(v[1]), unsigned(v[2]),
                                        HexBytes(std::span(v).subspan(3, 5)), HexBytes(std::span(v).subspan(8, 5)),
                                        unsigned(v[13])}));
                break;
            case TAdLibCommand::TKind::Notes:
                lines.push_back(Format("  Notes: %s | %s", {HexBytes(std::span(v).first(5)), HexBytes(std::span(v).subspan(5))}));
                break;
            case TAdLibCommand::TKind::Loop:
                lines.push_back("  Back to the channel's start");
                break;
            }
        }
    }
    return lines;
}
