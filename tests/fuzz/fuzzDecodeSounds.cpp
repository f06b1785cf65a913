// Sounds: the first byte picks where the rest of the bytes are found: a
// voice file, a resource file's sound blocks, an entry of either bundle
// (compressed iMUSE sounds, wave files), an older room file's sounds, a
// SMUSH video's sound track. Every sound decoder decodes what it is offered.
#include "fixtureBuilders.h"
#include "fuzzHarness.h"

namespace {

const std::vector<std::string> kSoundDecoders = {"TSoundListDecoder", "TCreativeVoiceDecoder", "TMIDIDecoder",
                                                 "TWaveDecoder", "TiMUSEDecoder", "TSMUSHSoundDecoder"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const fixtures::Bytes rest(data + 1, data + size);
    switch (data[0] % 6) {
    case 0:
        fuzz::WalkAndDecode("fuzz.sou", rest.data(), rest.size(), kSoundDecoders);
        break;
    case 1:
        fuzz::WalkAndDecode("fuzz.001", rest.data(), rest.size(), kSoundDecoders);
        break;
    case 2: {
        const fixtures::Bytes bundle = fixtures::LongNameBundle({{"music.imc", rest}, {"voice.wav", rest}}, false);
        fuzz::WalkAndDecode("fuzz.lab", bundle.data(), bundle.size(), kSoundDecoders);
        break;
    }
    case 3: {
        const fixtures::Bytes bundle = fixtures::ShortNameBundle({{"MUSIC.IMU", rest}});
        fuzz::WalkAndDecode("fuzz.bun", bundle.data(), bundle.size(), kSoundDecoders);
        break;
    }
    case 4:
        fuzz::WalkAndDecode("fuzz.lec", rest.data(), rest.size(), kSoundDecoders);
        break;
    default:
        fuzz::WalkAndDecode("fuzz.san", rest.data(), rest.size(), kSoundDecoders);
    }
    return 0;
}
