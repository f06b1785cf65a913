// Listing and saving speed of the core on a large generated resource file:
// the analyser's full listing against bare header reads, and saving an
// XOR-encoded block against a plain copy of the same bytes.
#include "uAnalyzer.h"
#include "uFileHandler.h"
#include "fixtureBuilders.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

using namespace fixtures;

namespace {

constexpr uint8_t kKey = 0x69;
constexpr int kRooms = 1000;
constexpr int kChunksPerRoom = 60;
// 50 MiB, the size of the whole block with its header.
constexpr uint32_t kBigBlock = 50u << 20;

// Builds the test file on disk and records where its blocks lie, so that the raw benchmarks can
// read at known offsets without the analyser.
struct LargeFile {
    std::string Path;
    std::vector<int64_t> HeaderOffsets;  // every block's header, in listing order
    int64_t BigOffset = 0;

    LargeFile()
    {
        Path = (std::filesystem::temp_directory_path() / "delvorin-bench-large.001").string();
        Bytes room;
        // Tags alternate, starting with LSCR, and the payload grows by 13 bytes a step: 700 at i =
        // 0, 1467 at i = 59.
        for (int i = 0; i < kChunksPerRoom; ++i)
            room = Concat({room, Chunk(i % 2 ? "SCRP" : "LSCR", Filled(size_t(700 + i * 13 % 900), uint8_t(i)))});
        Bytes lflf = Chunk("LFLF", Chunk("ROOM", room));
        Bytes rooms;
        rooms.reserve(lflf.size() * kRooms);
        for (int r = 0; r < kRooms; ++r)
            rooms.insert(rooms.end(), lflf.begin(), lflf.end());
        // The size field counts the header as well, so resize pads the block to exactly kBigBlock
        // bytes.
        Bytes big = Concat({Text("SOUN"), U32BE(kBigBlock)});
        big.resize(kBigBlock, 0x5A);
        Bytes file = Concat({Text("LECF"), U32BE(uint32_t(8 + rooms.size() + big.size())), rooms, big});
        // The big block follows the outer 8-byte header and all the rooms.
        BigOffset = int64_t(8 + rooms.size());
        // The whole file is encoded, headers included, which is why the raw header walk has to
        // undo the XOR itself.
        WriteFile(Path, Xored(std::move(file), kKey));

        TLogger log;
        TSCUMMFileHandler files;
        files.OpenFile(Path);
        TAnalyzer analyzer(files, log);
        analyzer.SetFile(Path);
        collect(analyzer, nullptr);
    }
    ~LargeFile() { std::filesystem::remove(Path); }

    // A null block asks for the top level. Each offset is stored before its children are visited,
    // so a parent comes ahead of its contents.
    void collect(TAnalyzer &analyzer, TBlock *block)
    {
        TAnalyzeResult children;
        analyzer.Analyze(block, children);
        for (const auto &c : children.Blocks) {
            HeaderOffsets.push_back(c->Offset);
            if (analyzer.HasChildren(c.get()))
                collect(analyzer, c.get());
        }
    }
};

// Built on first use and shared by the benchmarks, since generating it is slow; the file is
// removed when the program ends. Callers fetch it before their timing loop.
const LargeFile &largeFile()
{
    static const LargeFile file;
    return file;
}

// Adds up the counts of all levels. The total gives DoNotOptimize a value that depends on the
// whole walk.
int64_t listAll(TAnalyzer &analyzer, TBlock *block)
{
    TAnalyzeResult children;
    analyzer.Analyze(block, children);
    int64_t count = children.Count();
    for (const auto &c : children.Blocks)
        if (analyzer.HasChildren(c.get()))
            count += listAll(analyzer, c.get());
    return count;
}

void BM_TreeListing(benchmark::State &state)
{
    const LargeFile &file = largeFile();
    TLogger log;
    TSCUMMFileHandler files;
    files.OpenFile(file.Path);
    TAnalyzer analyzer(files, log);
    for (auto _ : state) {
        // Setting the file is part of each timed pass, along with the full recursive listing.
        analyzer.SetFile(file.Path);
        benchmark::DoNotOptimize(listAll(analyzer, nullptr));
    }
    state.counters["blocks"] = double(file.HeaderOffsets.size());
}

// The lower bound for a listing: one pread of 8 bytes per known block, with no tree built.
void BM_RawHeaderWalk(benchmark::State &state)
{
    const LargeFile &file = largeFile();
    int fd = ::open(file.Path.c_str(), O_RDONLY);
    for (auto _ : state) {
        uint64_t sum = 0;
        for (int64_t offset : file.HeaderOffsets) {
            uint8_t header[8];
            if (::pread(fd, header, 8, offset) != 8)
                state.SkipWithError("short read");
            for (uint8_t &b : header)
                b ^= kKey;
            // Bytes 4 to 7 hold the size, most significant byte first; summing them keeps the
            // decoding from being dropped.
            sum += header[4] << 24 | header[5] << 16 | header[6] << 8 | header[7];
        }
        benchmark::DoNotOptimize(sum);
    }
    ::close(fd);
}

void BM_SaveBlockXor(benchmark::State &state)
{
    const LargeFile &file = largeFile();
    TSCUMMFileHandler files;
    files.OpenFile(file.Path);
    // No analyser runs here, so the key is given to the file directly.
    files.GetFile(file.Path)->SetXorKey(kKey);
    TBlock big;
    // Both values fit 32 bits: the rooms take roughly 65 MB and the block 50 MiB.
    big.Offset = int32_t(file.BigOffset);
    big.Size = int32_t(kBigBlock);
    std::string out = file.Path + ".saved";
    for (auto _ : state)
        files.SaveBlock(out, file.Path, big);
    std::filesystem::remove(out);
    state.SetBytesProcessed(int64_t(state.iterations()) * kBigBlock);
}

// The baseline for BM_SaveBlockXor: the same byte range, copied still encoded.
void BM_PlainCopy(benchmark::State &state)
{
    const LargeFile &file = largeFile();
    std::string out = file.Path + ".copied";
    std::vector<uint8_t> buffer(1 << 20);
    for (auto _ : state) {
        int in = ::open(file.Path.c_str(), O_RDONLY);
        int dst = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The 1 MiB buffer divides the block evenly, so 50 rounds cover it exactly; another buffer
        // size could run past its end.
        for (int64_t done = 0; done < kBigBlock; done += int64_t(buffer.size())) {
            if (::pread(in, buffer.data(), buffer.size(), file.BigOffset + done) <= 0 ||
                ::write(dst, buffer.data(), buffer.size()) <= 0)
                state.SkipWithError("copy failed");
        }
        ::close(dst);
        ::close(in);
    }
    std::filesystem::remove(out);
    // Both saving benchmarks report the same byte count per pass, which makes their throughput
    // comparable.
    state.SetBytesProcessed(int64_t(state.iterations()) * kBigBlock);
}

} // namespace

BENCHMARK(BM_TreeListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawHeaderWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBlockXor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
