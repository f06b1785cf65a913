// Decoding speed of the strip methods on a 2048 x 480 room picture, one
// picture per method family, against a plain copy of the same number of
// bytes. Raw strips and the delta families, transparent or not, should reach
// at least 1/25 of the copy's rate. Where the processor has 512-bit vectors
// delta strips decode side by side; the OneByOne runs show the rate of
// decoding them strip by strip.
#include "stripTestEncoders.h"
#include "uAnalyzer.h"
#include "uBOMP.h"
#include "uFileHandler.h"
#include "uImageHelpers.h"
#include "uStripCodecs.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 480;
constexpr size_t kPixels = size_t(kWidth) * kHeight;

// The picture every method encodes; 8-bit colours for the delta methods of
// bit count 8 and raw pictures.
const stripenc::Bytes &picture()
{
    static const stripenc::Bytes p = stripenc::MakePicture(kWidth, kHeight, 8, 2024);
    return p;
}

void BM_Memcpy(benchmark::State &state)
{
    std::vector<uint8_t> source(picture()), target(kPixels);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), kPixels);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels));
}

// transparent: the colour that transparent codes skip, or -1. sideBySide:
// whether whole tiles of delta strips may be decoded in vector lanes (the
// default); off shows what decoding strip by strip gives.
void BM_Strips(benchmark::State &state, uint8_t code, int32_t transparent, bool sideBySide = true)
{
    const stripenc::Bytes block = stripenc::EncodePicture(picture(), kWidth, kHeight, code);
    const TStripLayout layout{block, std::span<const uint8_t>(block).subspan(8), 0};
    std::vector<uint8_t> pixels(kPixels);
    TLogger log;
    for (auto _ : state) {
        TStripDecoder decoder;
        decoder.SetSideBySide(sideBySide);
        decoder.DecodePicture(layout, pixels, kWidth, kHeight, log, transparent);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels));
    state.counters["bits/pixel"] = double(block.size()) * 8 / double(kPixels);
}

void BM_BOMPRows(benchmark::State &state)
{
    const stripenc::Bytes rows = stripenc::EncodeBOMPRows(picture(), kWidth, kHeight);
    std::vector<uint8_t> pixels(kPixels);
    TLogger log;
    for (auto _ : state) {
        DecodeBOMPRows(rows, 0, pixels, kWidth, kHeight, log);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels));
    state.counters["bits/pixel"] = double(rows.size()) * 8 / double(kPixels);
}

// The background of the real game's room, a busy dithered painting.
void BM_RealRoom(benchmark::State &state)
{
    const std::string path = std::string(DELVORIN_SHARED_DATA) + "/scumm6-road/scummc6.001";
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("real game data not found");
        return;
    }
    TLogger log;
    TSCUMMFileHandler files;
    TAnalyzer analyzer(files, log);
    files.OpenFile(path);
    analyzer.SetFile(path);
    TBlock room, smap;
    analyzer.FindBlock("ROOM", path, nullptr, 0, room, true);
    analyzer.FindBlock("SMAP", path, &room, 0, smap, true);
    const TDecoderContext context{files, analyzer, log};
    const TRoomSize size = GetRoomSize(context, path, &room);
    const std::vector<uint8_t> block = files.GetFile(path)->ReadBytes(smap.Offset, smap.Size);
    const TStripLayout layout{block, std::span<const uint8_t>(block).subspan(8), 0};
    std::vector<uint8_t> pixels(size_t(size.Width) * size_t(size.Height));
    for (auto _ : state) {
        DecodeStrips(layout, pixels, size.Width, size.Height, log);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
    state.counters["bits/pixel"] = double(block.size()) * 8 / double(pixels.size());
}

} // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK_CAPTURE(BM_Strips, Raw, uint8_t(1), -1);
BENCHMARK_CAPTURE(BM_Strips, BasicDeltaColumns, uint8_t(18), -1);
BENCHMARK_CAPTURE(BM_Strips, BasicDeltaRows, uint8_t(28), -1);
BENCHMARK_CAPTURE(BM_Strips, RunDelta, uint8_t(108), -1);
BENCHMARK_CAPTURE(BM_Strips, BasicDeltaColumnsTransparent, uint8_t(38), 5);
BENCHMARK_CAPTURE(BM_Strips, BasicDeltaRowsTransparent, uint8_t(48), 5);
BENCHMARK_CAPTURE(BM_Strips, RunDeltaTransparent, uint8_t(128), 5);
BENCHMARK_CAPTURE(BM_Strips, BasicDeltaColumnsOneByOne, uint8_t(18), -1, false);
BENCHMARK_CAPTURE(BM_Strips, BasicDeltaRowsOneByOne, uint8_t(28), -1, false);
BENCHMARK_CAPTURE(BM_Strips, RunDeltaOneByOne, uint8_t(108), -1, false);
BENCHMARK_CAPTURE(BM_Strips, ByteRuns, uint8_t(2), -1);
BENCHMARK_CAPTURE(BM_Strips, NibbleRuns, uint8_t(3), -1);
BENCHMARK_CAPTURE(BM_Strips, TableRuns, uint8_t(4), -1);
BENCHMARK_CAPTURE(BM_Strips, BitDelta, uint8_t(7), -1);
BENCHMARK(BM_BOMPRows);
BENCHMARK(BM_RealRoom);

BENCHMARK_MAIN();
