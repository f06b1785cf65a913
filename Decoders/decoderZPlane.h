#pragma once
// The z-planes of room and object pictures: 1-bit masks of the pixels that
// stand in front of the actors, stored per 8-pixel column as byte runs.
#include "uDecoder.h"

#include <cstdint>
#include <span>

class TMMucusZPlaneDecoder : public TImageDecoder {
public:
    using TImageDecoder::TImageDecoder;
    // Offered when the picture has at least one z-plane.
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    std::string GetDisplayName(TBlock &block) override;
    // The number of z-planes.
    int32_t GetImageCount(const std::string &fileName, TBlock &block) override;
    void GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info, int32_t imageNumber) override;
    // A grey ramp: entry i is (i, i, i).
    void GetPalette(const std::string &fileName, TBlock &block, TPaletteBuffer &palette,
                    int32_t imageNumber) override;
    // Plane n as width / 8 bytes per row, most significant bit leftmost.
    void Decode(const std::string &fileName, TBlock &block, TPixelBuffer bits, int32_t imageNumber) override;

    // The room's format generation as far as z-planes go: 8 for the 32-byte
    // room header, 5 for the others, 0 without a parent or header.
    int32_t GetRoomLayout(const std::string &fileName, TBlock &block);
};

// Decodes column column of a plane from codes (starting at the column's first
// code) into bits, whose rows are pitch bytes apart: a code with bit 7 set
// repeats the next byte (code and 127) times, any other code copies that
// many bytes; 0 counts 256. Writes nothing outside bits. Returns false when
// the codes end before height rows are done.
bool DecodeZPlaneColumn(std::span<const uint8_t> codes, std::span<uint8_t> bits, int32_t column, int32_t pitch,
                        int32_t height);
