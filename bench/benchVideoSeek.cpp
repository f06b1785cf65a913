// Reaching frames of a 60-frame 640 x 480 codec 47 SMUSH video as the video
// viewer does, each shown as playing from the first frame shows it:
//   - the last frame reached from the opened video (every frame played),
//   - one step back from the last frame,
//   - stepping back from the last frame to the first, one frame at a time,
//   - the last frame again from the first,
// with snapshots to go back to, and without them (the video opened again and
// played from the first frame), as the viewer did before.
#include "decoderSMUSH.h"
#include "fixtureBuilders.h"
#include "scratchFolder.h"
#include "smushEncoder.h"
#include "uAnalyzer.h"
#include "uFileHandler.h"
#include "uLogger.h"
#include "uVideoFrames.h"

#include <benchmark/benchmark.h>

using namespace fixtures;

namespace {

constexpr int kFrames = 60;
constexpr int kLast = kFrames - 1;

struct SeekVideo {
    SeekVideo()
    {
        smush::VideoOptions options;
        options.Width = 640;
        options.Height = 480;
        options.FrameCount = kFrames;
        options.Codec = smush::VideoCodec::Codec47;
        WriteFile(Path, smush::Video(options));
        Files.OpenFile(Path);
        Analyzer.SetFile(Path);
        TBlock *root = Analyzer.RootBlock();
        Analyzer.AnalyzeIn(Path, nullptr, root->Children);
        Animation = root->Children[0];
    }

    ScratchFolder Folder;
    std::string Path = Folder.File("video.san");
    TSCUMMFileHandler Files;
    TLogger Log;
    TAnalyzer Analyzer{Files, Log};
    TDecoderContext Context{Files, Analyzer, Log};
    TSMUSH_CMIDecoder Decoder{Context};
    TBlock *Animation = nullptr;
};

SeekVideo &video()
{
    static SeekVideo v;
    return v;
}

TVideoFrames::TAccess accessOf(const benchmark::State &state)
{
    return state.range(0) ? TVideoFrames::TAccess::Anywhere : TVideoFrames::TAccess::InOrder;
}

void BM_LastFrameFromTheOpenedVideo(benchmark::State &state)
{
    SeekVideo &v = video();
    for (auto _ : state) {
        state.PauseTiming();
        {
            TVideoFrames frames(v.Decoder, v.Path, *v.Animation, accessOf(state));
            state.ResumeTiming();
            benchmark::DoNotOptimize(frames.PlayTo(kLast).Pixels.data());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

void BM_OneStepBackFromTheLast(benchmark::State &state)
{
    SeekVideo &v = video();
    TVideoFrames frames(v.Decoder, v.Path, *v.Animation, accessOf(state));
    for (auto _ : state) {
        state.PauseTiming();
        frames.PlayTo(kLast);
        state.ResumeTiming();
        benchmark::DoNotOptimize(frames.PlayTo(kLast - 1).Pixels.data());
    }
}

void BM_BackwardsFromTheLastToTheFirst(benchmark::State &state)
{
    SeekVideo &v = video();
    TVideoFrames frames(v.Decoder, v.Path, *v.Animation, accessOf(state));
    for (auto _ : state) {
        state.PauseTiming();
        frames.PlayTo(kLast);
        state.ResumeTiming();
        for (int32_t n = kLast - 1; n >= 0; --n)
            benchmark::DoNotOptimize(frames.PlayTo(n).Pixels.data());
    }
    state.counters["steps/s"] = benchmark::Counter(kLast, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LastFrameFromTheFirst(benchmark::State &state)
{
    SeekVideo &v = video();
    TVideoFrames frames(v.Decoder, v.Path, *v.Animation, accessOf(state));
    frames.PlayTo(kLast);
    for (auto _ : state) {
        state.PauseTiming();
        frames.PlayTo(0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(frames.PlayTo(kLast).Pixels.data());
    }
}

} // namespace

BENCHMARK(BM_LastFrameFromTheOpenedVideo)->ArgName("snapshots")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneStepBackFromTheLast)->ArgName("snapshots")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackwardsFromTheLastToTheFirst)->ArgName("snapshots")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastFrameFromTheFirst)->ArgName("snapshots")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
