/*
 * Splits a standard MIDI file held in memory into its header and track chunks, then walks the
 * events of each track to count them, list them or write a tidied copy. The summary, the
 * normalized file and the listing all take the same path: readLayout finds the tracks, and a fresh
 * TTrackReader steps through each one. Layouts and events only point into the caller's bytes, so
 * those must stay alive during a call, while the results own their data. A missing header raises
 * EDecoderError, whereas damage inside a track ends only that track.
 */
#include "uMidiFile.h"

#include "uErrors.h"
#include "uFormat.h"

#include <algorithm>

namespace {

constexpr uint8_t kMeta = 0xFF;
constexpr uint8_t kEndOfTrack = 0x2F;
constexpr uint8_t kTempo = 0x51;
constexpr size_t kChunkHeader = 8;

// Bytes past the end count as 0, so a short span gives a value instead of a bad read. The three
// bytes 07 A1 20 give 0x07A120, or 500000.
uint32_t bigEndian(std::span<const uint8_t> bytes, size_t at, int width)
{
    uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = value << 8 | (at + size_t(i) < bytes.size() ? bytes[at + size_t(i)] : 0u);
    return value;
}

// One event of a track as read: where it starts and ends, its status and
// its data.
struct TMidiEvent {
    size_t Start = 0, End = 0;
    uint32_t Delta = 0;
    uint8_t Status = 0;
    uint8_t MetaType = 0;
    std::span<const uint8_t> Data;
};

// Walks the events of one track's bytes. Next() is false at the end of the
// bytes or where an event is cut short or cannot start (Broken() tells).
class TTrackReader {
public:
    explicit TTrackReader(std::span<const uint8_t> track) : track_(track) {}

