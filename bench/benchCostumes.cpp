// Decoding speed of costume cels: every cel of a large generated costume
// (240 cels of 96 x 128 pixels, a figure on a see-through background), in
// the column runs of AKOS codec 1 and the row runs of codec 5, and of a
// classic costume (16 such cels: its offsets are 16-bit); reported as pixels
// per second.
#include "costumeFixtures.h"
#include "decoderAKOS.h"
#include "decoderClassicCostume.h"
#include "uAnalyzer.h"
#include "uFileHandler.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace costumefix;

constexpr int kCels = 240;
constexpr int kClassicCels = 16;
constexpr int kWidth = 96;
constexpr int kHeight = 128;

// A figure: an ellipse of bands of colours 1..31 on colour 0, shifting with n.
TCel figure(int n)
{
    TCel cel{kWidth, kHeight, {}};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double dx = (x - kWidth / 2.0) / (kWidth / 2.2), dy = (y - kHeight / 2.0) / (kHeight / 2.1);
            const bool inside = dx * dx + dy * dy < 1.0;
            cel.Pixels.push_back(inside ? uint8_t(1 + (x / 3 + y / 5 + n) % 31) : 0);
        }
    }
    return cel;
}

Bytes akosCostume(uint16_t codec)
{
    TAKOSParts parts;
    parts.Codec = codec;
    parts.PaletteSize = 32;
    for (int n = 0; n < kCels; ++n) {
        const TCel cel = figure(n);
        parts.Sizes.push_back({kWidth, kHeight});
        parts.CelData.push_back(codec == akColumnRuns ? EncodeColumnRuns(cel, 3) : EncodeRowRuns(cel));
    }
    return AKOSBlock(parts);
}

Bytes classicCostume()
{
    TClassicParts parts;
    parts.Format = 0x59;
    parts.PaletteSize = 32;
    parts.Tables.push_back({});
    parts.LimbTable[0] = 0;
    for (int n = 0; n < kClassicCels; ++n) {
        parts.Tables[0].push_back(n);
        parts.Pictures.push_back(TClassicPicture{figure(n), 3});
    }
    return ClassicCostumeBlock(parts);
}

// Opens the costume written to a scratch file and decodes every cel per
// iteration into buffers made once.
void decodeEveryCel(benchmark::State &state, TCostumeDecoder &decoder, TAnalyzer &analyzer, const std::string &path)
{
    analyzer.SetFile(path);
    TAnalyzeResult top;
    analyzer.Analyze(nullptr, top);
    const TDecoderHandle handle = decoder.Open(path, *top[0]);
    TCostumeInfo info;
    decoder.GetCostumeInfo(handle, info);
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight);
    for (auto _ : state) {
        for (int n = 0; n < info.CelCount; ++n)
            decoder.DecodeCel(handle, n, pixels);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    decoder.Close(handle);
    const double pixelsDone = double(state.iterations()) * info.CelCount * kWidth * kHeight;
    state.counters["pixels/s"] = benchmark::Counter(pixelsDone, benchmark::Counter::kIsRate);
}

template <class TCostume>
void BM_Costume(benchmark::State &state, const Bytes &costume, const char *name)
{
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    fixtures::WriteFile(path, costume);
    TSCUMMFileHandler files;
    TLogger log;
    TAnalyzer analyzer(files, log);
    files.OpenFile(path);
    TCostume decoder(TDecoderContext{files, analyzer, log});
    decodeEveryCel(state, decoder, analyzer, path);
    files.CloseFile(path);
    std::filesystem::remove(path);
}

void BM_AKOSColumnRuns(benchmark::State &state)
{
    static const Bytes costume = akosCostume(akColumnRuns);
    BM_Costume<TAKOSCostumeDecoder>(state, costume, "delvorin-bench-codec1.akos");
}

void BM_AKOSRowRuns(benchmark::State &state)
{
    static const Bytes costume = akosCostume(akRowRuns);
    BM_Costume<TAKOSCostumeDecoder>(state, costume, "delvorin-bench-codec5.akos");
}

void BM_ClassicColumnRuns(benchmark::State &state)
{
    static const Bytes costume = classicCostume();
    BM_Costume<TClassicCostumeDecoder>(state, costume, "delvorin-bench-classic.cost");
}

} // namespace

BENCHMARK(BM_AKOSColumnRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AKOSRowRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassicColumnRuns)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
