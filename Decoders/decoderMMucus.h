#pragma once
// The pictures of rooms and objects: strip pictures ("SMAP") and run-length
// row pictures ("BOMP") of the chunked resource files, and the room bitmaps
// ("BM") of the older files with two-character tags. The decoding itself is
// in uStripCodecs and uBOMP; these classes find the blocks.
#include "uDecoder.h"
#include "uImageHelpers.h"

#include <cstdint>
#include <string>

// Room pictures ("RMIM", "IMAG" inside a "ROOM").
class TMMucusDecoder : public TImageDecoder {
public:
    using TImageDecoder::TImageDecoder;
    // Offered for a picture whose parent is a room.
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    int32_t GetImageCount(const std::string &fileName, TBlock &block) override;
    // At 0, 0 and of the room's size.
    void GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info, int32_t imageNumber) override;
    // The parent's "CLUT", else the first "APAL" below the parent.
    void GetPalette(const std::string &fileName, TBlock &block, TPaletteBuffer &palette,
                    int32_t imageNumber) override;
    void Decode(const std::string &fileName, TBlock &block, TPixelBuffer pixels, int32_t imageNumber) override;

protected:
    // The number in the name "IMnn" of the block that holds image n.
    virtual int32_t ImageBlockNumber(int32_t imageNumber) const { return imageNumber; }
    // Raises EDecoderError "Invalid index: %d" unless 0 <= n < image count.
    void CheckIndex(const std::string &fileName, TBlock &block, int32_t imageNumber);
    // 256 colours 8 bytes into the palette block (fewer if it is shorter).
    void ReadPalette(const std::string &fileName, const TBlock &source, TPaletteBuffer &palette) const;
    // Finds the block ("SMAP" or "BOMP") of image n: through the offset
    // table of a "WRAP" below the block (then returns true), else inside its
    // "IMnn". Raises EDecoderError "Block "%s" not found".
    bool FindPicture(const std::string &fileName, TBlock &block, int32_t imageNumber, TBlock &picture);
    // Decodes strips whose table entry s sits at table.Offset + 8 + 4s and
    // whose positions count from the table block's start, data in dataBlock.
    void DecodeStripBlocks(const std::string &fileName, const TBlock &tableBlock, const TBlock &dataBlock,
                           const TImageInfo &info, TPixelBuffer pixels) const;
    // Bounds the picture's size by its block's bytes; a picture cut so is
    // reported once, however often its size is asked for.
    void BoundBySize(const std::string &fileName, const TBlock &block, TImageInfo &info);

private:
    TPictureBounds bounds_;
};

// Object pictures ("OBIM"), as many as the object's image header says.
class TMMucusObjectDecoder : public TMMucusDecoder {
public:
    using TMMucusDecoder::TMMucusDecoder;
    // Offered when the object has images.
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    // The image count of the object header; 0 when it cannot be read.
    int32_t GetImageCount(const std::string &fileName, TBlock &block) override;
    // Place and size from the object header.
    void GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info, int32_t imageNumber) override;
    // The room's transparent colour ("TRNS"), where the room shows through;
    // -1 when the room has none.
    int32_t GetTransparentColour(const std::string &fileName, TBlock &block, int32_t imageNumber) override;

protected:
    int32_t ImageBlockNumber(int32_t imageNumber) const override { return imageNumber + 1; }
};

// Room bitmaps of the older files ("BM" inside a room).
class TMMucusOldDecoder : public TMMucusDecoder {
public:
    using TMMucusDecoder::TMMucusDecoder;
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    // At 0, 0; the size from the room's "HD".
    void GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info, int32_t imageNumber) override;
    // The room's "PA".
    void GetPalette(const std::string &fileName, TBlock &block, TPaletteBuffer &palette,
                    int32_t imageNumber) override;
    void Decode(const std::string &fileName, TBlock &block, TPixelBuffer pixels, int32_t imageNumber) override;
};
