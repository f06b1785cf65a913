/*
 * Gathers the sound of a whole SMUSH video into one list of 16-bit samples. DecodeSound picks the
 * path by block type: a SANM is read whole and its chunks are walked here, while any other block
 * is opened in the video decoder and asked for the audio of its frames in order. Both paths stop
 * adding samples once kMaxSoundSamples is reached. CanDecode runs the same chunk walk over the
 * start of the block, so it can tell whether there is sound without decoding any.
 */
#include "decoderSMUSHSound.h"

#include "uBlockTypeIndex.h"
#include "uBundleCodecs.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uLogger.h"
#include "uSoundBytes.h"

namespace {

constexpr size_t kChunkHeader = 8;
// Frames looked at to tell whether a video has sound.
constexpr int kFramesLookedAt = 16;

// Calls visit(tag, offset of the contents, size held) for the chunks of
// bytes from start to end; sizes count the contents, odd ones padded when
// padded is set.
template <class F>
void forEachChunk(const TSoundBytes &b, size_t start, size_t end, bool padded, F visit)
{
    // The condition keeps a whole header before end, so the subtraction for held cannot wrap below
    // zero. Each turn moves on by at least the 8 header bytes, so chunks of size 0 cannot stall
    // the walk.
    for (size_t at = start; at + kChunkHeader <= end && b.Has(at, kChunkHeader);) {
        const size_t size = b.BE(at + 4, 4);
        // A size running past end is cut to what is there, so a truncated last chunk is still
        // visited.
        const size_t held = std::min(size, end - at - kChunkHeader);
        const std::string tag(reinterpret_cast<const char *>(b.All().data() + at), 4);
        if (!visit(tag, at + kChunkHeader, held))
            return;
        // With padding, a chunk at 8 holding 5 bytes is followed by one at 8 + 8 + 5 + 1 = 22,
        // without it by one at 21.
        at += kChunkHeader + held + (padded ? (held & 1) : 0);
    }
}

} // namespace

TSMUSHSoundDecoder::TSMUSHSoundDecoder(const TDecoderContext &context) : TSoundDecoder(context), video_(context) {}

std::string TSMUSHSoundDecoder::GetDisplayName(TBlock &)
{
    return "SMUSH Sound";
}

bool TSMUSHSoundDecoder::CanDecode(const std::string &fileName, TBlock &block)
{
    // At most the first 1 MiB is read; a frame cut off by that limit is searched as far as it was
    // read.
    const std::vector<uint8_t> bytes = ReadBytes(fileName, block.Offset, std::min<int64_t>(block.Size, 1 << 20));
    const TSoundBytes b(bytes);
    const bool animation = block.Spec->Index == btANIM;
    bool found = false;
    int frames = 0;
    forEachChunk(b, kChunkHeader, b.Size(), animation, [&](const std::string &tag, size_t start, size_t size) {
        if (tag == "FRME") {
            forEachChunk(b, start, start + size, animation, [&](const std::string &inner, size_t, size_t) {
                found = found || inner == "IACT" || inner == "PSAD" || inner == "Wave";
                return !found;
            });
            ++frames;
        }
        // Ends the outer walk at the first sound chunk or after kFramesLookedAt frames, whichever
        // comes first.
        return !found && frames < kFramesLookedAt;
    });
    return found;
}

TDecodedSound TSMUSHSoundDecoder::DecodeSound(const std::string &fileName, TBlock &block, int32_t)
{
    return block.Spec->Index == btSANM ? waveSound(fileName, block) : animationSound(fileName, block);
}

