// Composing a 640 x 480 room with its objects (the command line's room
// picture and the room viewer's default layers), in pixels per second,
// beside decoding the background picture alone. The room is built here:
// a run-delta background, eight 64 x 64 object images, a palette and boxes.
#include "decoderMMucus.h"
#include "decoderRoom.h"
#include "fixtureBuilders.h"
#include "stripTestEncoders.h"
#include "uAnalyzer.h"
#include "uFileHandler.h"
#include "uLogger.h"
#include "uRoomPicture.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace fixtures;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kObjects = 8;
constexpr int kObjectSize = 64;
constexpr uint8_t kCode = 108;  // run delta, 8-bit colours

Bytes objectImage(int n)
{
    const Bytes header = Chunk("IMHD", Concat({U16LE(uint32_t(100 + n)), U16LE(1), U16LE(0), U16LE(0),
                                               U16LE(uint32_t(70 * n)), U16LE(uint32_t(50 * n)), U16LE(kObjectSize),
                                               U16LE(kObjectSize), Filled(6, 0)}));
    const Bytes picture = stripenc::MakePicture(kObjectSize, kObjectSize, 8, uint32_t(7 + n));
    const Bytes image = stripenc::EncodePicture(picture, kObjectSize, kObjectSize, kCode);
    return Chunk("OBIM", Concat({header, Chunk("IM01", image)}));
}

Bytes roomFile()
{
    Bytes objects;
    for (int n = 0; n < kObjects; ++n)
        objects = Concat({objects, objectImage(n)});
    // Four boxes side by side: corners, mask, flags, scale.
    Bytes boxes = U16LE(4);
    for (int n = 0; n < 4; ++n) {
        for (int v : {0, 0, 100, 0, 100, 100, 0, 100})
            boxes = Concat({boxes, U16LE(uint32_t(v + 100 * n))});
        boxes = Concat({boxes, Bytes{0, 0}, U16LE(255)});
    }
    const Bytes background = stripenc::MakePicture(kWidth, kHeight, 8, 3);
    Bytes palette;
    for (int i = 0; i < 256; ++i)
        palette.insert(palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    return Chunk("ROOM", Concat({Chunk("RMHD", Concat({U16LE(kWidth), U16LE(kHeight), U16LE(kObjects)})),
                                 Chunk("TRNS", U16LE(0)), Chunk("CLUT", palette),
                                 Chunk("RMIM", Concat({Chunk("RMIH", U16LE(0)),
                                                       Chunk("IM00", stripenc::EncodePicture(background, kWidth,
                                                                                             kHeight, kCode))})),
                                 objects, Chunk("BOXD", boxes)}));
}

// The room written once into the temporary folder and opened.
class TBenchRoom {
public:
    TBenchRoom() : analyzer_(files_, log_), context_{files_, analyzer_, log_}
    {
        path_ = (std::filesystem::temp_directory_path() / "delvorin-bench-room.bin").string();
        WriteFile(path_, roomFile());
        files_.OpenFile(path_);
        analyzer_.SetFile(path_);
        analyzer_.Analyze(nullptr, top_);
        analyzer_.Analyze(top_[0], top_[0]->Children);
    }
    ~TBenchRoom() { std::filesystem::remove(path_); }
    const std::string &Path() const { return path_; }
    TBlock &Room() { return *top_[0]; }
    // The room's picture block ("RMIM").
    TBlock &Picture() { return *top_[0]->Children[3]; }
    const TDecoderContext &Context() const { return context_; }

private:
    std::string path_;
    TLogger log_;
    TSCUMMFileHandler files_;
    TAnalyzer analyzer_;
    TDecoderContext context_;
    TAnalyzeResult top_;
};

TBenchRoom &benchRoom()
{
    static TBenchRoom room;
    return room;
}

void BM_BackgroundDecode(benchmark::State &state)
{
    TBenchRoom &room = benchRoom();
    TMMucusDecoder decoder(room.Context());
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight);
    for (auto _ : state) {
        decoder.Decode(room.Path(), room.Picture(), pixels, 0);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    state.counters["pixels/s"] = benchmark::Counter(double(state.iterations()) * kWidth * kHeight,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BackgroundDecode)->Unit(benchmark::kMillisecond);

// Reading the room whole (header, palettes, object headers, boxes), the
// background and every object drawn in colours, the layers blended.
void BM_ComposeRoomWithObjects(benchmark::State &state)
{
    TBenchRoom &room = benchRoom();
    TSCUMMRoomDecoder decoder(room.Context());
    TOpenedRoom opened(decoder, room.Path(), room.Room());
    for (auto _ : state) {
        TArgbImage picture = ComposeRoom(decoder, opened.Handle());
        benchmark::DoNotOptimize(picture.Pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    state.counters["pixels/s"] = benchmark::Counter(double(state.iterations()) * kWidth * kHeight,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeRoomWithObjects)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
