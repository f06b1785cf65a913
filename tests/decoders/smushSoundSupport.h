#pragma once
// The sound our sound decoder makes of a SMUSH video and the sound of its
// AVI export.
#include "aviReadBack.h"
#include "decoderSMUSHSound.h"
#include "soundTestSupport.h"
#include "uVideoExport.h"

namespace soundtest {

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
