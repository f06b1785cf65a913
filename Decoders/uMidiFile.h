#pragma once
// Standard MIDI files: reading one to count what it holds, and writing the
// file export saves (cut tracks closed, a one-track file of format 2 given
// format 0 so that common players read it).
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

struct TMidiTrackSummary {
    int64_t Events = 0;         // every event, the end of the track included
    int64_t Notes = 0;          // note-on events of a velocity above 0
    int64_t SystemExclusive = 0;
    int64_t Meta = 0;
    int64_t Ticks = 0;          // the track's length in ticks
    bool Complete = false;      // ended by an end-of-track event within its length
};

struct TMidiSummary {
    int32_t Format = 0;
    int32_t Division = 0;       // ticks a beat (or the SMPTE word as stored)
    std::vector<TMidiTrackSummary> Tracks;
    std::vector<int64_t> Tempos;  // microseconds a beat, in the order met
    int64_t Events() const;
    int64_t Notes() const;
};

using TMidiWarn = std::function<void(const std::string &)>;

// Reads the header and every track of a standard MIDI file ("MThd" first);
// raises EDecoderError when there is no header. Tracks cut short or holding
// a byte that starts no event end there, with a warning.
TMidiSummary ReadMidiSummary(std::span<const uint8_t> file, const TMidiWarn &warn);

// The file as export writes it: the header, then every track up to its last
// whole event, closed by an end-of-track event when it has none; a format 2
// file of one track is written as format 0, which holds the same.
std::vector<uint8_t> NormalizedMidiFile(std::span<const uint8_t> file, const TMidiWarn &warn);

// Writing files: numbers high byte first, variable-length numbers, and a
// whole file of a format, ticks a beat and the tracks' events.
void PutBigEndian(std::vector<uint8_t> &out, uint32_t value, int width);
void PutMidiNumber(std::vector<uint8_t> &out, uint64_t value);
std::vector<uint8_t> MidiFileOfTracks(int32_t format, int32_t division, const std::vector<std::vector<uint8_t>> &tracks);

// One line a track, one line an event, as the sound viewer lists them.
std::vector<std::string> MidiListing(std::span<const uint8_t> file);
