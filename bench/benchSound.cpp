// Decoding speed of sounds in megabytes of stored sound a second: Creative
// Voice data of 8 bits, iMUSE files of 8, 12 and 16 bits, packed iMUSE
// sounds (VIMA pieces of the later engine, ADPCM and 12-bit pieces of
// bundles), and the mixed tracks and streams of a SMUSH video, each as the
// sound decoder reads it from a file.
#include "decoderSMUSHSound.h"
#include "decoderVOC.h"
#include "decoderiMUSE.h"
#include "scratchFolder.h"
#include "soundFixtures.h"
#include "uAnalyzer.h"
#include "uFileHandler.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace soundfix;

namespace {

// Each benchmark builds a sound in memory from random bytes, has TSoundFile write it to a scratch
// file and find the block to decode, then hands that and its stored size to decode, the shared
// timing loop. The files are static because the benchmark library may call a function several
// times while it settles on an iteration count, and later calls reuse the file of the first. The
// sizes are worked out again on every call, so the input must not change between calls; fixed
// seeds keep it the same.
constexpr size_t kSoundBytes = 4 << 20;

// The standard fixes the sequence of mt19937, so a seed gives the same bytes on every platform and
// rates stay comparable.
Bytes randomBytes(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes out(count);
    for (uint8_t &b : out)
        b = uint8_t(random());
    return out;
}

// A file, opened, with the block of that tag to decode.
struct TSoundFile {
    // The file must exist before it is opened, and the analyzer must know it before the search
    // starts at its root block. A missing tag throws here because decode dereferences block
    // unchecked.
    explicit TSoundFile(const std::string &name, const Bytes &bytes, const std::string &tag)
    {
        path = folder.File(name);
        fixtures::WriteFile(path, bytes);
        files.OpenFile(path);
        analyzer.SetFile(path);
        block = find(analyzer.RootBlock(), tag, 0);
        if (!block)
            throw std::runtime_error("no " + tag + " in " + name);
    }
    // Searches depth first in file order and compares a block before its children, so the first
    // match wins. The result belongs to the analyzer's tree and must not outlive this object.
    TBlock *find(TBlock *parent, const std::string &tag, int depth)
    {
        // The root's children are read at depth 0, so tags more than five levels below the root
        // are not found.
        if (depth > 4)
            return nullptr;
        analyzer.Analyze(parent == analyzer.RootBlock() ? nullptr : parent, parent->Children);
        for (const auto &child : parent->Children.Blocks) {
            if (child->Spec->Tag == tag)
                return child.get();
            if (analyzer.HasChildren(child.get()))
                if (TBlock *found = find(child.get(), tag, depth + 1))
                    return found;
        }
        return nullptr;
    }

