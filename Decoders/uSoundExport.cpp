/*
 * Turns one sound of a decoder into the bytes and extension of a file. SoundFileOf prefers a file
 * the decoder has stored and otherwise decodes by content, with WaveFileBytes and ProgramText
 * laying out samples and program listings. Nothing is written to disk or caught here, so a
 * decoder's exceptions reach the caller.
 */
#include "uSoundExport.h"

#include "uErrors.h"
#include "uWaveFile.h"

namespace {

void putLE(std::vector<uint8_t> &out, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void putTag(std::vector<uint8_t> &out, const char *tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(tag[i]));
}

} // namespace

std::vector<uint8_t> WaveFileBytes(const TDecodedSound &sound)
{
    const uint32_t channels = uint32_t(std::max(sound.Channels, 1));
    const uint32_t dataSize = uint32_t(sound.Samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes, hence 36 of the 44 header bytes plus the
    // samples.
    putLE(out, 36 + dataSize, 4);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putLE(out, 16, 4);
    putLE(out, 1, 2);  // PCM
    putLE(out, channels, 2);
    putLE(out, uint32_t(sound.SampleRate), 4);
    // Bytes per second, then bytes per frame: 22050 in stereo gives 88200 and 4.
    putLE(out, uint32_t(sound.SampleRate) * channels * 2, 4);
    putLE(out, channels * 2, 2);
    putLE(out, 16, 2);
    putTag(out, "data");
    putLE(out, dataSize, 4);
    // Negative samples go out in two's complement: -2 becomes FE FF.
    for (int16_t sample : sound.Samples)
        putLE(out, uint16_t(sample), 2);
    return out;
}

std::vector<uint8_t> ProgramText(const TSoundProgram &program)
{
    std::string text = program.Title + "\n";
    for (const std::string &line : program.Lines)
        text += line + "\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}

TSoundFile SoundFileOf(TSoundDecoder &decoder, const std::string &fileName, TBlock &block, int32_t soundNumber)
{
    TSoundFile file;
    file.Bytes = decoder.StoredFile(fileName, block, soundNumber);
    // Empty bytes mean there is no stored file, and decoding takes over.
    if (!file.Bytes.empty()) {
        file.Extension = StoredSoundExtension(file.Bytes);
        return file;
    }
    const TSoundContent content = decoder.GetContent(fileName, block, soundNumber);
    if (content == TSoundContent::Midi) {
        file.Extension = ".mid";
        file.Bytes = decoder.DecodeMidi(fileName, block, soundNumber).File;
    } else if (content == TSoundContent::Program) {
        file.Extension = ".txt";
        file.Bytes = ProgramText(decoder.DecodeProgram(fileName, block, soundNumber));
    } else {
        // Content that is neither MIDI nor a program is decoded as samples.
        file.Extension = ".wav";
        file.Bytes = WaveFileBytes(decoder.DecodeSound(fileName, block, soundNumber));
    }
    return file;
}
