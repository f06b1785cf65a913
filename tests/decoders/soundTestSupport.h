#pragma once
// Opening sound fixtures for the sound decoder tests: a voice file around
// voice data, and running FFmpeg's command-line program on a file.
#include "decoderTestSupport.h"
#include "soundFixtures.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace soundtest {

using fixtures::Bytes;

// A voice file ("SOU ") holding one voice after its lip-sync times.
inline Bytes VoiceFileOf(const Bytes &voice, const std::vector<uint16_t> &lipSync = {})
{
    Bytes times;
    for (uint16_t t : lipSync)
        times = fixtures::Concat({times, fixtures::U16BE(t)});
    const Bytes crea = fixtures::Concat({fixtures::Text("Crea"), Bytes(voice.begin() + 4, voice.end())});
    return fixtures::Concat({fixtures::Text("SOU "), fixtures::U32BE(0), fixtures::Chunk("VCTL", times), crea});
}

inline bool HaveFFmpeg()
{
    return std::system("ffmpeg -hide_banner -version > /dev/null 2>&1") == 0;
}

inline Bytes ReadFileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// FFmpeg's own decoding of a file into a 16-bit PCM wave file (written
// without its program's name, so that equal samples give equal bytes).
inline Bytes FFmpegWave(const std::string &input, const std::string &output)
{
    const std::string command = "ffmpeg -loglevel error -y -i '" + input +
                                "' -f wav -acodec pcm_s16le -fflags +bitexact -flags:a +bitexact '" + output + "'";
    if (std::system(command.c_str()) != 0)
        return {};
    return ReadFileBytes(output);
}

} // namespace soundtest
