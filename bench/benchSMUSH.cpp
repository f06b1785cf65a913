// Frames per second decoding 640 x 480 SMUSH videos of codecs 47, 37 and 1,
// played from the first frame to the last: our decoder against FFmpeg's (the
// "smush" demuxer and "sanm" decoder) on the same file.
#include "decoderSMUSH.h"
#include "scratchFolder.h"
#include "smushEncoder.h"
#include "smushReference.h"
#include "uAnalyzer.h"
#include "uFileHandler.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace smush = fixtures::smush;

namespace {

// Sets the length of the written videos as well as the decoding loop, FFmpeg's frame check and
// both fps figures, so they stay in step.
constexpr int kFrames = 40;

// One video file per codec, written once for the whole run.
const std::string &videoFile(smush::VideoCodec codec)
{
    // Static, so the folder and the paths outlast the single benchmark, and both decoders of a
    // codec read the same file.
    static fixtures::ScratchFolder folder;
    static std::map<smush::VideoCodec, std::string> paths;
    auto found = paths.find(codec);
    if (found != paths.end())
        return found->second;
    smush::VideoOptions o;
    o.Codec = codec;
    o.Width = 640;
    o.Height = 480;
    o.FrameCount = kFrames;
    o.Sound = true;
    // Indexed by the enumerator's value, so the names must keep the enum's order, and a new codec
    // needs a name here.
    static const char *const names[] = {"codec1.san", "codec3.san", "codec37.san", "codec47.san"};
    const std::string path = folder.File(names[int(codec)]);
    fixtures::WriteFile(path, smush::Video(o));
    // A std::map does not move its elements on insertion, so a returned reference stays valid when
    // other codecs are added.
    return paths[codec] = path;
}

void ourDecoder(benchmark::State &state, smush::VideoCodec codec)
{
    const std::string &path = videoFile(codec);
    TLogger log;
    TSCUMMFileHandler files;
    TAnalyzer analyzer(files, log);
    files.OpenFile(path);
    analyzer.SetFile(path);
    TBlock *root = analyzer.RootBlock();
    analyzer.Analyze(nullptr, root->Children);
    TSMUSH_CMIDecoder decoder(TDecoderContext{files, analyzer, log});
    // One byte a pixel, 307200 in all; the size must follow the width and height set in videoFile.
    std::vector<uint8_t> screen(640 * 480);
    TPaletteBuffer palette{};
    for (auto _ : state) {
        // Each iteration opens and closes the video, so this cost is part of the time and each
        // pass starts again at frame 0. The screen and palette buffers are reused.
        const TDecoderHandle handle = decoder.Open(path, *root->Children[0]);
        for (int32_t n = 0; n < kFrames; ++n) {
            bool changed = false;
            decoder.DecodeFrame(handle, n, changed, palette, screen);
        }
        decoder.Close(handle);
        benchmark::DoNotOptimize(screen.data());
    }
    // The rate multiplies 40 by the iterations and divides by the time: 20 ms an iteration gives
    // 2000 fps.
    state.counters["fps"] = benchmark::Counter(double(kFrames), benchmark::Counter::kIsIterationInvariantRate);
}

void ffmpegDecoder(benchmark::State &state, smush::VideoCodec codec)
{
    const std::string &path = videoFile(codec);
    for (auto _ : state) {
        const smushref::TResult result = smushref::DecodeFile(path, false);
        // The fps figure assumes 40 decoded frames, so any other number ends the run as an error,
        // before the counter is set.
        if (!result.Error.empty() || result.Frames.size() != size_t(kFrames)) {
            state.SkipWithError(("FFmpeg: " + result.Error).c_str());
            return;
        }
    }
    state.counters["fps"] = benchmark::Counter(double(kFrames), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// The codec is passed as the extra argument, and the shared name part lets one benchmark filter
// select both decoders.
BENCHMARK_CAPTURE(ourDecoder, Codec47_640x480, smush::VideoCodec::Codec47)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ffmpegDecoder, Codec47_640x480, smush::VideoCodec::Codec47)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ourDecoder, Codec37_640x480, smush::VideoCodec::Codec37)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ffmpegDecoder, Codec37_640x480, smush::VideoCodec::Codec37)->Unit(benchmark::kMillisecond);

// A codec 1 video builds none of codec 47's tables.
BENCHMARK_CAPTURE(ourDecoder, Codec1_640x480, smush::VideoCodec::Codec1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ffmpegDecoder, Codec1_640x480, smush::VideoCodec::Codec1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
