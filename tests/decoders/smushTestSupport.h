#pragma once
// SMUSH videos written by the test encoder, opened and decoded frame by
// frame with our decoder.
#include "decoderSMUSH.h"
#include "decoderTestSupport.h"
#include "smushEncoder.h"

#include <array>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace dectest {

// The SMUSH decoder, counting how often each frame is decoded.
class TCountingSMUSHDecoder : public TSMUSH_CMIDecoder {
public:
    using TSMUSH_CMIDecoder::TSMUSH_CMIDecoder;
    void DecodeFrame(TDecoderHandle handle, int32_t n, bool &changed, TPaletteBuffer &palette,
                     TPixelBuffer pixels) override
    {
        ++Decoded[n];
        TSMUSH_CMIDecoder::DecodeFrame(handle, n, changed, palette, pixels);
    }
    int Total() const
    {
        int total = 0;
        for (const auto &frame : Decoded)
            total += frame.second;
        return total;
    }
    std::map<int32_t, int> Decoded;
};

// A codec by name, for tests over a table of codecs.
struct TCodecCase {
    const char *Name;
    fixtures::smush::VideoCodec Codec;
};
inline void PrintTo(const TCodecCase &c, std::ostream *out)
{
    *out << c.Name;
}
inline std::string CodecCaseName(const testing::TestParamInfo<TCodecCase> &info)
{
    return info.param.Name;
}

struct TSmushFrame {
    std::vector<uint8_t> Pixels;
    TPaletteBuffer Palette{};
    bool PaletteChanged = false;
};

// One video opened by the decoder on a file of the scratch folder.
class TSmushVideo {
public:
    TSmushVideo(const std::string &name, const Bytes &bytes)
        : file_(name, bytes), decoder_(file_.Context())
    {
        TBlock *anim = file_.Find("ANIM");
        if (!anim)
            throw std::runtime_error("no ANIM in " + name);
        handle_ = decoder_.Open(file_.Path(), *anim);
        decoder_.GetVideoInfo(handle_, info_);
    }

    // Decodes frame n into the running buffers (kept from frame to frame,
    // as a player keeps its screen) and returns them.
    TSmushFrame Next(int32_t n)
    {
        TFrameInfo size;
        decoder_.GetFrameInfo(handle_, n, size);
        if (pixels_.size() != size_t(size.Width) * size_t(size.Height))
            pixels_.assign(size_t(size.Width) * size_t(size.Height), 0);
        TSmushFrame frame;
        decoder_.DecodeFrame(handle_, n, frame.PaletteChanged, palette_, pixels_);
        frame.Pixels = pixels_;
        frame.Palette = palette_;
        return frame;
    }
    // Every frame, in order from the first.
    std::vector<TSmushFrame> All()
    {
        std::vector<TSmushFrame> frames;
        for (int32_t n = 0; n < info_.FrameCount; ++n)
            frames.push_back(Next(n));
        return frames;
    }

    TSMUSH_CMIDecoder &Decoder() { return decoder_; }
    TDecoderHandle Handle() const { return handle_; }
    const TVideoInfo &Info() const { return info_; }
    TOpenFile &File() { return file_; }
    std::vector<uint8_t> &Pixels() { return pixels_; }

private:
    TOpenFile file_;
    TSMUSH_CMIDecoder decoder_;
    TDecoderHandle handle_ = -1;
    TVideoInfo info_;
    std::vector<uint8_t> pixels_;
    TPaletteBuffer palette_{};
};

} // namespace dectest
