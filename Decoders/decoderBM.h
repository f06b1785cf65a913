#pragma once
// The 16-bit (and other true-colour) pictures of the later engine's "BM"
// files, stored raw or with a small LZ coder.
#include "uDecoder.h"
#include "uImageHelpers.h"

#include <cstdint>
#include <span>

class TBMDecoder : public TImageDecoder {
public:
    using TImageDecoder::TImageDecoder;
    std::string GetDisplayName(TBlock &block) override;
    int32_t GetImageCount(const std::string &fileName, TBlock &block) override;
    // A height more than the image's data can describe is cut (with a
    // warning, once an image).
    void GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info, int32_t imageNumber) override;
    // Raises EDecoderError "Palettes not supported".
    void GetPalette(const std::string &fileName, TBlock &block, TPaletteBuffer &palette,
                    int32_t imageNumber) override;
    void Decode(const std::string &fileName, TBlock &block, TPixelBuffer pixels, int32_t imageNumber) override;

private:
    TPictureBounds bounds_;
};

// The layout of a BM block (offsets from the block start, little-endian).
namespace BMLayout {
constexpr int32_t Codec = 8;
constexpr int32_t ImageCount = 16;
constexpr int32_t X = 20;
constexpr int32_t Y = 24;
constexpr int32_t BitsPerPixel = 36;
constexpr int32_t FirstImage = 128;
constexpr int32_t CodecRaw = 0;
constexpr int32_t CodecCompressed = 3;
} // namespace BMLayout

// Unpacks the BM coder's stream into output; stops at the end marker, at the
// end of either buffer, or at a copy from before the output's start. Returns
// the number of bytes written.
size_t UnpackBMStream(std::span<const uint8_t> data, std::span<uint8_t> output);
