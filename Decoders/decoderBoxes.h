#pragma once
// Walk boxes: the quadrilaterals in which actors may walk. "BOXD" blocks of
// the chunked resource files come in two layouts (20-byte records of 16-bit
// corners, or 52-byte records of 32-bit values); the version 1 and 2 rooms
// keep 8-byte boxes of whole character cells.
#include "uDecoder.h"

#include <cstdint>
#include <string>

// "BOXD" blocks.
class TNewBoxDecoder : public TBoxDecoder {
public:
    using TBoxDecoder::TBoxDecoder;
    // Layout 3 or 8, the box count, and the size of the room the block
    // lies in. Raises EDecoderError when the boxes the block announces do
    // not fit in it.
    void GetBoxInfo(const std::string &fileName, TBlock &block, TBoxInfo &info) override;
    // Raises EDecoderError "Invalid box index" for a number outside the boxes.
    void DecodeBox(const std::string &fileName, TBlock &block, TBoxRecord &box, int32_t boxNumber) override;

private:
    struct TLayout {
        int32_t Layout = 0;
        int32_t Count = 0;
    };
    TLayout readLayout(const std::string &fileName, const TBlock &block) const;
};

// The boxes of the version 1 and 2 rooms ("v1_BOXD").
class TV1BoxDecoder : public TBoxDecoder {
public:
    using TBoxDecoder::TBoxDecoder;
    // Layout 2, the count from the first byte, the size of the room.
    void GetBoxInfo(const std::string &fileName, TBlock &block, TBoxInfo &info) override;
    // Corners in pixels; Scale, ScaleSlot and Unknown are left as they are.
    void DecodeBox(const std::string &fileName, TBlock &block, TBoxRecord &box, int32_t boxNumber) override;

private:
    int32_t readCount(const std::string &fileName, const TBlock &block) const;
};
