// Cost of the AVI export: frames per second of an uncompressed export of a
// 60-frame 640 x 480 codec 47 SMUSH video (without and with sound), beside
// decoding the same frames (and sound) alone, decoding and converting them
// without writing a file, and the palette-to-BGR conversion of one frame
// alone. The exported file is removed between iterations, outside the
// timing.
#include "benchVideoFile.h"
#include "uBGRConverter.h"
#include "uVideoExport.h"
#include "uVideoFrames.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>
#include <memory>

using namespace fixtures;

namespace {

constexpr int kFrames = 60;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The video, with or without sound; the export's target beside it.
struct BenchVideo : TBenchVideo {
    explicit BenchVideo(bool sound) : TBenchVideo(optionsWith(sound)) {}
    static smush::VideoOptions optionsWith(bool sound)
    {
        smush::VideoOptions options;
        options.Width = kWidth;
        options.Height = kHeight;
        options.FrameCount = kFrames;
        options.Codec = smush::VideoCodec::Codec47;
        options.Sound = sound;
        return options;
    }
    std::string Target = Folder.File("video.avi");
};

BenchVideo &video(bool sound)
{
    static std::map<bool, std::unique_ptr<BenchVideo>> videos;
    std::unique_ptr<BenchVideo> &v = videos[sound];
    if (!v)
        v = std::make_unique<BenchVideo>(sound);
    return *v;
}

void framesPerSecond(benchmark::State &state)
{
    state.counters["frames/s"] = benchmark::Counter(double(kFrames), benchmark::Counter::kIsIterationInvariantRate);
}

// The pictures (and the sound) decoded in order into one screen, as the
// export must decode them.
void BM_DecodeFrames(benchmark::State &state)
{
    const bool sound = state.range(0) != 0;
    BenchVideo &v = video(sound);
    std::vector<uint8_t> pixels(kWidth * kHeight);
    TPaletteBuffer palette{};
    for (auto _ : state) {
        const TDecoderHandle handle = v.Decoder.Open(v.Path, *v.Animation);
        for (int32_t n = 0; n < kFrames; ++n) {
            bool changed = false;
            v.Decoder.DecodeFrame(handle, n, changed, palette, pixels);
            if (sound)
                v.Decoder.GetFrameAudio(handle, n, [](const uint8_t *, int32_t) {});
        }
        v.Decoder.Close(handle);
        benchmark::DoNotOptimize(pixels.data());
    }
    framesPerSecond(state);
}
BENCHMARK(BM_DecodeFrames)->ArgName("sound")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The export's own work on each frame without the file: played in order
// and converted into the bits of one stored frame. What the export adds to
// it is the muxing and the file system's writing, which runs beside it.
void BM_PlayAndConvertFrames(benchmark::State &state)
{
    BenchVideo &v = video(false);
    std::vector<uint8_t> bits(size_t(kWidth) * 3 * kHeight);
    TBGRConverter converter;
    for (auto _ : state) {
        TVideoFrames frames(v.Decoder, v.Path, *v.Animation, TVideoFrames::TAccess::InOrder);
        for (int32_t n = 0; n < kFrames; ++n) {
            const TDecodedImage &screen = frames.PlayTo(n);
            converter.SetPalette(screen.Palette);
            converter.Convert(screen.Pixels.data(), kWidth, kWidth, kHeight, kWidth * 3, bits.data());
        }
        benchmark::DoNotOptimize(bits.data());
    }
    framesPerSecond(state);
}
BENCHMARK(BM_PlayAndConvertFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportUncompressedAVI(benchmark::State &state)
{
    BenchVideo &v = video(state.range(0) != 0);
    for (auto _ : state) {
        {
            TVideoExport exporter(v.Decoder, v.Path, *v.Animation);
            exporter.Write(v.Target, {}, {}, {});
        }
        state.PauseTiming();
        std::filesystem::remove(v.Target);
        state.ResumeTiming();
    }
    framesPerSecond(state);
}
BENCHMARK(BM_ExportUncompressedAVI)->ArgName("sound")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame's conversion: pixels through the palette into bottom-up rows,
// under the palette of the frame before (the usual case) or under a new one
// each frame (a fade).
void BM_PaletteToBGR(benchmark::State &state)
{
    const bool fading = state.range(0) != 0;
    const smush::Picture picture = smush::MovingPicture(kWidth, kHeight, 3);
    TPaletteBuffer palettes[2] = {};
    for (int k = 0; k < 2; ++k) {
        const Bytes colours = smush::TestPalette(k + 1);
        std::copy(colours.begin(), colours.end(), palettes[k].begin());
    }
    TBGRConverter converter;
    std::vector<uint8_t> bits(size_t(kWidth) * 3 * kHeight);
    int k = 0;
    for (auto _ : state) {
        if (fading)
            k = 1 - k;
        converter.SetPalette(palettes[k]);
        converter.Convert(picture.Pixels.data(), kWidth, kWidth, kHeight, kWidth * 3, bits.data());
        benchmark::DoNotOptimize(bits.data());
    }
    state.counters["frames/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PaletteToBGR)->ArgName("new_palette")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
