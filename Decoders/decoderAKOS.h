#pragma once
// The costumes of the later chunked games ("AKOS"): counts, palette, the
// cels in each of the three pixel coders, and the channels of each
// animation. An opened costume keeps its bytes until it is closed.
#include "uAKOSAnimation.h"
#include "uCostumeSupport.h"
#include "uDecoder.h"

#include <cstdint>
#include <string>
#include <vector>

// A sub-block of an opened costume: where its payload (after the 8-byte
// header) lies in the costume's bytes.
struct TAKOSSection {
    bool Present = false;
    int64_t Start = 0;
    int64_t Size = 0;
};

// One opened costume.
struct TAKOSData {
    std::string FileName;
    int32_t BlockOffset = 0;
    std::vector<uint8_t> Bytes;  // the whole "AKOS" block
    int32_t AnimationCount = 0;
    int32_t CelCount = 0;
    int32_t PaletteSize = 0;     // size of "AKPL" less its header
    int32_t Codec = 0;
    uint16_t Flags = 0;          // bit 0: no facing is mirrored; bit 1: eight facings
    TAKOSSection AKHD, AKPL, RGBS, AKSQ, AKCH, AKOF, AKCI, AKCD, AKFO;
    TPaletteBuffer Colours{};    // the colours of the costume's colour numbers
};

// Cel codecs of the "AKOS" header.
enum TAKOSCodec : int32_t {
    akColumnRuns = 1,
    akRowRuns = 5,
    akBitPackedRows = 16,
};

class TAKOSCostumeDecoder : public TCostumeDecoder {
public:
    using TCostumeDecoder::TCostumeDecoder;
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    std::string GetDisplayName(TBlock &block) override;

    // Raises EDecoderError when the block lacks "AKHD" or "AKPL".
    TDecoderHandle Open(const std::string &fileName, TBlock &block) override;
    void Close(TDecoderHandle handle) override;
    void GetCostumeInfo(TDecoderHandle handle, TCostumeInfo &info) override;
    // The "RGBS" colours; without one, the "AKPL" numbers taken through the
    // room palette.
    void GetPalette(TDecoderHandle handle, TPaletteBuffer &palette) override;
    // Width and height from "AKCI"; x and y are the cel's drawing offsets.
    void GetCelInfo(TDecoderHandle handle, int32_t celNumber, TCelInfo &info) override;
    void DecodeCel(TDecoderHandle handle, int32_t celNumber, TPixelBuffer pixels) override;
    int64_t GetCelDataSize(TDecoderHandle handle, int32_t celNumber) override;
    // Reads the limbs' types; each type other than 1, 4 and 5 is followed
    // by the start and length of the limb's sequence.
    void GetAnimationChannels(TDecoderHandle handle, int32_t animationNumber, TAnimationChannels &channels) override;
    // Single cels are placed by their offsets and moves in limb order. The
    // west facing (animation 4k, or 8k + 6 for eight facings) is mirrored
    // unless header flag bit 0 says otherwise.
    TAnimationSteps GetAnimationSteps(TDecoderHandle handle, int32_t animationNumber) override;
    // 0 for column runs; 255 for the row coders, which the games draw with
    // 255 see-through.
    int32_t GetTransparentColour(TDecoderHandle handle) override;

    // The opened costume (raises EDecoderError for a handle not open).
    const TAKOSData &Data(TDecoderHandle handle) const { return handles_.Get(handle); }

protected:
    // Adds "codec".
    void DescribeCostume(TDecoderHandle handle, TJson &out) override;
    void DescribeAnimation(TDecoderHandle handle, int32_t animationNumber, TJson &out) override;

private:
    struct TCelPlace {
        TCelInfo Info;
        int64_t DataOffset = 0;  // in AKCD's payload
        int32_t MoveX = 0;       // how far the cel moves the limbs drawn after it
        int32_t MoveY = 0;
    };
    TCelPlace celPlace(const TAKOSData &data, int32_t celNumber) const;
    // Raises EDecoderError for a number out of range.
    std::vector<TAKOSLimbPart> animation(const TAKOSData &data, int32_t animationNumber) const;

    TCostumeHandles<TAKOSData> handles_;
};
