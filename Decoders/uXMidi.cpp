#include "uXMidi.h"

#include "uErrors.h"
#include "uFormat.h"
#include "uMidiFile.h"

#include <algorithm>
#include <map>

namespace {

constexpr size_t kChunkHeader = 8;
constexpr uint32_t kTicksPerBeat = 60;
// 60 ticks a beat of 500000 microseconds: the player's 120 ticks a second.
constexpr uint8_t kTempo[3] = {0x07, 0xA1, 0x20};
constexpr uint8_t kMeta = 0xFF;
constexpr uint8_t kEndOfTrack = 0x2F;
constexpr uint8_t kSetTempo = 0x51;
constexpr uint8_t kMarker = 0x06;
// Sequences of a directory read at most.
constexpr size_t kMaxSequences = 128;

struct TSequence {
    std::span<const uint8_t> Events;
    std::span<const uint8_t> Timbres;
    std::span<const uint8_t> Branches;
};

size_t padded(size_t size)
{
    return size + (size & 1);
}

// The chunks of one sequence's "FORM" after its "XMID".
TSequence readSequence(const TSoundBytes &b, size_t at, size_t end)
{
    TSequence sequence;
    while (at + kChunkHeader <= end && b.Has(at, kChunkHeader)) {
        const size_t size = b.BE(at + 4, 4);
        const auto contents = b.Part(at + kChunkHeader, std::min(size, end - at - kChunkHeader));
        if (b.TagAt(at, "EVNT"))
            sequence.Events = contents;
        else if (b.TagAt(at, "TIMB"))
            sequence.Timbres = contents;
        else if (b.TagAt(at, "RBRN"))
            sequence.Branches = contents;
        at += kChunkHeader + padded(contents.size());
    }
    return sequence;
}

std::vector<TSequence> readSequences(const TSoundBytes &b)
{
    std::vector<TSequence> found;
    const size_t formEnd = std::min<size_t>(kChunkHeader + b.BE(4, 4), b.Size());
    if (b.TagAt(8, "XMID")) {
        found.push_back(readSequence(b, 12, formEnd));
        return found;
    }
    // A directory, then a catalogue of sequences, each a "FORM" of "XMID".
    size_t count = kMaxSequences;
    for (size_t at = 12; at + kChunkHeader <= formEnd; at += kChunkHeader + padded(b.BE(at + 4, 4)))
        if (b.TagAt(at, "INFO"))
            count = std::min<size_t>(b.LE(at + kChunkHeader, 2), kMaxSequences);
    const size_t catalogue = kChunkHeader + padded(formEnd - kChunkHeader);
    if (!b.TagAt(catalogue, "CAT ") || !b.TagAt(catalogue + 8, "XMID"))
        return found;
    const size_t end = std::min<size_t>(catalogue + kChunkHeader + b.BE(catalogue + 4, 4), b.Size());
    for (size_t at = catalogue + 12; at + 12 <= end && found.size() < count;) {
        const size_t size = b.BE(at + 4, 4);
        if (b.TagAt(at, "FORM") && b.TagAt(at + 8, "XMID"))
            found.push_back(readSequence(b, at + 12, std::min(end, at + kChunkHeader + size)));
        at += kChunkHeader + padded(size);
    }
    return found;
}

// An event of the written track. Ends of notes that sound for a while
// come first at their tick (so that a note struck again there is not cut);
// then the events in the order stored, the marker of a branch point before
// the event there, the end of a note of no length after the note.
struct TEvent {
    uint64_t Tick = 0;
    int Class = 1;
    uint64_t Order = 0;
    std::vector<uint8_t> Bytes;
};

// Reads a standard variable-length number; false when cut short.
bool readNumber(const TSoundBytes &e, size_t &at, uint32_t &value)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (!e.Has(at, 1))
            return false;
        const uint8_t b = e.Byte(at++);
        value = value << 7 | (b & 0x7F);
        if (!(b & 0x80))
            return true;
    }
    return false;
}

