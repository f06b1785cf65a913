/*
 * Read checks the fourteen-byte header, then takes the tracks one after another with a single
 * position that moves through the whole file. Each finished track adds its counts and event list
 * to the result, while tempos from every track go into one shared list. The first failure sets
 * Problem and ends the reading with Valid still false, so the header fields and the tracks
 * completed before it stay in the result. Callers should therefore check Valid before trusting the
 * totals.
 */
#pragma once
// An independent reader of standard MIDI files for the tests: it walks the
// file its own way (whole tracks, then each event by its status) and counts
// what a player would see.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace midiref {

// An event as a player meets it: its tick from the track's start, its
// status and what follows the status (a meta event's type included).
struct TEvent {
    uint32_t Tick = 0;
    uint8_t Status = 0;
    std::vector<uint8_t> Data;
    bool operator==(const TEvent &) const = default;
};

struct TTrack {
    int Events = 0, Notes = 0, SysEx = 0, Meta = 0;
    bool Ended = false;
    std::vector<TEvent> List;
};

struct TFile {
    bool Valid = false;
    std::string Problem;
    int Format = -1, Division = 0;
    std::vector<TTrack> Tracks;
    std::vector<uint32_t> Tempos;
    int Events() const
    {
        int n = 0;
        for (const TTrack &t : Tracks)
            n += t.Events;
        return n;
    }
    int Notes() const
    {
        int n = 0;
        for (const TTrack &t : Tracks)
            n += t.Notes;
        return n;
    }
};

inline TFile Read(const std::vector<uint8_t> &f)
{
    TFile file;
    size_t p = 0;
    // Big-endian number of n bytes: 01 E0 gives 480. The checked at() throws past the end of the
    // data, which the catch below turns into "cut short".
    auto be = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | f.at(at + size_t(i));
        return v;
    };
    try {
        // The comma expression stores the problem first and then returns file.
        if (be(0, 4) != 0x4D546864 || be(4, 4) != 6)
            return file.Problem = "bad header", file;
        file.Format = int(be(8, 2));
        const int tracks = int(be(10, 2));
        file.Division = int(be(12, 2));
        p = 14;
        for (int t = 0; t < tracks; ++t) {
            if (be(p, 4) != 0x4D54726B)
                return file.Problem = "no track " + std::to_string(t), file;
            const size_t end = p + 8 + be(p + 4, 4);
            if (end > f.size())
                return file.Problem = "track " + std::to_string(t) + " too long", file;
            p += 8;
            TTrack track;
            uint8_t running = 0;
            // Variable-length number, seven bits a byte, high bit set on all but the last: 81 48
            // gives 1 << 7 | 0x48 = 200. It moves p past what it reads.
            auto number = [&] {
                uint32_t v = 0;
                uint8_t b;
                do {
                    b = f.at(p++);
                    v = v << 7 | (b & 0x7F);
                } while (b & 0x80);
                return v;
            };
            uint32_t tick = 0;
            while (p < end && !track.Ended) {
                tick += number();  // the delta
                uint8_t status = f.at(p);
                // A byte below 0x80 is already data, so p stays on it and the last channel status
                // applies. With none before it in this track, running is 0 and the event ends as
                // "bad status".
                if (status & 0x80)
                    ++p;
                else
                    status = running;
                ++track.Events;
                const size_t from = p;
                if (status == 0xFF) {
                    const uint8_t type = f.at(p++);
                    const uint32_t length = number();
                    // Read before p skips the payload; 07 A1 20 gives 500000 microseconds per
                    // quarter note.
                    if (type == 0x51 && length == 3)
                        file.Tempos.push_back(be(p, 3));
                    track.Ended = type == 0x2F;
                    p += length;
                    ++track.Meta;
                } else if (status == 0xF0 || status == 0xF7) {
                    p += number();
                    ++track.SysEx;
                } else if (status >= 0x80 && status < 0xF0) {
                    running = status;
                    const int kind = status >> 4;
                    const int data = kind == 0xC || kind == 0xD ? 1 : 2;
                    // A note-on with velocity 0 acts as a note-off, so it isn't counted.
                    if (kind == 0x9 && f.at(p + 1) > 0)
                        ++track.Notes;
                    p += size_t(data);
                } else {
                    return file.Problem = "bad status", file;
                }
                // Holds the effective status, so an event written with running status compares
                // equal to the same one written in full. Meta and SysEx data keep their length
                // bytes.
                track.List.push_back({tick, status, std::vector<uint8_t>(f.begin() + long(from), f.begin() + long(p))});
            }
            // Catches an end-of-track event before the stated length, an event running past it,
            // and a track without one.
            if (p != end || !track.Ended)
                return file.Problem = "track " + std::to_string(t) + " not ended at its length", file;
            file.Tracks.push_back(track);
        }
        file.Valid = p == f.size();
        if (!file.Valid)
            file.Problem = "bytes after the tracks";
    } catch (const std::out_of_range &) {
        file.Problem = "cut short";
    }
    return file;
}

} // namespace midiref
