// Reaching frames of a 60-frame 640 x 480 codec 47 SMUSH video as the video
// viewer does, each shown as playing from the first frame shows it:
//   - the last frame reached from the opened video (every frame played),
//   - one step back from the last frame,
//   - stepping back from the last frame to the first, one frame at a time,
//   - the last frame again from the first,
// with snapshots to go back to, and without them (the video opened again and
// played from the first frame), as the viewer did before.
#include "benchVideoFile.h"
#include "uVideoFrames.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace fixtures;

namespace {

constexpr int kFrames = 60;
constexpr int kLast = kFrames - 1;

TBenchVideo &video()
{
    static TBenchVideo v([] {
        smush::VideoOptions options;
        options.Width = 640;
        options.Height = 480;
        options.FrameCount = kFrames;
        options.Codec = smush::VideoCodec::Codec47;
        return options;
    }());
    return v;
}

TVideoFrames::TAccess accessOf(const benchmark::State &state)
{
    return state.range(0) ? TVideoFrames::TAccess::Anywhere : TVideoFrames::TAccess::InOrder;
}

void BM_LastFrameFromTheOpenedVideo(benchmark::State &state)
{
    TBenchVideo &v = video();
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

// Times reaching the frames in turn, each time from the frame "from".
void timeReaching(benchmark::State &state, int32_t from, const std::vector<int32_t> &frames)
{
    TBenchVideo &v = video();
    TVideoFrames played(v.Decoder, v.Path, *v.Animation, accessOf(state));
    played.PlayTo(kLast);
    for (auto _ : state) {
        state.PauseTiming();
        played.PlayTo(from);
        state.ResumeTiming();
        for (int32_t n : frames)
            benchmark::DoNotOptimize(played.PlayTo(n).Pixels.data());
    }
}

void BM_OneStepBackFromTheLast(benchmark::State &state)
{
    timeReaching(state, kLast, {kLast - 1});
}

void BM_BackwardsFromTheLastToTheFirst(benchmark::State &state)
{
    std::vector<int32_t> frames;
    for (int32_t n = kLast - 1; n >= 0; --n)
        frames.push_back(n);
    timeReaching(state, kLast, frames);
    state.counters["steps/s"] = benchmark::Counter(kLast, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LastFrameFromTheFirst(benchmark::State &state)
{
    timeReaching(state, 0, {kLast});
}

} // namespace

BENCHMARK(BM_LastFrameFromTheOpenedVideo)->ArgName("snapshots")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneStepBackFromTheLast)->ArgName("snapshots")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackwardsFromTheLastToTheFirst)->ArgName("snapshots")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastFrameFromTheFirst)->ArgName("snapshots")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
