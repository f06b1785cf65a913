/*
 * Reads pictures that lie one behind another in a block after a shared 128-byte header. Codec,
 * position and depth hold for the whole block, while each picture starts with its own width and
 * height. No table of offsets is used, so GetImageInfo and Decode both check the number and let
 * imageStart walk over the earlier pictures. Raw pixels are then copied as they are, and packed
 * ones go through UnpackBMStream, which draws bits and whole bytes from one shared read position.
 */
#include "decoderBM.h"

#include "uErrors.h"
#include "uFormat.h"
#include "uLogger.h"

#include <algorithm>

namespace {

int32_t dwordAt(const std::vector<uint8_t> &data, int64_t at)
{
    // Reading outside the data gives 0 and no error, so a header cut off before the image count
    // reads as holding no images.
    if (at < 0 || at + 4 > int64_t(data.size()))
        return 0;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | data[size_t(at + i)];
    return static_cast<int32_t>(v);
}

struct THeader {
    int32_t Codec, Count, X, Y, BitsPerPixel;
};

THeader readHeader(const std::vector<uint8_t> &data)
{
    using namespace BMLayout;
    return {dwordAt(data, Codec), dwordAt(data, ImageCount), dwordAt(data, X), dwordAt(data, Y),
            dwordAt(data, BitsPerPixel)};
}

// Where image n's width word starts, walking the images from the first.
// Raises EDecoderError when the walk leaves the block.
int64_t imageStart(const std::vector<uint8_t> &data, const THeader &header, int32_t n)
{
    const int64_t size = int64_t(data.size());
    const bool packed = header.Codec == BMLayout::CodecCompressed;
    int64_t at = BMLayout::FirstImage;
    for (int32_t i = 0; i <= n; ++i) {
        // Checked for image n as well, which is why the loop includes n: callers can then read its
        // size words, and the packed length if there is one, without leaving the block.
        if (at + (packed ? 12 : 8) > size)
            throw EDecoderError(Format("BM image %d lies outside its block", {n}));
        if (i == n)
            break;
        if (packed) {
            // The third word is the packed length, taken as unsigned so that a huge value leads
            // past the block's end and not backwards. From 128, a length of 500 leads to 128 + 12
            // + 500 = 640.
            at += 12 + int64_t(uint32_t(dwordAt(data, at + 8)));
            continue;
        }
        // Sizes from the file: an image of more pixels than the block has
        // bytes cannot be walked past (nor multiplied out safely).
        const int64_t width = std::max<int64_t>(0, dwordAt(data, at));
        const int64_t height = std::max<int64_t>(0, dwordAt(data, at + 4));
        if (width != 0 && height > size / width)
            throw EDecoderError(Format("BM image %d lies outside its block", {n}));
        // A 10 by 4 picture of 16 bits takes 8 + 10 * 4 * 2 = 88 bytes. Each step is at least 8,
        // so the walk reaches the block's end even for a huge image number.
        at += 8 + width * height * std::clamp<int64_t>(header.BitsPerPixel / 8, 0, 4);
    }
    return at;
}

// The bytes image data may be read from: raw pixels up to the block's end,
// or the packed stream as far as the block holds it.
int64_t imageDataBytes(const std::vector<uint8_t> &data, const THeader &header, int64_t at)
{
    // The position must come from imageStart, which has made sure that the size words fit; neither
    // result can then be negative.
    const int64_t rest = int64_t(data.size()) - at;
    if (header.Codec == BMLayout::CodecCompressed)
        return std::min<int64_t>(uint32_t(dwordAt(data, at + 8)), rest - 12);
    return rest - 8;
}

void checkIndex(const THeader &header, int32_t n)
{
    if (n < 0 || n > header.Count - 1)
        throw EDecoderError(Format("Invalid index: %d", {n}));
}

// Bits least significant first from 16-bit little-endian words; the next word
// is loaded as soon as the last bit of the current one is taken.
class TBitWords {
public:
    explicit TBitWords(std::span<const uint8_t> data) : data_(data) { load(); }