    bool Next(TMidiEvent &event)
    {
        if (at_ >= track_.size())
            return false;
        // Clears what the last event left, since MetaType and Data are not set on every path.
        event = TMidiEvent{};
        event.Start = at_;
        // Works on a copy of the position; at_ moves on only once the whole event has been read.
        size_t p = at_;
        if (!readNumber(p, event.Delta))
            return broken();
        if (p >= track_.size())
            return broken();
        uint8_t status = track_[p];
        if (status >= 0x80) {
            ++p;
        } else {
            // A byte below 0x80 here is already data, so p stays on it and the last channel status
            // is used again. After 90 3C 40, the bytes 00 3C 00 are a delta of 0 and another 0x90
            // event with data 3C 00. With no status to repeat, the event cannot start.
            if (running_ == 0)
                return broken();
            status = running_;
        }
        event.Status = status;
        if (status == kMeta || status == 0xF0 || status == 0xF7) {
            if (status == kMeta) {
                if (p >= track_.size())
                    return broken();
                event.MetaType = track_[p++];
            }
            uint32_t length = 0;
            // Compares with the bytes left rather than adding to p, so a huge length cannot wrap
            // around.
            if (!readNumber(p, length) || length > track_.size() - p)
                return broken();
            event.Data = track_.subspan(p, length);
            p += length;
            // System messages end a running status.
            running_ = 0;
        } else if (status >= 0xF0) {
            return broken();  // real-time and common messages do not belong in files
        } else {
            // Program changes (Cx) and channel pressure (Dx) carry one data byte, the other
            // channel messages two.
            const size_t length = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            if (length > track_.size() - p)
                return broken();
            event.Data = track_.subspan(p, length);
            p += length;
            running_ = status;
        }
        event.End = at_ = p;
        return true;
    }
    bool Broken() const { return broken_; }

private:
    // Reads a variable-length number, seven bits a byte with the top bit set on all but the last:
    // 81 48 gives 1 * 128 + 72 = 200. Fails when the bytes run out or the fourth still has its top
    // bit set; p may have moved by then.
    bool readNumber(size_t &p, uint32_t &value) const
    {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (p >= track_.size())
                return false;
            const uint8_t b = track_[p++];
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    // Moving to the end makes each later Next() return false as well; the result lets Next()
    // return this call directly.
    bool broken()
    {
        broken_ = true;
        at_ = track_.size();
        return false;
    }

    std::span<const uint8_t> track_;
    size_t at_ = 0;
    // 0 means there is no channel status to repeat.
    uint8_t running_ = 0;
    bool broken_ = false;
};

struct TTrackPlace {
    std::span<const uint8_t> Bytes;  // the track's events as far as the file holds them
    bool CutShort = false;           // its length reaches past the file
};

struct TMidiLayout {
    int32_t Format = 0, TrackCount = 0, Division = 0;
    std::span<const uint8_t> Header;  // "MThd" chunk, whole
    std::vector<TTrackPlace> Tracks;
};

TMidiLayout readLayout(std::span<const uint8_t> file, const TMidiWarn &warn)
{
    if (file.size() < 14 || bigEndian(file, 0, 4) != 0x4D546864)  // "MThd"
        throw EDecoderError("No standard MIDI file header (MThd) found");
    TMidiLayout layout;
    const uint32_t headerLength = bigEndian(file, 4, 4);
    layout.Format = int32_t(bigEndian(file, 8, 2));
    layout.TrackCount = int32_t(bigEndian(file, 10, 2));
    layout.Division = int32_t(bigEndian(file, 12, 2));
    // A header length below 6 counts as 6, and one past the file stops at its end. The usual 6
    // puts the first chunk at 14.
    size_t at = kChunkHeader + std::min<size_t>(std::max<uint32_t>(headerLength, 6), file.size() - kChunkHeader);
    layout.Header = file.subspan(0, at);
    while (at + kChunkHeader <= file.size()) {
        const uint32_t tag = bigEndian(file, at, 4);
        const uint32_t length = bigEndian(file, at + 4, 4);
        const size_t start = at + kChunkHeader;
        const size_t held = std::min<size_t>(length, file.size() - start);
        // Chunks with other tags are stepped over by their length.
        if (tag == 0x4D54726B)  // "MTrk"
            layout.Tracks.push_back({file.subspan(start, held), held < length});
        // Moves on by at least the 8 header bytes, so even chunks of length 0 cannot stall the
        // loop.
        at = start + held;
    }
    if (int32_t(layout.Tracks.size()) != layout.TrackCount && warn)
        warn(Format("The MIDI file names %d tracks and holds %d", {layout.TrackCount, int(layout.Tracks.size())}));
    return layout;
}

// Stops at the end-of-track event, so whatever follows it is not counted. All tracks append to the
// same tempos list, which therefore runs track by track, not by tick.
TMidiTrackSummary summarizeTrack(const TTrackPlace &track, std::vector<int64_t> &tempos)
{
    TMidiTrackSummary summary;
    TTrackReader reader(track.Bytes);
    TMidiEvent event;
    while (!summary.Complete && reader.Next(event)) {
        ++summary.Events;
        summary.Ticks += event.Delta;
        // A note-on of velocity 0 acts as a note-off, so it is not counted as a note.
        if ((event.Status & 0xF0) == 0x90 && event.Data.size() == 2 && event.Data[1] > 0)
            ++summary.Notes;
        else if (event.Status == 0xF0 || event.Status == 0xF7)
            ++summary.SystemExclusive;
        else if (event.Status == kMeta) {
            ++summary.Meta;
            if (event.MetaType == kTempo && event.Data.size() == 3)
                tempos.push_back(int64_t(bigEndian(event.Data, 0, 3)));
            summary.Complete = event.MetaType == kEndOfTrack;
        }
    }
    return summary;
}

} // namespace

// Writes only the low width bytes; higher ones are dropped.
void PutBigEndian(std::vector<uint8_t> &out, uint32_t value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void PutMidiNumber(std::vector<uint8_t> &out, uint64_t value)
{
    // Seven bits a byte, the highest first, all but the last flagged; no
    // more than a file's four bytes.
    value = std::min<uint64_t>(value, 0x0FFFFFFF);
    uint8_t groups[4];
    int n = 0;
    // Runs at least once, so 0 still gives one byte.
    do {
        groups[n++] = uint8_t(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    // The groups were stored lowest first, so they are written backwards: 200 is held as 48, 01
    // and goes out as 81 48.
    while (n-- > 0)
        out.push_back(uint8_t(groups[n] | (n > 0 ? 0x80 : 0)));
}

// Copies the tracks' bytes as given; the caller supplies their end-of-track events.
std::vector<uint8_t> MidiFileOfTracks(int32_t format, int32_t division, const std::vector<std::vector<uint8_t>> &tracks)
{
    std::vector<uint8_t> file;
    PutBigEndian(file, 0x4D546864, 4);  // "MThd"
    PutBigEndian(file, 6, 4);
    PutBigEndian(file, uint32_t(format), 2);
    PutBigEndian(file, uint32_t(tracks.size()), 2);
    PutBigEndian(file, uint32_t(division), 2);
    for (const std::vector<uint8_t> &track : tracks) {
        PutBigEndian(file, 0x4D54726B, 4);  // "MTrk"
        PutBigEndian(file, uint32_t(track.size()), 4);
        file.insert(file.end(), track.begin(), track.end());
    }
    return file;
}

int64_t TMidiSummary::Events() const
{
    int64_t n = 0;
    for (const TMidiTrackSummary &t : Tracks)
        n += t.Events;
    return n;
}

int64_t TMidiSummary::Notes() const
{
    int64_t n = 0;
    for (const TMidiTrackSummary &t : Tracks)
        n += t.Notes;
    return n;
}

TMidiSummary ReadMidiSummary(std::span<const uint8_t> file, const TMidiWarn &warn)
{
    const TMidiLayout layout = readLayout(file, warn);
    TMidiSummary summary;
    summary.Format = layout.Format;
    summary.Division = layout.Division;
    for (size_t i = 0; i < layout.Tracks.size(); ++i) {
        summary.Tracks.push_back(summarizeTrack(layout.Tracks[i], summary.Tempos));
        if (!summary.Tracks.back().Complete && warn)
            warn(Format("MIDI track %d ends without an end-of-track event", {int(i)}));
    }
    return summary;
}

// Copies events byte for byte, which keeps repeated statuses valid. Extra header bytes, chunks
// other than tracks and anything after an end-of-track event are left out.
std::vector<uint8_t> NormalizedMidiFile(std::span<const uint8_t> file, const TMidiWarn &warn)
{
    const TMidiLayout layout = readLayout(file, warn);
    std::vector<uint8_t> out;
    const int32_t format = layout.Format == 2 && layout.Tracks.size() == 1 ? 0 : layout.Format;
    PutBigEndian(out, 0x4D546864, 4);
    PutBigEndian(out, 6, 4);
    PutBigEndian(out, uint32_t(format), 2);
    // Writes the number of tracks found, which can differ from the number the header names.
    PutBigEndian(out, uint32_t(layout.Tracks.size()), 2);
    PutBigEndian(out, uint32_t(layout.Division), 2);
    for (size_t i = 0; i < layout.Tracks.size(); ++i) {
        const TTrackPlace &track = layout.Tracks[i];
        TTrackReader reader(track.Bytes);
        TMidiEvent event;
        size_t kept = 0;
        bool ended = false;
        while (!ended && reader.Next(event)) {
            // Stays at 0 when no event is whole; the track then holds just the closing event.
            kept = event.End;
            ended = event.Status == kMeta && event.MetaType == kEndOfTrack;
        }
        if (!ended && warn)
            warn(Format("MIDI track %d is cut short after %d of its bytes; closed there", {int(i), int(kept)}));
        PutBigEndian(out, 0x4D54726B, 4);
        // The 4 covers the closing event added below: a delta of 0, FF, 2F and a length of 0.
        PutBigEndian(out, uint32_t(kept + (ended ? 0 : 4)), 4);
        out.insert(out.end(), track.Bytes.begin(), track.Bytes.begin() + std::ptrdiff_t(kept));
        if (!ended)
            out.insert(out.end(), {0x00, kMeta, kEndOfTrack, 0x00});
    }
    return out;
}

// Passes no warning callback, and unlike the summary goes on past an end-of-track event to list
// what follows.
std::vector<std::string> MidiListing(std::span<const uint8_t> file)
{
    std::vector<std::string> lines;
    const TMidiLayout layout = readLayout(file, {});
    lines.push_back(Format("Format %d, %d tracks, %d ticks a beat",
                           {layout.Format, int(layout.Tracks.size()), layout.Division}));
    static const char *const kChannelNames[] = {"Note off", "Note on", "Key pressure", "Controller",
                                                "Program", "Channel pressure", "Pitch bend"};
    for (size_t i = 0; i < layout.Tracks.size(); ++i) {
        lines.push_back(Format("Track %d (%d bytes)", {int(i), int(layout.Tracks[i].Bytes.size())}));
        TTrackReader reader(layout.Tracks[i].Bytes);
        TMidiEvent event;
        int64_t tick = 0;
        while (reader.Next(event)) {
            // Deltas add up to the tick counted from the track's start.
            tick += event.Delta;
            std::string what;
            if (event.Status == kMeta) {
                what = Format("Meta %.2x, %d bytes", {unsigned(event.MetaType), int(event.Data.size())});
                if (event.MetaType == kTempo && event.Data.size() == 3)
                    what = Format("Tempo %d us a beat", {int(bigEndian(event.Data, 0, 3))});
                else if (event.MetaType == kEndOfTrack)
                    what = "End of track";
            } else if (event.Status == 0xF0 || event.Status == 0xF7) {
                what = Format("System exclusive, %d bytes", {int(event.Data.size())});
            } else {
                // The reader lets only 0x80 to 0xEF reach this branch, so the index stays within 0
                // to 6. Status 0x93 gives index 1, "Note on", and channel 3, counted from 0.
                what = Format("%s, channel %d:", {kChannelNames[(event.Status >> 4) - 8], event.Status & 15});
                for (uint8_t b : event.Data)
                    what += Format(" %d", {int(b)});
            }
            lines.push_back(Format("  %8d  %s", {int(tick), what}));
        }
        if (reader.Broken())
            lines.push_back("  (the track is cut short here)");
    }
    return lines;
}
