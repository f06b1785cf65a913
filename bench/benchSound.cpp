// Decoding speed of sounds in megabytes of stored sound a second: Creative
// Voice data of 8 bits, iMUSE files of 8, 12 and 16 bits, and packed iMUSE
// sounds (VIMA pieces of the later engine, ADPCM pieces of bundles), each
// as the sound decoder reads it from a file.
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

constexpr size_t kSoundBytes = 4 << 20;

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
    TBlock *find(TBlock *parent, const std::string &tag, int depth)
    {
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
    for (size_t n = 0; n < kSoundBytes / samples.size(); ++n)
        blocks.push_back(n == 0 ? SoundBlock(0xA6, samples) : VoiceBlock(2, samples));
    const Bytes voice = VoiceFile(blocks);
    static TSoundFile file("voice.sou", Concat({Text("SOU "), U32BE(0), fixtures::Chunk("VCTL", {}), Text("Crea"),
                                                Bytes(voice.begin() + 4, voice.end())}),
                           "Crea");
    decode<TCreativeVoiceDecoder>(state, file, kSoundBytes);
}

void imuse(benchmark::State &state)
{
    const int bits = int(state.range(0));
    static std::map<int, std::unique_ptr<TSoundFile>> files;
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
    size_t stored = header.size();
    for (size_t n = 0; n < pieces; ++n) {
        Bytes piece = randomBytes(0x2000 / 4 + 8, uint32_t(n));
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
        const Bytes piece = Concat({U16BE(0), Bytes{20}, U32BE(0), U32BE(0), Bytes{30}, U32BE(0), U32BE(0),
                                    randomBytes(0x2000 / 4, uint32_t(n))});
        stored += piece.size();
        list.push_back({15, piece});
    }
    static TSoundFile file("MUSIC.BUN", fixtures::ShortNameBundle({{"MUSIC.IMU", CompSound(list)}}), "COMP");
    decode<TiMUSEDecoder>(state, file, stored);
}

} // namespace

BENCHMARK(voice8)->Name("VOC/8-bit")->Unit(benchmark::kMillisecond);
BENCHMARK(imuse)->Name("iMUSE/plain")->Arg(8)->Arg(12)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(packedVima)->Name("iMUSE/MCMP-VIMA")->Unit(benchmark::kMillisecond);
BENCHMARK(packedAdpcm)->Name("iMUSE/COMP-ADPCM")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
