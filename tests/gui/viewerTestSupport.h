#pragma once
// Shared pieces of the viewer window tests: the offscreen application, a
// log that keeps its lines, blocks made in code and decoders that hand out
// what the test tells them.
#include "uLogger.h"
#include "uAnalyzer.h"
#include "uBlockTypes.h"
#include "uDecoder.h"
#include "uErrors.h"
#include "uFileHandler.h"
#include "uViewerEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace viewertest {

// The one application of the test program, on the offscreen platform. It
// is never destroyed: at exit Qt's own globals may already be gone.
inline QApplication &App()
{
    static QApplication *app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "viewer_gui_tests";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A test whose members may be widgets: the application is made first.
class TGuiTest : public ::testing::Test {
protected:
    TGuiTest() { App(); }
};

struct TLogLine {
    TLogLevel Level;
    std::string Text;
};

// A log that remembers every line.
class TKeptLog {
public:
    TKeptLog()
    {
        Log.SetSink([this](TLogLevel level, const std::string &text) { Lines.push_back({level, text}); });
    }
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const TLogLine &line : Lines)
            if (line.Level == TLogLevel::Error)
                errors.push_back(line.Text);
        return errors;
    }
    TLogger Log;
    std::vector<TLogLine> Lines;
};

// A block of a type by its tag, at an offset, with an optional name.
inline std::unique_ptr<TBlock> MakeBlock(const std::string &tag, int32_t offset, int32_t size = 16,
                                         const std::string &name = {})
{
    auto block = std::make_unique<TBlock>();
    block->Spec = BlockTypes().FindSpec(tag);
    block->Offset = offset;
    block->Size = size;
    block->Name = name;
    return block;
}

// What decoders need even when they read no file.
class TDecoderWorld {
public:
    TDecoderWorld() : analyzer_(files_, log_.Log), context_{files_, analyzer_, log_.Log} {}
    const TDecoderContext &Context() const { return context_; }
    TKeptLog &KeptLog() { return log_; }

private:
    TKeptLog log_;
    TSCUMMFileHandler files_;
    TAnalyzer analyzer_;
    TDecoderContext context_;
};

// Text: the lines given, or a decoder error when Fail is set.
class TFakeTextDecoder : public TTextDecoder {
public:
    using TTextDecoder::TTextDecoder;
    std::string GetDisplayName(TBlock &) override { return Name; }
    void Decode(const std::string &, TBlock &, std::vector<std::string> &lines) override
    {
        if (Fail)
            throw EDecoderError("cannot decode this text");
        lines = Lines;
    }
    uint8_t GetHighlighting(const std::string &, TBlock &) override { return Highlighting; }
    std::vector<std::string> Lines{"first line", "second line"};
    std::string Name = "Text";
    uint8_t Highlighting = thPlain;
    bool Fail = false;
};

// Pictures: Count pictures; picture n is (Width + n) x Height at Bits bits
// per pixel, every byte of it n + 1, with a grey ramp palette.
class TFakeImageDecoder : public TImageDecoder {
public:
    using TImageDecoder::TImageDecoder;
    std::string GetDisplayName(TBlock &) override { return Name; }
    int32_t GetImageCount(const std::string &, TBlock &) override
    {
        if (FailCount)
            throw EDecoderError("no pictures today");
        return Count;
    }
    void GetImageInfo(const std::string &, TBlock &, TImageInfo &info, int32_t n) override
    {
        info = TImageInfo{0, 0, Width + n, Height, Bits};
    }
    void GetPalette(const std::string &, TBlock &, TPaletteBuffer &palette, int32_t) override
    {
        for (int i = 0; i < kPaletteEntries; ++i)
            palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = uint8_t(i);
    }
    void Decode(const std::string &, TBlock &, TPixelBuffer pixels, int32_t n) override
    {
        if (FailDecode || n == FailingImage)
            throw EDecoderError("broken picture");
        for (uint8_t &b : pixels)
            b = uint8_t(Pattern >= 0 ? Pattern : n + 1);
    }
    std::string Name = "Image";
    int32_t Count = 1;
    int32_t Width = 40;
    int32_t Height = 20;
    int32_t Bits = 8;
    int Pattern = -1;  // a fixed byte for every pixel byte, when not negative
    bool FailCount = false;
    bool FailDecode = false;
    int32_t FailingImage = -1;  // the one picture that fails
};

// Palettes: Count palettes of Colours colours; colour i is (i, 255 - i, 7).
class TFakePaletteDecoder : public TPaletteDecoder {
public:
    using TPaletteDecoder::TPaletteDecoder;
    int32_t GetPaletteCount(const std::string &, TBlock &) override { return Count; }
    int32_t GetColourCount(const std::string &, TBlock &, int32_t) override { return Colours; }
    void DecodePalette(const std::string &, TBlock &, TPaletteBuffer &palette, int32_t) override
    {
        if (Fail)
            throw EDecoderError("bad palette");
        for (int i = 0; i < Colours && i < kPaletteEntries; ++i) {
            palette[3 * i] = uint8_t(i);
            palette[3 * i + 1] = uint8_t(255 - i);
            palette[3 * i + 2] = 7;
        }
    }
    int32_t Count = 1;
    int32_t Colours = 16;
    bool Fail = false;
};

// What viewers and savers are given; what they report as done goes to
// reports when given.
inline TViewerEnvironment Environment(const TLogger &log, bool *multipleBlocks = nullptr,
                                      std::vector<QString> *reports = nullptr)
{
    TViewerEnvironment environment;
    environment.Log = &log;
    if (multipleBlocks)
        environment.MultipleBlocks = [multipleBlocks] { return *multipleBlocks; };
    if (reports)
        environment.ReportDone = [reports](const QString &message) { reports->push_back(message); };
    return environment;
}

} // namespace viewertest
