#pragma once
// Bundle entries that are ordinary pictures (TGA, PNG, BMP, JPEG, GIF),
// handed on as 32-bit pictures with their opacity: TGA, the later games'
// own, by our reader (uTgaPicture.h), the others by Qt's image readers in
// the Qt image module (uQtImageModule.h), loaded at the first such picture.
#include "uCommonFiles.h"
#include "uDecoder.h"

class TCommonImageDecoder : public TImageDecoder {
public:
    using TImageDecoder::TImageDecoder;
    // Offered for an entry whose first bytes are those of a picture format.
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    // "TGA Image", "PNG Image", ...
    std::string GetDisplayName(TBlock &block) override;
    // The pictures of the file: one, or each frame of an animated GIF.
    int32_t GetImageCount(const std::string &fileName, TBlock &block) override;
    // Its size, at 0, 0, 32 bits per pixel with opacity.
    void GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info, int32_t imageNumber) override;
    // Blue, green, red and opacity of every pixel, rows top first.
    void Decode(const std::string &fileName, TBlock &block, TPixelBuffer pixels, int32_t imageNumber) override;

private:
    TCommonFormat formatOf(const std::string &fileName, const TBlock &block) const;

    TCommonFormat lastFormat_ = TCommonFormat::None;
};
