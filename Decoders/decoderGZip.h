#pragma once
// gzip-packed entries of the later games' bundles, unpacked to plain bytes.
#include "uDecoder.h"

class TGZipDecoder : public TBinaryDecoder {
public:
    using TBinaryDecoder::TBinaryDecoder;
    // When the block starts with the gzip signature 1F 8B.
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    std::string GetDisplayName(TBlock &block) override;
    // Writes the first gzip member's data. Raises EGZipError / EZLibError
    // (not EDelvorinError) for damaged members; the bytes written before the
    // failure stay in the target.
    void Decode(const std::string &fileName, TBlock &block, TStream &target) override;
    // The member header's fields and the size the trailer gives.
    void Describe(const std::string &fileName, TBlock &block, TJson &out) override;
};
