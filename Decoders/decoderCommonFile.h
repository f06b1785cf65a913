#pragma once
// Bundle entries that are ordinary files (pictures, sounds, text) saved as
// they are, under their own kind's extension.
#include "uCommonFiles.h"
#include "uDecoder.h"

class TCommonFileDecoder : public TBinaryDecoder {
public:
    using TBinaryDecoder::TBinaryDecoder;
    // Offered for an entry of a format of uCommonFiles.
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    // "TGA File", "WAV File", "Text File", ...
    std::string GetDisplayName(TBlock &block) override;
    // The entry's bytes, unchanged.
    void Decode(const std::string &fileName, TBlock &block, TStream &target) override;
    std::string GetFileExtension(const std::string &fileName, TBlock &block) override;
    // Adds "format".
    void Describe(const std::string &fileName, TBlock &block, TJson &out) override;

    // The entry's format (None when it is none of them).
    TCommonFormat FormatOf(const std::string &fileName, const TBlock &block) const;

private:
    // The format found last, for the display name asked for right after.
    TCommonFormat lastFormat_ = TCommonFormat::None;
};
