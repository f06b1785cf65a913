#pragma once
// The compression map of a compressed iMUSE sound file, listed as text: one
// line per compressed piece with its codec and both sizes.
#include "uCompressionMap.h"
#include "uDecoder.h"
#include "uWarnedPlaces.h"

class TMCMPDecoder : public TTextDecoder {
public:
    using TTextDecoder::TTextDecoder;
    std::string GetDisplayName(TBlock &block) override;
    // Appends the listing; what lies beyond the file's end reads as zeros.
    void Decode(const std::string &fileName, TBlock &block, std::vector<std::string> &lines) override;
    // The piece count, the codec names and the sizes summed.
    void Describe(const std::string &fileName, TBlock &block, TJson &out) override;

private:
    TMcmpMap readMap(const std::string &fileName, const TBlock &block) const;
    // The maps already warned of as cut short.
    mutable TWarnedPlaces warnedMaps_;
};
