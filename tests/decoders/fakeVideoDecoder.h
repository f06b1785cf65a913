#pragma once
// A small video decoder of the tests' own: frames, palettes and sound made
// from their numbers, so that what an export writes can be predicted without
// the exporter.
#include "uDecoder.h"
#include "uErrors.h"
#include "uFormat.h"

#include <map>
#include <set>

namespace dectest {

class TFakeVideoDecoder : public TVideoDecoder {
public:
    using TVideoDecoder::TVideoDecoder;

    int32_t Width = 21;  // odd: AVI rows are padded
    int32_t Height = 7;
    int32_t FrameCount = 5;
    int32_t BitsPerPixel = 8;
    std::set<int32_t> SoundFrames;    // frames with one packet of sound
    std::set<int32_t> FailingFrames;  // frames whose decoding fails
    std::map<int32_t, std::pair<int32_t, int32_t>> OtherSizes;  // frame -> width, height
    int32_t OpenHandles = 0;

    TDecoderHandle Open(const std::string &, TBlock &) override { return ++OpenHandles, 7; }
    void Close(TDecoderHandle) override { --OpenHandles; }
    void GetVideoInfo(TDecoderHandle, TVideoInfo &info) override
    {
        info = {FrameCount, 12, BitsPerPixel, 2, 22050, 16};
    }
    void GetFrameInfo(TDecoderHandle, int32_t frame, TFrameInfo &info) override
    {
        if (frame >= FrameCount)
            throw EDecoderError(Format("Invalid index: %d", {frame}));
        auto other = OtherSizes.find(frame);
        info.Width = other == OtherSizes.end() ? Width : other->second.first;
        info.Height = other == OtherSizes.end() ? Height : other->second.second;
    }
    void DecodeFrame(TDecoderHandle handle, int32_t frame, bool &changed, TPaletteBuffer &palette,
                     TPixelBuffer pixels) override
    {
        if (FailingFrames.count(frame))
            throw EDecoderError(Format("Frame %d is damaged", {frame}));
        TFrameInfo info;
        GetFrameInfo(handle, frame, info);
        PaletteOf(frame, palette);
        changed = true;
        for (int32_t i = 0; i < info.Width * info.Height * BitsPerPixel / 8; ++i)
            pixels[size_t(i)] = PixelOf(frame, i);
    }
    void GetFrameAudio(TDecoderHandle, int32_t frame, const TAudioSink &sink) override
    {
        if (!SoundFrames.count(frame))
            return;
        std::vector<uint8_t> packet;
        for (int32_t i = 0; i < 1024; ++i) {
            const int16_t v = SampleOf(frame, i);
            packet.push_back(uint8_t(uint16_t(v) >> 8));  // high byte first
            packet.push_back(uint8_t(v));
        }
        sink(packet.data(), int32_t(packet.size()));
    }

    // The palette of a frame changes every two frames.
    static void PaletteOf(int32_t frame, TPaletteBuffer &palette)
    {
        for (int32_t i = 0; i < 256; ++i) {
            palette[size_t(3 * i)] = uint8_t(i + 40 * (frame / 2));
            palette[size_t(3 * i + 1)] = uint8_t(255 - i);
            palette[size_t(3 * i + 2)] = uint8_t(i * 7 + frame);
        }
    }
    static uint8_t PixelOf(int32_t frame, int32_t i) { return uint8_t(i * 3 + frame * 11); }
    static int16_t SampleOf(int32_t frame, int32_t i) { return int16_t((i * 97 + frame * 1000) % 30000 - 15000); }
};

} // namespace dectest
