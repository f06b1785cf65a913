/*
 * Picks the font reader by block type and keeps the last font with its bytes, so a returned
 * reference shows another font once a different block is read.
 */
#include "uFontSource.h"

#include "uBlockTypeIndex.h"
#include "uCharsetReader.h"
#include "uErrors.h"
#include "uFormat.h"

#include "uFileKinds.h"

bool TFontSource::Holds(const std::string &fileName, const TBlock &block, const TBlockBytes &read)
{
    switch (block.Spec ? block.Spec->Index : uint8_t(btUnknown)) {
    case btCHAR: return true;
    // The name is tested first; the block's bytes are looked at only when it does not settle the
    // matter.
    case btANIM: return ToUpperAscii(ExtensionOf(fileName)) == ".NUT" || LooksLikeNUTFont(read);
    default: return false;
    }
}

const TFont &TFontSource::Font(std::vector<uint8_t> bytes, const TBlock &block)
{
    if (read_ && bytes == bytes_)
        return font_;
    // Cleared before parsing, so that a reader that throws leaves no font marked as matching
    // bytes_.
    read_ = false;
    const uint8_t type = block.Spec ? block.Spec->Index : uint8_t(btUnknown);
    if (type == btCHAR)
        font_ = ReadCharset(bytes, block.Offset, log_);
    else if (type == btANIM)
        font_ = ReadNUTFont(bytes, block.Offset, log_);
    else
        throw EDecoderError(
            Format("The %s block at %d holds no font", {block.Spec ? block.Spec->Tag : "", block.Offset}));
    bytes_ = std::move(bytes);
    read_ = true;
    return font_;
}