    bool Bit(bool &bit)
    {
        if (left_ == 0)
            return false;
        bit = word_ & 1;
        word_ >>= 1;
        // Loading now and not at the next Bit call decides where Byte reads. A byte wanted right
        // after the sixteenth bit lies behind the next word; loading later would take that word's
        // first half instead.
        if (--left_ == 0)
            load();
        return true;
    }
    // Takes the byte at the shared position, behind the bit word in use, without touching the bits
    // still left in that word.
    bool Byte(uint8_t &b)
    {
        if (pos_ >= data_.size())
            return false;
        b = data_[pos_++];
        return true;
    }

private:
    void load()
    {
        // With fewer than two bytes left, left_ stays 0 and the next Bit call reports the end. A
        // single last byte can still be fetched by Byte.
        if (pos_ + 2 > data_.size())
            return;
        word_ = uint16_t(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        left_ = 16;
    }
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    uint16_t word_ = 0;
    int left_ = 0;
};

} // namespace

size_t UnpackBMStream(std::span<const uint8_t> data, std::span<uint8_t> output)
{
    TBitWords in(data);
    size_t out = 0;
    while (out < output.size()) {
        bool bit = false;
        if (!in.Bit(bit))
            break;
        // A 1 bit announces a literal byte. 0 then 1 is a long copy described by two bytes, 0 then
        // 0 a short copy described by two bits and a byte.
        if (bit) {
            uint8_t b;
            if (!in.Byte(b))
                break;
            output[out++] = b;
            continue;
        }
        if (!in.Bit(bit))
            break;
        int64_t distance = 0;
        int32_t length = 0;
        if (bit) {
            uint8_t b0, b1;
            if (!in.Byte(b0) || !in.Byte(b1))
                break;
            // The low half of b1 holds the length, its high half the upper part of the distance.
            // Bytes 0xF0 and 0xF2 give length 5 and distance 15 * 256 + 240 - 4096 = -16.
            length = (b1 & 15) + 3;
            distance = int64_t(b1 >> 4) * 256 + b0 - 4096;
            // Length bits of 0 mean that a third byte holds the length less one, up to 256 in all;
            // a 0 there is the end marker.
            if (length == 3) {
                uint8_t c;
                if (!in.Byte(c) || c == 0)
                    break;
                length = c + 1;
            }
        } else {
            bool e, f;
            uint8_t b;
            if (!in.Bit(e) || !in.Bit(f) || !in.Byte(b))
                break;
            distance = int64_t(b) - 256;
            // The first bit counts 2 and the second 1, so bits 1 and 0 give length 5. Short copies
            // cover 3 to 6 bytes and reach back at most 256.
            length = 2 * e + f + 3;
        }
        if (int64_t(out) + distance < 0)
            break;
        // One byte at a time: the source may overlap what is being written.
        for (int32_t i = 0; i < length && out < output.size(); ++i, ++out)
            output[out] = output[size_t(int64_t(out) + distance)];
    }
    return out;
}

std::string TBMDecoder::GetDisplayName(TBlock &)
{
    return "BM Image";
}

int32_t TBMDecoder::GetImageCount(const std::string &fileName, TBlock &block)
{
    // Only the fixed header is read, so this is the announced count; whether an image fits the
    // block is found out when it is asked for.
    return std::max(0, readHeader(ReadBytes(fileName, block.Offset, BMLayout::FirstImage)).Count);
}

void TBMDecoder::GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info, int32_t imageNumber)
{
    const std::vector<uint8_t> data = ReadBlock(fileName, block);
    const THeader header = readHeader(data);
    checkIndex(header, imageNumber);
    const int64_t at = imageStart(data, header, imageNumber);
    info = {header.X, header.Y, dwordAt(data, at), dwordAt(data, at + 4), header.BitsPerPixel};
    bounds_.Apply(info, imageDataBytes(data, header, at), fileName, block.Offset, imageNumber, Ctx.Log);
}

void TBMDecoder::GetPalette(const std::string &, TBlock &, TPaletteBuffer &, int32_t)
{
    throw EDecoderError("Palettes not supported");
}

void TBMDecoder::Decode(const std::string &fileName, TBlock &block, TPixelBuffer pixels, int32_t imageNumber)
{
    const std::vector<uint8_t> data = ReadBlock(fileName, block);
    const THeader h = readHeader(data);
    checkIndex(h, imageNumber);
    const int64_t at = imageStart(data, h, imageNumber);
    const int64_t width = dwordAt(data, at), height = dwordAt(data, at + 4);
    const int64_t wanted = std::max<int64_t>(0, width) * std::max<int64_t>(0, height) * std::max(0, h.BitsPerPixel / 8);
    if (h.Codec == BMLayout::CodecRaw) {
        // Cannot wrap, because imageStart has made sure that the 8 bytes of size words lie in the
        // block.
        const size_t available = data.size() - size_t(at + 8);
        const size_t count = size_t(std::min<int64_t>({wanted, int64_t(available), int64_t(pixels.size())}));
        std::copy_n(data.begin() + (at + 8), count, pixels.begin());
        // Warns only when the data ran out. A copy cut short by the caller's smaller buffer passes
        // without a message.
        if (int64_t(count) < wanted && count < pixels.size())
            Ctx.Log.Warning(Format("BM image %d ends early: %d of %d bytes", {imageNumber, int64_t(count), wanted}));
    } else if (h.Codec == BMLayout::CodecCompressed) {
        const int64_t packed = imageDataBytes(data, h, at);
        // Limits the output to this image's bytes, so a stream that codes more than its picture is
        // cut off there. One that ends early leaves the rest of the pixels as they were.
        const size_t room = size_t(std::min<int64_t>(wanted, int64_t(pixels.size())));
        UnpackBMStream(std::span<const uint8_t>(data).subspan(size_t(at + 12), size_t(packed)), pixels.first(room));
    }
}
