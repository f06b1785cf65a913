// Fonts: charsets and NUT fonts, as the glyph pictures, the glyph sheet and
// the font viewer's sample text read them, in the places they are found: the
// first byte picks a font file (where every ANIM is taken for a font), a
// resource file (its CHAR blocks), a bundle's entry, or a file of another
// name whose ANIM is told to be a font by its first frame.
#include "fixtureBuilders.h"
#include "fuzzHarness.h"

namespace {

const std::vector<std::string> kFontDecoders = {"TFontGlyphDecoder", "TGlyphSheetDecoder", "TSCUMMFontDecoder"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const fixtures::Bytes rest(data + 1, data + size);
    switch (data[0] % 4) {
    case 0:
        fuzz::WalkAndDecode("fuzz.nut", rest.data(), rest.size(), kFontDecoders);
        break;
    case 1:
        fuzz::WalkAndDecode("fuzz.001", rest.data(), rest.size(), kFontDecoders);
        break;
    case 2: {
        const fixtures::Bytes bundle = fixtures::LongNameBundle({{"font.nut", rest}}, false);
        fuzz::WalkAndDecode("fuzz.lab", bundle.data(), bundle.size(), kFontDecoders);
        break;
    }
    default:
        fuzz::WalkAndDecode("fuzz.san", rest.data(), rest.size(), kFontDecoders);
    }
    return 0;
}
