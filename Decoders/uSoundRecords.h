#pragma once
// What sound decoders hand to the viewer, the savers and the command line:
// samples as 16-bit signed values, or a MIDI sequence as a standard MIDI
// file.
#include <cstdint>
#include <string>
#include <vector>

enum class TSoundContent {
    Samples,  // sampled sound, played and written as 16-bit PCM
    Midi,     // a note sequence, written as a standard MIDI file
    Program,  // commands to a sound chip (AdLib effects): listed, written as text
};

// A place in a sampled sound worth showing: a lip-sync change, a marker,
// a region or jump of an interactive music file.
struct TSoundMark {
    int64_t Frame = 0;  // sample frames from the start
    std::string Text;
};

// Every sample as a 16-bit signed value, channels interleaved.
struct TDecodedSound {
    int32_t SampleRate = 0;
    int32_t Channels = 0;
    int32_t SourceBits = 0;  // bits a sample as stored (8, 12, 16)
    std::string Codec;       // how the samples were stored ("PCM", "VIMA", ...)
    std::vector<int16_t> Samples;
    std::vector<TSoundMark> Marks;

    int64_t FrameCount() const { return Channels > 0 ? int64_t(Samples.size()) / Channels : 0; }
    double Seconds() const { return SampleRate > 0 ? double(FrameCount()) / SampleRate : 0.0; }
};

// A note sequence: the standard MIDI file written for it, and what that
// file cannot carry (instrument data of sound cards), listed for the reader.
struct TMidiSequence {
    std::vector<uint8_t> File;
    std::vector<std::string> NotCarried;
};

// A sound kept as commands to a sound chip: what it holds, line by line.
struct TSoundProgram {
    std::string Title;
    std::vector<std::string> Lines;
};

// No decoded sound holds more than this many samples (about 12 minutes of
// 44.1 kHz stereo): a damaged count or a run of silence cannot make one
// grow without end.
constexpr int64_t kMaxSoundSamples = int64_t(1) << 26;
