// Fonts: reading a charset and a NUT font of 256 glyphs, drawing the glyph
// sheet and the sample text, and every glyph of a charset taken as the
// command line's --all takes them (through the glyph decoder, which reads
// the block for each call).
#include "decoderFontGlyphs.h"
#include "fontFixtures.h"
#include "uAnalyzer.h"
#include "uCharsetReader.h"
#include "uDecodedImage.h"
#include "uFileHandler.h"
#include "uFontText.h"
#include "uGlyphSheet.h"
#include "uLogger.h"
#include "uNUTFontReader.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace fontfix;

constexpr int kCodes = 256;

// Built on the first call and kept until the program ends, so each later caller reads the same
// bytes.
const Bytes &charset()
{
    static const Bytes block = [] {
        TCharsetSpec spec;
        spec.Bits = 2;
        spec.LineHeight = 16;
        spec.Codes = kCodes;
        // The arguments cycle with different periods, so neighbouring glyphs differ: code 65 gives
        // 8, 13, 2, 1 and 1. The fixed 2 repeats spec.Bits. Counting starts at 1, so no glyph is
        // added for code 0.
        for (int code = 1; code < kCodes; ++code)
            spec.Glyphs.push_back(CountingGlyph(code, 6 + code % 7, 12 + code % 4, 2, code % 3 - 1, code % 4));
        return CharsetBlock(spec);
    }();
    return block;
}

const Bytes &nutFont()
{
    static const Bytes block = [] {
        std::vector<TNutGlyphSpec> glyphs;
        // Unlike in the charset, code 0 gets a glyph too. The second argument runs from 10 to 18
        // and is 12 for code 65.
        for (int code = 0; code < kCodes; ++code)
            glyphs.push_back({CountingGlyph(code, 10 + code % 9, 20, 8), 44});
        return NutFont(glyphs);
    }();
    return block;
}

void BM_ReadCharset(benchmark::State &state)
{
    const TLogger log;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadCharset(charset(), 0, log).Glyphs.data());
}

void BM_ReadNUTFont(benchmark::State &state)
{
    const TLogger log;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadNUTFont(nutFont(), 0, log).Glyphs.data());
}

void BM_GlyphSheet(benchmark::State &state)
{
    // Read once before the loop, so only the drawing is timed.
    const TFont font = ReadCharset(charset(), 0, TLogger());
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawGlyphSheet(font).Pixels.data());
}

void BM_SampleText(benchmark::State &state)
{
    const TFont font = ReadCharset(charset(), 0, TLogger());
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawFontText(font, kFontSampleText).Pixels.data());
}

void BM_EveryGlyphThroughTheDecoder(benchmark::State &state)
{
    const std::string path = (std::filesystem::temp_directory_path() / "delvorin-bench-fonts.001").string();
    // The charset is wrapped as the one child of a LECF chunk: top[0] is then the LECF and
    // inside[0] the charset block.
    fixtures::WriteFile(path, fixtures::Chunk("LECF", charset()));
    TSCUMMFileHandler files;
    TLogger log;
    TAnalyzer analyzer(files, log);
    files.OpenFile(path);
    analyzer.SetFile(path);
    TAnalyzeResult top, inside;
    analyzer.Analyze(nullptr, top);
    analyzer.Analyze(top[0], inside);
    TFontGlyphDecoder glyphs(TDecoderContext{files, analyzer, log});
    // One iteration makes 256 calls, code 0 included, so a reported 2.56 ms means 10 microseconds
    // a call.
    for (auto _ : state)
        for (int code = 0; code < kCodes; ++code)
            benchmark::DoNotOptimize(DecodeImage(glyphs, path, *inside[0], code).Pixels.data());
    // Children go before the level they were found under, and the file is closed before its
    // removal because some systems refuse to delete an open file.
    analyzer.FreeResult(inside);
    analyzer.FreeResult(top);
    files.CloseFile(path);
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(BM_ReadCharset)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadNUTFont)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlyphSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SampleText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EveryGlyphThroughTheDecoder)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