TDecodedSound TSMUSHSoundDecoder::animationSound(const std::string &fileName, TBlock &block)
{
    TDecodedSound sound;
    sound.SampleRate = TSMUSHTrackMixer::kRate;
    sound.Channels = 2;
    sound.SourceBits = 16;
    sound.Codec = "SMUSH";
    const TDecoderHandle handle = video_.Open(fileName, block);
    try {
        TVideoInfo info;
        video_.GetVideoInfo(handle, info);
        // The frames must be asked for in order, because the open video carries a sound packet
        // begun in one frame over to the next.
        for (int32_t frame = 0; frame < info.FrameCount && int64_t(sound.Samples.size()) < kMaxSoundSamples; ++frame) {
            try {
                video_.GetFrameAudio(handle, frame, [&](const uint8_t *data, int32_t size) {
                    // Tested again for each packet, since the loop's own test only runs between
                    // frames.
                    if (int64_t(sound.Samples.size()) < kMaxSoundSamples)
                        AppendSMUSHSoundPacket(data, size, sound.Samples);
                });
            } catch (const EDelvorinError &e) {
                // A damaged frame loses its sound; the others keep theirs.
                Ctx.Log.Warning(Format("Frame %d: %s", {frame, e.what()}));
            }
        }
    } catch (...) {
        // Reached by errors from GetVideoInfo and by those the inner handler does not take;
        // without this the video would stay open in video_.
        video_.Close(handle);
        throw;
    }
    video_.Close(handle);
    return sound;
}

TDecodedSound TSMUSHSoundDecoder::waveSound(const std::string &fileName, const TBlock &block)
{
    const std::vector<uint8_t> bytes = ReadBlock(fileName, block);
    const TSoundBytes b(bytes);
    TDecodedSound sound;
    sound.SourceBits = 16;
    sound.Codec = "VIMA";
    forEachChunk(b, kChunkHeader, b.Size(), false, [&](const std::string &tag, size_t start, size_t size) {
        if (tag == "FLHD") {
            forEachChunk(b, start, start + size, false, [&](const std::string &inner, size_t at, size_t) {
                if (inner == "Wave") {
                    sound.SampleRate = int32_t(std::min<uint32_t>(b.LE(at, 4), 0x7FFFFFFF));
                    // The channel count sizes the pieces unpacked from the frames, so it has to be
                    // known before the first FRME.
                    sound.Channels = int32_t(std::min<uint32_t>(b.LE(at + 4, 4), 2));
                }
                return true;
            });
        } else if (tag == "FRME") {
            forEachChunk(b, start, start + size, false, [&](const std::string &inner, size_t at, size_t held) {
                if (inner != "Wave" || held < 4)
                    return true;
                size_t header = 4;
                uint32_t samples = b.BE(at, 4);
                // A count with all bits set means that the real count stands 8 bytes further on
                // and the coded data starts at 12 instead of 4.
                if (samples == 0xFFFFFFFF) {
                    samples = b.BE(at + 8, 4);
                    header = 12;
                }
                // The count is per channel: 1000 samples in stereo ask for 1000 * 2 * 2 = 4000
                // bytes.
                const size_t channels = size_t(std::max(sound.Channels, 1));
                const std::vector<uint8_t> pcm =
                    UnpackVimaPiece(b.Part(at + header, held > header ? held - header : 0), size_t(samples) * channels * 2);
                for (size_t i = 0; i + 1 < pcm.size() && int64_t(sound.Samples.size()) < kMaxSoundSamples; i += 2)
                    sound.Samples.push_back(int16_t(pcm[i] | pcm[i + 1] << 8));
                return true;
            });
        }
        return true;
    });
    // Has to come before the resize below, which divides by the channel count.
    if (sound.Channels < 1) {
        Ctx.Log.Warning("The video gives no sound format (Wave in FLHD); taken as mono");
        sound.Channels = 1;
    }
    if (sound.SampleRate < 1000 || sound.SampleRate > 192000) {
        Ctx.Log.Warning(Format("The video's sound rate %d Hz is damaged; taken as 22050 Hz", {sound.SampleRate}));
        sound.SampleRate = 22050;
    }
    // Drops an incomplete last group, so every channel has equally many samples: 7 samples in
    // stereo become 7 / 2 * 2 = 6.
    sound.Samples.resize(sound.Samples.size() / size_t(sound.Channels) * size_t(sound.Channels));
    return sound;
}
