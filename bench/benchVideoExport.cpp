// Speed of the AVI export: frames per second of an uncompressed export of a
// 640 x 480 SMUSH video with sound, beside decoding the same frames alone.
#include "decoderSMUSH.h"
#include "fixtureBuilders.h"
#include "smushEncoder.h"
#include "uAnalyzer.h"
#include "uFileHandler.h"
#include "uLogger.h"
#include "uVideoExport.h"

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace fixtures;

namespace {

constexpr int kFrames = 24;

// The members are built in the order they are declared, and each later one takes references to
// earlier ones: Analyzer needs Files and Log, Context needs all three, and Decoder needs Context.
// Moving a member up would hand out a reference to something not yet constructed.
struct BenchVideo {
    std::string Path = (std::filesystem::temp_directory_path() / "delvorin-bench-video.san").string();
    std::string Target = (std::filesystem::temp_directory_path() / "delvorin-bench-video.avi").string();
    TSCUMMFileHandler Files;
    TLogger Log;
    TAnalyzer Analyzer{Files, Log};
    TDecoderContext Context{Files, Analyzer, Log};
    TSMUSH_CMIDecoder Decoder{Context};
    TBlock *Animation = nullptr;

    BenchVideo()
    {
        smush::VideoOptions options;
        options.Width = 640;
        options.Height = 480;
        options.FrameCount = kFrames;
        options.Codec = smush::VideoCodec::Codec47;
        options.Sound = true;
        WriteFile(Path, smush::Video(options));
        Files.OpenFile(Path);
        Analyzer.SetFile(Path);
        TBlock *root = Analyzer.RootBlock();
        // Children is handed over to be filled here, so the first child can only be read after
        // this call.
        Analyzer.AnalyzeIn(Path, nullptr, root->Children);
        Animation = root->Children[0];
    }
    ~BenchVideo()
    {
        std::filesystem::remove(Target);
    }
};

BenchVideo &video()
{
    // Built on the first call and shared by both benchmarks. They call video() before their timed
    // loop, so writing and analyzing the fixture is not measured.
    static BenchVideo v;
    return v;
}

void BM_DecodeFramesOnly(benchmark::State &state)
{
    BenchVideo &v = video();
    std::vector<uint8_t> pixels(640 * 480);
    TPaletteBuffer palette{};
    for (auto _ : state) {
        const TDecoderHandle handle = v.Decoder.Open(v.Path, *v.Animation);
        for (int32_t n = 0; n < kFrames; ++n) {
            bool changed = false;
            v.Decoder.DecodeFrame(handle, n, changed, palette, pixels);
            // The sound is fetched and dropped, so that this loop carries the cost of reading
            // audio as the export does.
            v.Decoder.GetFrameAudio(handle, n, [](const uint8_t *, int32_t) {});
        }
        v.Decoder.Close(handle);
        benchmark::DoNotOptimize(pixels.data());
    }
    // kIsRate divides the total by the elapsed time: 10 iterations of 24 frames in 2 seconds give
    // 120 frames/s. UseRealTime makes that wall-clock time.
    state.counters["frames/s"] = benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeFramesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportUncompressedAVI(benchmark::State &state)
{
    BenchVideo &v = video();
    for (auto _ : state) {
        TVideoExport exporter(v.Decoder, v.Path, *v.Animation);
        // Each iteration writes to the same target, which the BenchVideo destructor removes at
        // exit.
        exporter.Write(v.Target, {}, {}, {});
    }
    state.counters["frames/s"] = benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExportUncompressedAVI)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