    // Members are initialised in this order and destroyed in reverse: the analyzer needs files and
    // log, the context needs all three, and the folder goes last, after the objects that work on
    // the file in it.
    fixtures::ScratchFolder folder;
    std::string path;
    TLogger log;
    TSCUMMFileHandler files;
    TAnalyzer analyzer{files, log};
    TDecoderContext context{files, analyzer, log};
    TBlock *block = nullptr;
};

template <class TDecoderClass>
void decode(benchmark::State &state, TSoundFile &file, size_t storedBytes)
{
    TDecoderClass decoder(file.context);
    for (auto _ : state) {
        // The sound is freed inside the loop, so releasing its memory is timed along with
        // decoding.
        TDecodedSound sound = decoder.DecodeSound(file.path, *file.block, 0);
        benchmark::DoNotOptimize(sound.Samples.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(storedBytes));
}

void voice8(benchmark::State &state)
{
    // Data blocks of 64 KB, as voice files store long voices.
    std::vector<Bytes> blocks;
    const Bytes samples = randomBytes(65536, 1);
    // 4194304 / 65536 gives 64 blocks, so the samples add up to exactly kSoundBytes; block headers
    // are not counted.
    for (size_t n = 0; n < kSoundBytes / samples.size(); ++n)
        blocks.push_back(n == 0 ? SoundBlock(0xA6, samples) : VoiceBlock(2, samples));
    const Bytes voice = VoiceFile(blocks);
    // The tag searched for takes the place of the first four bytes of voice.
    static TSoundFile file("voice.sou", Concat({Text("SOU "), U32BE(0), fixtures::Chunk("VCTL", {}), Text("Crea"),
                                                Bytes(voice.begin() + 4, voice.end())}),
                           "Crea");
    decode<TCreativeVoiceDecoder>(state, file, kSoundBytes);
}

void imuse(benchmark::State &state)
{
    const int bits = int(state.range(0));
    static std::map<int, std::unique_ptr<TSoundFile>> files;
    // A width seen for the first time gives an empty pointer here, and its file is then built
    // once.
    auto &file = files[bits];
    if (!file)
        file = std::make_unique<TSoundFile>("music" + std::to_string(bits) + ".imu",
                                            ImuseFile(bits, 22050, 2, randomBytes(kSoundBytes, 2), {{0, uint32_t(kSoundBytes)}}),
                                            "iMUS");
    decode<TiMUSEDecoder>(state, *file, kSoundBytes);
}

void packedVima(benchmark::State &state)
{
    const size_t pieces = 256;
    std::vector<McmpPiece> list;
    const Bytes header = ImuseFile(16, 22050, 2, {}, {}, {}, uint32_t(pieces * 0x2000));
    list.push_back({0, uint32_t(header.size()), header});
    // Counts packed bytes: 256 pieces of 2056 bytes are 526336 plus the header, against 2097152
    // bytes announced as unpacked.
    size_t stored = header.size();
    for (size_t n = 0; n < pieces; ++n) {
        Bytes piece = randomBytes(0x2000 / 4 + 8, uint32_t(n));
        // Sets the high bit and cycles the rest through 0 to 39, so piece 41 starts with 0x81 and
        // not with a random byte.
        piece[0] = uint8_t(0x80 | (n % 40));
        stored += piece.size();
        list.push_back({1, 0x2000, piece});
    }
    static TSoundFile file("music.lab", fixtures::LongNameBundle({{"music.imc", McmpSound(list)}}, false), "MCMP");
    decode<TiMUSEDecoder>(state, file, stored);
}

void packedAdpcm(benchmark::State &state)
{
    const size_t pieces = 256;
    std::vector<CompPiece> list;
    const Bytes header = ImuseFile(16, 22050, 2, {}, {}, {}, uint32_t(pieces * 0x2000));
    list.push_back({0, header});
    size_t stored = header.size();
    for (size_t n = 0; n < pieces; ++n) {
        // Braces make Bytes{20} one byte of value 20. The fixed fields take 2 + 9 + 9 = 20 bytes,
        // so a piece has 2068.
        const Bytes piece = Concat({U16BE(0), Bytes{20}, U32BE(0), U32BE(0), Bytes{30}, U32BE(0), U32BE(0),
                                    randomBytes(0x2000 / 4, uint32_t(n))});
        stored += piece.size();
        list.push_back({15, piece});
    }
    static TSoundFile file("MUSIC.BUN", fixtures::ShortNameBundle({{"MUSIC.IMU", CompSound(list)}}), "COMP");
    decode<TiMUSEDecoder>(state, file, stored);
}

void packedTwelveBit(benchmark::State &state)
{
    // Pieces of the interleaved codecs, each for its place in a triple.
    const Bytes file = ImuseFile(12, 22050, 2, randomBytes(256 * 0x2000, 3));
    std::vector<CompPiece> list;
    size_t stored = 0;
    for (size_t at = 0, n = 0; at < file.size(); at += 0x2000, ++n) {
        const Bytes piece(file.begin() + std::ptrdiff_t(at), file.begin() + std::ptrdiff_t(std::min(file.size(), at + 0x2000)));
        // 0x2000 leaves 2 when divided by 3, so the phases run 0, 2, 1 and the codecs 10, 12, 11,
        // then repeat.
        const int phase = int(at % 3);
        list.push_back({uint32_t(10 + phase), WindowPacked(Differences(TwelveBitPlanes(piece, phase, true), 2))});
        stored += list.back().Data.size();
    }
    static TSoundFile bundle("TWELVE.BUN", fixtures::ShortNameBundle({{"MUSIC.IMU", CompSound(list)}}), "COMP");
    decode<TiMUSEDecoder>(state, bundle, stored);
}

void smushTracks(benchmark::State &state)
{
    // Ten seconds at 12 frames a second: an 8-bit track and a 16-bit stereo
    // stream at 22050 Hz, each frame bringing its share.
    constexpr int kFrames = 120;
    const size_t trackBytes = 22050 * kFrames / 12;
    const Bytes track = randomBytes(trackBytes, 4);
    // Four bytes for each byte of the track, as 16-bit stereo needs, make both last ten seconds.
    const Bytes stream = ImuseFile(16, 22050, 2, randomBytes(trackBytes * 4, 5));
    std::vector<std::vector<Bytes>> frames(kFrames);
    // The stream's share is rounded up so that 120 shares cover all of it, header included.
    const size_t trackShare = trackBytes / kFrames, streamShare = stream.size() / kFrames + 1;
    for (size_t f = 0; f < kFrames; ++f) {
        const Bytes part(track.begin() + std::ptrdiff_t(f * trackShare), track.begin() + std::ptrdiff_t((f + 1) * trackShare));
        // Only the first frame carries the Saud header with the whole track's size; later frames
        // bring bare samples.
        frames[f].push_back(TrackChunk(1, uint16_t(f), 100, 30, f == 0 ? Saud(SaudPlay(0, uint32_t(trackBytes)), part, uint32_t(trackBytes)) : part));
        // Clamping both ends keeps the last, shorter share inside the stream.
        const size_t from = std::min(stream.size(), f * streamShare), to = std::min(stream.size(), from + streamShare);
        frames[f].push_back(StreamChunk(2, 1, uint16_t(f), Bytes(stream.begin() + std::ptrdiff_t(from), stream.begin() + std::ptrdiff_t(to))));
    }
    static TSoundFile video("tracks.san", VideoOfFrames(frames), "ANIM");
    decode<TSMUSHSoundDecoder>(state, video, trackBytes + stream.size());
}

} // namespace

BENCHMARK(voice8)->Name("VOC/8-bit")->Unit(benchmark::kMillisecond);
// Each Arg is a run of its own and reaches imuse as state.range(0).
BENCHMARK(imuse)->Name("iMUSE/plain")->Arg(8)->Arg(12)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(packedVima)->Name("iMUSE/MCMP-VIMA")->Unit(benchmark::kMillisecond);
BENCHMARK(packedAdpcm)->Name("iMUSE/COMP-ADPCM")->Unit(benchmark::kMillisecond);
BENCHMARK(packedTwelveBit)->Name("iMUSE/COMP-12-bit")->Unit(benchmark::kMillisecond);
BENCHMARK(smushTracks)->Name("SMUSH/tracks-and-streams")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
