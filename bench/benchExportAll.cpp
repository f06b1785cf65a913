// Speed of the whole-game export (TExportAll, as delvorin-cli export-all runs
// it): a game of real rooms on one worker and on two, its scripts alone (the
// time per script, to set beside a whole descumm run on one script), and a
// 640 x 480 SMUSH video as an AVI file (frames per second, to set beside
// FFmpeg's own decode-and-mux of the same file).
//
// The game is the version 6 road game of the shared data with its two rooms
// stored again and again (kCopies times, each pair numbered anew in the room
// offset table): every block is real, only there are many. The game and the
// video stay in the temp folder ("delvorin-bench-export/"), so that whole
// runs of the command line program and of the peers can be timed on them.
#include "fixtureBuilders.h"
#include "smushEncoder.h"
#include "uExportAll.h"

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

constexpr int kCopies = 40;
constexpr int kVideoFrames = 120;

const fs::path &benchFolder()
{
    static const fs::path folder = [] {
        const fs::path f = fs::temp_directory_path() / "delvorin-bench-export";
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

uint32_t sizeAt(const Bytes &bytes, size_t at)
{
    return uint32_t(bytes[at + 4]) << 24 | uint32_t(bytes[at + 5]) << 16 | uint32_t(bytes[at + 6]) << 8 | bytes[at + 7];
}

// The road game's rooms, each stored kCopies times; empty without the
// shared data.
std::string largeRoadGame()
{
    static const std::string path = []() -> std::string {
        const std::string road = std::string(DELVORIN_SHARED_DATA) + "/scumm6-road/scummc6.001";
        if (!fs::exists(road))
            return {};
        const Bytes game = ReadFile(road);  // stored without a key
        std::vector<Bytes> rooms;
        for (size_t at = 8; at + 8 <= game.size(); at += sizeAt(game, at))
            if (std::string(game.begin() + long(at), game.begin() + long(at) + 4) == "LFLF")
                rooms.emplace_back(game.begin() + long(at), game.begin() + long(at + sizeAt(game, at)));
        const size_t count = rooms.size() * kCopies;
        // LECF header, LOFF block (count, then a room number and the offset of its ROOM each).
        uint32_t offset = 8 + 8 + 1 + 5 * uint32_t(count);
        Bytes table{uint8_t(count)};
        Bytes body;
        for (size_t n = 0; n < count; ++n) {
            const Bytes &room = rooms[n % rooms.size()];
            table = Concat({table, Bytes{uint8_t(n + 1)}, U32LE(offset + 8)});
            body.insert(body.end(), room.begin(), room.end());
            offset += uint32_t(room.size());
        }
        const std::string file = (benchFolder() / "large.001").string();
        WriteFile(file, Chunk("LECF", Concat({Chunk("LOFF", table), body})));
        return file;
    }();
    return path;
}

std::string video()
{
    static const std::string path = [] {
        smush::VideoOptions options;
        options.Width = 640;
        options.Height = 480;
        options.FrameCount = kVideoFrames;
        options.Codec = smush::VideoCodec::Codec47;
        options.Sound = true;
        const std::string file = (benchFolder() / "video640.san").string();
        WriteFile(file, smush::Video(options));
        return file;
    }();
    return path;
}

// One whole export into a folder of its own, emptied beforehand (outside
// the time measured).
TExportSummary exportAll(benchmark::State &state, const std::string &file, int32_t jobs, const std::string &only = {})
{
    state.PauseTiming();
    const fs::path out = benchFolder() / "out";
    fs::remove_all(out);
    state.ResumeTiming();
    TExportRequest request;
    request.Files = {file};
    request.OutputFolder = out.string();
    request.Jobs = jobs;
    if (!only.empty())
        request.Options.Kinds = ParseExportKinds(only);
    TExportObserver quiet;
    TExportAll all(request);
    all.Plan(quiet);
    const std::atomic<bool> never{false};
    return all.Run(never, quiet);
}

// The large game, or empty after telling the benchmark why it is skipped.
std::string largeGameOrSkip(benchmark::State &state)
{
    const std::string game = largeRoadGame();
    if (game.empty())
        state.SkipWithError("the road game of the shared data is missing");
    return game;
}

void BM_ExportLargeGame(benchmark::State &state)
{
    const std::string game = largeGameOrSkip(state);
    int64_t files = 0;
    for (auto _ : state)
        files = exportAll(state, game, int32_t(state.range(0))).Written;
    state.counters["files"] = double(files);
    state.counters["files/s"] = benchmark::Counter(double(files), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ExportLargeGame)->ArgName("jobs")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Planning, opening the workers' sessions and writing the manifest
// included: the whole of what a batch of scripts costs.
void BM_ExportScripts(benchmark::State &state)
{
    const std::string game = largeGameOrSkip(state);
    int64_t scripts = 0;
    for (auto _ : state)
        scripts = exportAll(state, game, 1, "scripts").Written;
    state.counters["scripts"] = double(scripts);
    // The time of one script: the inverse of scripts a second.
    state.counters["s/script"] = benchmark::Counter(double(scripts), benchmark::Counter::kIsIterationInvariantRate |
                                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_ExportScripts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportVideo640x480(benchmark::State &state)
{
    for (auto _ : state)
        exportAll(state, video(), 1);
    state.counters["frames/s"] =
        benchmark::Counter(double(kVideoFrames), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ExportVideo640x480)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