// The events of one sequence, in the written order, its end of track last.
std::vector<uint8_t> convertSequence(const TSequence &sequence, int32_t number, const TSoundWarn &warn)
{
    const TSoundBytes e(sequence.Events);
    std::vector<TEvent> events;
    std::map<size_t, std::pair<uint64_t, uint64_t>> starts;  // where an event's delay begins: tick, order
    uint64_t tick = 0, endTick = 0, stored = 0, lateEnds = 0;
    auto damaged = [&](size_t at, const char *what) {
        if (warn)
            warn(Format("Sequence %d of the extended MIDI file %s at %d; it ends there", {number, what, int(at)}));
    };
    size_t at = 0;
    while (at < e.Size()) {
        // A branch point is where a delay begins.
        const size_t start = at;
        const uint64_t before = tick;
        while (at < e.Size() && e.Byte(at) < 0x80)
            tick += e.Byte(at++);
        if (at >= e.Size())
            break;
        const uint64_t order = 4 * ++stored;
        starts[start] = {before, order};
        const uint8_t status = e.Byte(at++);
        size_t length = 0;
        const int kind = status >> 4;
        if (kind == 0xC || kind == 0xD || status == 0xF3)
            length = 1;
        else if (kind < 0xF || status == 0xF2)
            length = 2;
        TEvent event{tick, 1, order, {status}};
        if (status == kMeta || status == 0xF0 || status == 0xF7) {
            if (status == kMeta) {
                if (!e.Has(at, 1)) {
                    damaged(start, "is cut short");
                    break;
                }
                event.Bytes.push_back(e.Byte(at++));
            }
            uint32_t size = 0;
            if (!readNumber(e, at, size) || !e.Has(at, size)) {
                damaged(start, "is cut short");
                break;
            }
            PutMidiNumber(event.Bytes, size);
            const auto data = e.Part(at, size);
            at += size;
            const bool tempo = status == kMeta && event.Bytes[1] == kSetTempo && size == 3;
            event.Bytes.insert(event.Bytes.end(), data.begin(), data.end());
            if (tempo)
                std::copy(std::begin(kTempo), std::end(kTempo), event.Bytes.end() - 3);
            if (status == kMeta && event.Bytes[1] == kEndOfTrack) {
                endTick = tick;
                break;
            }
        } else {
            if (!e.Has(at, length)) {
                damaged(start, "is cut short");
                break;
            }
            for (size_t i = 0; i < length; ++i)
                event.Bytes.push_back(e.Byte(at++));
            // Messages that a file cannot hold as they are go in an escape.
            if (status >= 0xF0) {
                const std::vector<uint8_t> message(event.Bytes);
                event.Bytes = {0xF7};
                PutMidiNumber(event.Bytes, message.size());
                event.Bytes.insert(event.Bytes.end(), message.begin(), message.end());
            }
        }
        if (kind == 0x9) {
            uint32_t duration = 0;
            if (!readNumber(e, at, duration)) {
                damaged(start, "has a note cut short");
                break;
            }
            if (event.Bytes[2] > 0) {
                const bool sounds = duration > 0;
                events.push_back({tick + duration, sounds ? 0 : 1, sounds ? ++lateEnds : order + 1,
                                  {uint8_t(0x80 | (status & 0x0F)), event.Bytes[1], 0x40}});
            }
        }
        events.push_back(std::move(event));
    }
    // Branch points: a count, then index (16-bit) and offset (32-bit) each,
    // little-endian; the marker goes where the event at the offset starts.
    const TSoundBytes branches(sequence.Branches);
    const size_t count = std::min<size_t>(branches.LE(0, 2), branches.Size() / 6);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = branches.LE(2 + 6 * i, 2), offset = branches.LE(4 + 6 * i, 4);
        const auto place = starts.lower_bound(offset);
        const std::string text = Format("branch %d", {int(index)});
        TEvent marker{place == starts.end() ? tick : place->second.first, 1,
                      place == starts.end() ? 4 * stored + 1 : place->second.second - 1, {kMeta, kMarker}};
        PutMidiNumber(marker.Bytes, text.size());
        marker.Bytes.insert(marker.Bytes.end(), text.begin(), text.end());
        events.push_back(std::move(marker));
    }
    std::stable_sort(events.begin(), events.end(), [](const TEvent &a, const TEvent &b) {
        return a.Tick != b.Tick ? a.Tick < b.Tick : a.Class != b.Class ? a.Class < b.Class : a.Order < b.Order;
    });
    std::vector<uint8_t> track;
    uint64_t last = 0;
    for (const TEvent &event : events) {
        PutMidiNumber(track, event.Tick - last);
        last = event.Tick;
        track.insert(track.end(), event.Bytes.begin(), event.Bytes.end());
    }
    PutMidiNumber(track, std::max(endTick, last) - last);
    track.insert(track.end(), {kMeta, kEndOfTrack, 0x00});
    return track;
}

} // namespace

bool IsXMidi(std::span<const uint8_t> bytes)
{
    const TSoundBytes b(bytes);
    return b.TagAt(0, "FORM") && (b.TagAt(8, "XDIR") || b.TagAt(8, "XMID"));
}

std::vector<uint8_t> XMidiToStandardMidi(std::span<const uint8_t> bytes, std::vector<std::string> &notCarried,
                                         const TSoundWarn &warn)
{
    const TSoundBytes b(bytes);
    if (!IsXMidi(bytes))
        throw EDecoderError("No extended MIDI file (FORM of XDIR or XMID) found");
    const std::vector<TSequence> sequences = readSequences(b);
    if (sequences.empty())
        throw EDecoderError("The extended MIDI file holds no sequence");
    std::vector<std::vector<uint8_t>> tracks;
    for (size_t i = 0; i < sequences.size(); ++i) {
        tracks.push_back(convertSequence(sequences[i], int32_t(i), warn));
        // Timbres: a count (16-bit little-endian), then patch and bank each.
        const TSoundBytes timbres(sequences[i].Timbres);
        const size_t count = std::min<size_t>(timbres.LE(0, 2), timbres.Size() / 2);
        if (count == 0)
            continue;
        std::string list;
        for (size_t t = 0; t < count; ++t)
            list += Format(t ? ", %d/%d" : "%d/%d", {int(timbres.Byte(2 + 2 * t)), int(timbres.Byte(3 + 2 * t))});
        notCarried.push_back(Format("Timbres of sequence %d (patch/bank): %s", {int(i), list}));
    }
    return MidiFileOfTracks(sequences.size() == 1 ? 0 : 2, kTicksPerBeat, tracks);
}
