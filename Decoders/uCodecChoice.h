#pragma once
// What the AVI export can encode with: the video encoders and audio encoders
// of FFmpeg that the AVI muxer takes, the records that hold a choice among
// them, and the names the save dialog shows for a choice.
#include <cstdint>
#include <string>
#include <vector>

// A video compressor choice. No encoder: full frames, uncompressed 24-bit
// rows stored bottom-up.
struct TCompressorChoice {
    bool Valid = false;     // a choice was made (in a dialog or on the command line)
    std::string Encoder;    // FFmpeg encoder name; empty = uncompressed
    int32_t KeyFrameEvery = 0;  // 0 = the encoder's own key frames
    int32_t DataRate = 0;       // target kilobytes per second; 0 = none
    int32_t Quality = -1;       // 0-10000, -1 = the encoder's default
};

// An audio format choice. No encoder: 16-bit PCM at the video's own rate.
struct TAudioChoice {
    std::string Encoder;       // the format tag: FFmpeg encoder name
    int32_t FormatIndex = -1;  // among the encoder's formats
    bool IsPCM() const { return Encoder.empty(); }
};

// One video encoder the AVI muxer takes.
struct TVideoCodecEntry {
    std::string Name;         // FFmpeg encoder name ("mpeg4")
    std::string Description;  // its long name
    std::string FourCC;       // the code the AVI file stores, four characters
    std::string Driver;       // the library behind it ("libavcodec", "libx264")
    bool DeltaFrames = false; // frames may depend on others
    bool HasQuality = false;
    bool HasDataRate = false;
    bool HasKeyFrames = false;
};

// One format of an audio encoder at the video's sample rate and channels.
struct TAudioFormatEntry {
    std::string Name;
    int32_t SampleRate = 0;
    int32_t Channels = 0;
    int32_t BitRate = 0;  // bits per second; 0 = the encoder's own
    int32_t AverageBytesPerSecond = 0;
    int32_t BlockAlign = 0;
};

// One audio encoder (a format tag) with its formats.
struct TAudioCodecEntry {
    std::string Name;         // FFmpeg encoder name
    std::string Description;  // its long name; may be empty
    uint16_t FormatTag = 0;   // the WAVE format tag the AVI file stores
    std::string Driver;
    std::string DriverDetails;  // long name and licence of the library
    std::vector<TAudioFormatEntry> Formats;
};

// Video encoders the AVI muxer takes, in FFmpeg's order; raw video and
// experimental or hardware-only encoders are left out.
std::vector<TVideoCodecEntry> ListVideoCodecs();
// The entry of an encoder name, or none.
const TVideoCodecEntry *FindVideoCodec(const std::vector<TVideoCodecEntry> &codecs, const std::string &name);

// Audio encoders the AVI muxer takes, except plain PCM (format tag 1), with
// their formats at this sample rate and channel count.
std::vector<TAudioCodecEntry> ListAudioCodecs(int32_t sampleRate, int32_t channels);

// The texts of a choice shown by the save dialog.
std::string CompressorName(const std::string &encoder);
std::string AudioTagName(const TAudioChoice &choice);
std::string AudioFormatName(const TAudioChoice &choice, int32_t sampleRate, int32_t channels);
// The format of a choice; none for PCM or an unknown encoder or index.
bool FindAudioFormat(const TAudioChoice &choice, int32_t sampleRate, int32_t channels, TAudioFormatEntry &format);
