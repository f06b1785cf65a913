#pragma once
// The costumes of the version 5 and 6 games ("COST"): up to 16 limbs, each
// with a table of pictures drawn as run-length columns through a costume
// palette of room colour numbers. Every picture of every limb is a cel,
// listed limb by limb in table order, each picture once.
#include "uClassicAnimation.h"
#include "uClassicCostumeTables.h"
#include "uCostumeSupport.h"
#include "uDecoder.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One opened costume.
struct TClassicCostumeData {
    std::string FileName;
    std::vector<uint8_t> Bytes;  // the whole "COST" block
    // Offsets in the costume count from here (6 bytes before the animation
    // count, which the version 6 layout puts 6 bytes later than version 5).
    int64_t Base = 0;
    bool Version6 = false;       // the layout with the size field
    uint8_t Format = 0;          // the format byte without bit 7
    bool OwnWestPictures = false;  // bit 7: west is drawn from its own pictures, not mirrored
    int32_t AnimationCount = 0;
    int32_t PaletteSize = 0;
    int64_t Commands = 0;        // the animation commands
    int64_t AnimationOffsets = 0;
    std::array<uint16_t, kClassicLimbs> LimbTables{};
    std::vector<TClassicCel> Cels;
    std::array<std::vector<int32_t>, kClassicLimbs> LimbCels;  // table entry -> cel, -1 for none
    std::vector<TClassicAnimation> Animations;
    TPaletteBuffer Colours{};

    // The costume from its offset base on.
    std::span<const uint8_t> FromBase() const { return std::span<const uint8_t>(Bytes).subspan(size_t(Base)); }
    TClassicAnimationLayout AnimationLayout() const
    {
        return {FromBase(), AnimationOffsets, AnimationCount, Commands, Version6};
    }
};

class TClassicCostumeDecoder : public TCostumeDecoder {
public:
    using TCostumeDecoder::TCostumeDecoder;
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    std::string GetDisplayName(TBlock &block) override;

    // Raises EDecoderError for an unknown format byte or a header cut short.
    TDecoderHandle Open(const std::string &fileName, TBlock &block) override;
    void Close(TDecoderHandle handle) override;
    void GetCostumeInfo(TDecoderHandle handle, TCostumeInfo &info) override;
    // The costume's room colour numbers through the room palette.
    void GetPalette(TDecoderHandle handle, TPaletteBuffer &palette) override;
    // Width and height from the picture header; x and y are its drawing offsets.
    void GetCelInfo(TDecoderHandle handle, int32_t celNumber, TCelInfo &info) override;
    void DecodeCel(TDecoderHandle handle, int32_t celNumber, TPixelBuffer pixels) override;
    int64_t GetCelDataSize(TDecoderHandle handle, int32_t celNumber) override;
    // The kind of each limb the animation names, as for the later
    // costumes: 5 loops, 4 plays once, 1 stops, 6 hidden, 7 shown again.
    void GetAnimationChannels(TDecoderHandle handle, int32_t animationNumber, TAnimationChannels &channels) override;
    // Each limb's picture, placed by the pictures' offsets and moves in
    // limb order; west (every fourth animation from 0) is mirrored unless
    // the costume has its own west pictures.
    TAnimationSteps GetAnimationSteps(TDecoderHandle handle, int32_t animationNumber) override;

    const TClassicCostumeData &Data(TDecoderHandle handle) const { return handles_.Get(handle); }

protected:
    // Adds "codec" (1: the cels are run-length columns, as in codec 1 of
    // the later costumes), "format" (the format byte without bit 7) and
    // "own_west_pictures" (bit 7).
    void DescribeCostume(TDecoderHandle handle, TJson &out) override;
    void DescribeAnimation(TDecoderHandle handle, int32_t animationNumber, TJson &out) override;

private:
    // The animation's definition; raises EDecoderError for a number out of
    // range or a definition that cannot be read.
    const TClassicAnimation &animation(const TClassicCostumeData &data, int32_t animationNumber) const;
    // Where the cel's pixels start in the costume's bytes, after a redirect
    // to another limb's picture.
    int64_t celDataStart(const TClassicCostumeData &data, int32_t celNumber) const;

    TCostumeHandles<TClassicCostumeData> handles_;
};

// Format bytes (bit 7 aside): 16 or 32 colours; 0x60 and 0x61 may take a
// picture's pixels from a picture of another limb.
enum TClassicCostumeFormat : uint8_t {
    cf16Colours = 0x58,
    cf32Colours = 0x59,
    cf16ColoursShared = 0x60,
    cf32ColoursShared = 0x61,
};
