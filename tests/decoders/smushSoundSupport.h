#pragma once
// SMUSH videos around sound chunks for the sound tests: frames of a plain
// picture and the chunks given, the sound our sound decoder makes of them
// and the sound of their AVI export.
#include "aviReadBack.h"
#include "decoderSMUSHSound.h"
#include "soundTestSupport.h"
#include "uVideoExport.h"

namespace soundtest {

// A picture of 320 x 200 in one colour, run-length coded.
inline Bytes PlainPicture()
{
    Bytes data;
    for (int line = 0; line < 200; ++line)
        data = fixtures::Concat({data, fixtures::U16LE(6), Bytes{255, 7, 255, 7, 127, 7}});
    return fixtures::ChunkContents("FOBJ", fixtures::Concat({fixtures::U16LE(1), fixtures::U16LE(0), fixtures::U16LE(0),
                                                             fixtures::U16LE(320), fixtures::U16LE(200),
                                                             fixtures::U32LE(0), data}));
}

// An "ANIM" of one frame for each list of chunks, each frame the picture
// and the chunks.
inline Bytes VideoOfFrames(const std::vector<std::vector<Bytes>> &frames)
{
    Bytes body = fixtures::ChunkContents("AHDR", fixtures::Concat({fixtures::U16LE(2), fixtures::U16LE(uint32_t(frames.size())),
                                                                   fixtures::U16LE(0), Bytes(768, 0), Bytes(20, 0)}));
    for (const std::vector<Bytes> &chunks : frames) {
        Bytes frame = PlainPicture();
        for (const Bytes &chunk : chunks)
            frame = fixtures::Concat({frame, chunk});
        body = fixtures::Concat({body, fixtures::ChunkContents("FRME", frame)});
    }
    return fixtures::ChunkContents("ANIM", body);
}

inline TDecodedSound SoundOf(dectest::TOpenFile &file, const std::string &tag = "ANIM")
{
    TSMUSHSoundDecoder decoder(file.Context());
    TBlock *block = file.Find(tag);
    EXPECT_TRUE(block && decoder.CanDecode(file.Path(), *block));
    return block ? decoder.DecodeSound(file.Path(), *block, 0) : TDecodedSound{};
}

inline std::vector<int16_t> AVISound(dectest::TOpenFile &file)
{
    TSMUSH_CMIDecoder video(file.Context());
    TVideoExport exporter(video, file.Path(), *file.Find("ANIM"));
    exporter.Prepare();
    const std::string avi = dectest::ScratchFolder() + "/sound.avi";
    exporter.Write(avi, {}, {}, {});
    return dectest::ReadBackAVI(avi).Samples;
}

} // namespace soundtest
