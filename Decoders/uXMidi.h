#pragma once
// Extended MIDI files ("FORM" of "XDIR" with a "CAT " of "XMID" sequences,
// or a lone "FORM" of "XMID"), made into standard MIDI files. A sequence's
// "EVNT" events have no running status, delays of bytes below 128 that add
// up, and note-ons followed by the note's duration instead of note-offs;
// its player ticks 120 times a second whatever the tempo events say. The
// written file keeps every event: each duration becomes a note-off, the
// tempo events the fixed tempo (500000 microseconds a beat of 60 ticks),
// the loop and branch controllers stay controllers, the branch points of
// "RBRN" become markers ("branch N"); "TIMB" timbre lists, which a standard
// file cannot carry, are listed.
#include "uSoundBytes.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Whether the bytes begin an extended MIDI file.
bool IsXMidi(std::span<const uint8_t> bytes);

// The standard MIDI file of the sequences (format 0 for one, 2 for more).
// Damage (a sequence cut short, an event that cannot start) ends the
// sequence there with a warning. Raises EDecoderError when the bytes hold
// no sequence.
std::vector<uint8_t> XMidiToStandardMidi(std::span<const uint8_t> bytes, std::vector<std::string> &notCarried,
                                         const TSoundWarn &warn);
