#include "uBundleTwelveBit.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

// Writes 12-bit samples into a piece laid out in triples that start phase
// bytes before the piece's first byte; samples are numbered along the
// triples from there. Bytes outside the piece are not written.
class TTripleWriter {
public:
    TTripleWriter(std::vector<uint8_t> &bytes, int phase) : bytes_(bytes), phase_(phase) {}

    void Put(size_t sample, uint32_t value)
    {
        const ptrdiff_t triple = ptrdiff_t(sample / 2 * 3) - phase_;
        if (sample % 2 == 0) {
            Set(triple, uint8_t(value));
            Set(triple + 1, uint8_t(value >> 8));  // the second sample's nibble joins it later
        } else {
            Or(triple + 1, uint8_t((value >> 8) << 4));
            Set(triple + 2, uint8_t(value));
        }
    }
    void Set(ptrdiff_t at, uint8_t value)
    {
        if (inside(at))
            bytes_[size_t(at)] = value;
    }
    void Or(ptrdiff_t at, uint8_t value)
    {
        if (inside(at))
            bytes_[size_t(at)] |= value;
    }

private:
    bool inside(ptrdiff_t at) const { return at >= 0 && size_t(at) < bytes_.size(); }

    std::vector<uint8_t> &bytes_;
    int phase_;
};

// A piece's planes: the top bytes first (two thirds of the piece), then the
// nibbles. Reads past the planes give 0.
class TPlanes {
public:
    explicit TPlanes(std::vector<uint8_t> planes) : planes_(std::move(planes)), tops_(planes_.size() * 8 / 12) {}

    size_t Size() const { return planes_.size(); }
    size_t Tops() const { return tops_; }
    uint8_t Byte(size_t at) const { return at < planes_.size() ? planes_[at] : 0; }
    // Nibble n of the nibble plane, each byte read high nibble first or low
    // nibble first.
    uint8_t Nibble(size_t n, bool lowFirst) const
    {
        const uint8_t b = Byte(tops_ + n / 2);
        return (n % 2 == 0) == lowFirst ? b & 0x0F : b >> 4;
    }
    // Sample k's 12 bits, its low nibble being nibble n.
    uint32_t Sample(size_t k, size_t n, bool lowFirst) const
    {
        return uint32_t(Byte(k)) << 4 | Nibble(n, lowFirst);
    }

private:
    std::vector<uint8_t> planes_;
    size_t tops_;
};

// The piece starts a triple. Nibble 0 is the top nibble of the sample after
// the piece's last: codecs 10 to 12 take it from there; codec 4 takes the
// last top byte's high nibble instead, as the games' players do.
void startOfTriple(const TPlanes &planes, TTripleWriter &out, bool interleaved)
{
    const size_t tops = planes.Tops();
    for (size_t k = 0; k < tops; ++k)
        out.Put(k, planes.Sample(k, k + 1, false));
    if (tops > 0)
        out.Or(ptrdiff_t((tops - 1) * 3 / 2 + 1),
               uint8_t((interleaved ? planes.Nibble(0, false) << 4 : planes.Byte(tops - 1)) & 0xF0));
}

// The piece starts at a triple's middle byte: its low nibble is the top of
// the sample whose low byte ended the piece before (nibble 0).
void middleOfTriple(const TPlanes &planes, TTripleWriter &out)
{
    out.Set(0, planes.Nibble(0, false));
    for (size_t k = 0; k < planes.Tops(); ++k)
        out.Put(k + 1, planes.Sample(k, k + 1, false));
}

// The piece starts at a triple's last byte, the low byte of a sample whose
// top nibble ended the piece before: it is the planes' last byte. The last
// top byte is the low byte of the first sample of the triple that the next
// piece finishes.
void endOfTriple(const TPlanes &planes, TTripleWriter &out)
{
    const size_t tops = planes.Tops();
    if (planes.Size() > 0)
        out.Set(0, planes.Byte(planes.Size() - 1));
    if (tops > 0)
        out.Set(ptrdiff_t(planes.Size() - 1), planes.Byte(tops - 1));
    for (size_t k = 0; k + 1 < tops; ++k)
        out.Put(k + 2, planes.Sample(k, k, true));
}

} // namespace

bool IsTwelveBitBundleCodec(int32_t codec)
{
    return (codec >= 4 && codec <= 6) || (codec >= 10 && codec <= 12);
}

void UnshuffleTwelveBitPiece(int32_t codec, std::vector<uint8_t> &bytes)
{
    if (!IsTwelveBitBundleCodec(codec))
        return;
    const bool interleaved = codec >= 10;
    std::vector<uint8_t> planes = bytes;
    if (interleaved) {
        const size_t third = bytes.size() / 3;
        for (size_t i = 0; i < third; ++i) {
            planes[2 * i] = bytes[i];
            planes[2 * i + 1] = bytes[third + i];
        }
    } else {
        std::fill(bytes.begin(), bytes.end(), uint8_t(0));
    }
    const TPlanes p(std::move(planes));
    // Where the piece starts in a triple: 0 at its start, 1 at its middle
    // byte, 2 at its last byte.
    const int start = (codec - 4) % 6;
    TTripleWriter out(bytes, start);
    if (start == 0)
        startOfTriple(p, out, interleaved);
    else if (start == 1)
        middleOfTriple(p, out);
    else
        endOfTriple(p, out);
}
