// Fonts: charsets and NUT fonts, as the glyph pictures, the glyph sheet and
// the font viewer's sample text read them.
#include "fuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Named as a font file, so that every ANIM is taken for a font too.
    fuzz::WalkAndDecode("fuzz.nut", data, size, {"TFontGlyphDecoder", "TGlyphSheetDecoder", "TSCUMMFontDecoder"});
    return 0;
}
