#pragma once
// Small encoders for every strip method and for run-length rows, used by the
// strip codec tests and benchmarks to build pictures whose pixels are known.
// They aim at correct, varied streams (every command of each method turns
// up), not at the smallest output.
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace stripenc {

using Bytes = std::vector<uint8_t>;

// Bits least significant first, byte after byte.
class TBitWriter {
public:
    explicit TBitWriter(Bytes &out) : out_(out) {}
    ~TBitWriter() { Finish(); }
    void Put(uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i) {
            acc_ |= ((value >> i) & 1u) << n_;
            if (++n_ == 8)
                flush();
        }
    }
    void Bits(std::initializer_list<int> bits)
    {
        for (int b : bits)
            Put(uint32_t(b), 1);
    }
    void Finish()
    {
        if (n_ > 0)
            flush();
    }

private:
    void flush()
    {
        out_.push_back(uint8_t(acc_));
        acc_ = 0;
        n_ = 0;
    }
    Bytes &out_;
    uint32_t acc_ = 0;
    int n_ = 0;
};

// A strip is 8 columns of height rows, stored row after row.
inline Bytes ColumnOrder(const Bytes &strip, int height)
{
    Bytes seq;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < height; ++y)
            seq.push_back(strip[size_t(y) * 8 + size_t(x)]);
    return seq;
}

inline Bytes RowOrder(const Bytes &strip, int) { return strip; }

inline size_t runLength(const Bytes &seq, size_t i, size_t cap)
{
    size_t k = 1;
    while (i + k < seq.size() && k < cap && seq[i + k] == seq[i])
        ++k;
    return k;
}

inline Bytes EncodeRaw(const Bytes &strip, int height)
{
    Bytes out{1};
    Bytes seq = ColumnOrder(strip, height);
    out.insert(out.end(), seq.begin(), seq.end());
    return out;
}

inline Bytes EncodeByteRuns(const Bytes &strip, int height)
{
    Bytes out{2};
    Bytes seq = ColumnOrder(strip, height);
    for (size_t i = 0; i < seq.size();) {
        size_t k = runLength(seq, i, 256);
        out.push_back(uint8_t(k - 1));
        out.push_back(seq[i]);
        i += k;
    }
    return out;
}

inline Bytes EncodeNibbleRuns(const Bytes &strip, int height)
{
    Bytes out{3};
    Bytes seq = ColumnOrder(strip, height);
    TBitWriter bits(out);
    bits.Put(12, 4);  // a command that does nothing
    uint32_t high = 0;
    for (size_t i = 0; i < seq.size();) {
        if (uint32_t(seq[i] >> 4) != high) {
            high = seq[i] >> 4;
            bits.Put(8 + (i & 3), 4);
            bits.Put(high, 4);
        }
        size_t k = runLength(seq, i, 5);
        if (k >= 2) {
            bits.Put(uint32_t(k - 2), 4);
            bits.Put(seq[i] & 15u, 4);
            i += k;
            continue;
        }
        // Single pixels of the same high nibble, up to four, none starting a run.
        size_t n = 1;
        while (n < 4 && i + n < seq.size() && uint32_t(seq[i + n] >> 4) == high && runLength(seq, i + n, 2) < 2)
            ++n;
        bits.Put(uint32_t(3 + n), 4);
        for (size_t j = 0; j < n; ++j)
            bits.Put(seq[i + j] & 15u, 4);
        i += n;
    }
    bits.Finish();
    return out;
}

// tableSize colours (the first distinct ones met) go into the table.
inline Bytes EncodeTableRuns(const Bytes &strip, int height, size_t tableSize)
{
    Bytes seq = ColumnOrder(strip, height);
    Bytes table;
    for (uint8_t c : seq)
        if (table.size() < tableSize && std::find(table.begin(), table.end(), c) == table.end())
            table.push_back(c);
    Bytes out{4, uint8_t(table.size())};
    for (uint8_t c : table)
        out.push_back(c);
    const size_t t = table.size();
    const size_t longest = t == 0 ? 256 : 256 - t;
    for (size_t i = 0; i < seq.size();) {
        size_t k = runLength(seq, i, longest);
        auto at = std::find(table.begin(), table.end(), seq[i]);
        if (k == 1 && at != table.end()) {
            out.push_back(uint8_t(at - table.begin()));
            i += 1;
            continue;
        }
        out.push_back(uint8_t((t + k - 1) & 0xFF));
        out.push_back(seq[i]);
        i += k;
    }
    return out;
}

inline Bytes EncodeBitDelta(const Bytes &strip, int height)
{
    Bytes seq = ColumnOrder(strip, height);
    Bytes out{7, seq[0]};
    TBitWriter bits(out);
    uint8_t colour = seq[0];
    uint8_t step = 1;
    for (size_t i = 0; i + 1 < seq.size(); ++i) {
        const uint8_t next = seq[i + 1];
        if (next == colour) {
            bits.Bits({0});
        } else if (next == uint8_t(colour + step)) {
            bits.Bits({1, 0});
            step = uint8_t(-step);
        } else if (next == uint8_t(colour - step)) {
            bits.Bits({1, 1, 0});
        } else {
            bits.Bits({1, 1, 1});
            bits.Put(next, 8);
            step = 1;
        }
        colour = next;
    }
    bits.Finish();
    return out;
}

// Codes 14-18, 24-28, 34-38, 44-48; colours must fit the code's bit count.
inline Bytes EncodeBasicDelta(const Bytes &strip, int height, uint8_t code)
{
    const int paletteBits = code % 10;
    const bool rows = (code / 10) % 2 == 0;
    Bytes seq = rows ? RowOrder(strip, height) : ColumnOrder(strip, height);
    Bytes out{code, seq[0]};
    TBitWriter bits(out);
    uint8_t colour = seq[0];
    uint8_t delta = 0xFF;
    for (size_t i = 0; i + 1 < seq.size(); ++i) {
        const uint8_t next = seq[i + 1];
        if (next == colour) {
            bits.Bits({0});
        } else if (next == uint8_t(colour + delta)) {
            bits.Bits({1, 1, 0});
        } else if (next == uint8_t(colour - delta)) {
            bits.Bits({1, 1, 1});
            delta = uint8_t(-delta);
        } else {
            bits.Bits({1, 0});
            bits.Put(next, paletteBits);
            delta = 0xFF;
        }
        colour = next;
    }
    bits.Finish();
    return out;
}

// Codes 64-68, 84-88, 104-108, 124-128; colours must fit the bit count.
inline Bytes EncodeRunDelta(const Bytes &strip, int height, uint8_t code)
{
    const int paletteBits = code % 10;
    Bytes seq = RowOrder(strip, height);
    Bytes out{code, seq[0]};
    TBitWriter bits(out);
    uint8_t colour = seq[0];
    // The command read after pixel i decides pixel i + 1.
    for (size_t i = 0; i + 1 < seq.size();) {
        size_t same = runLength(seq, i, 257) - 1;
        if (same >= 4) {
            const size_t n = std::min<size_t>(same, 256);
            bits.Bits({1, 1});
            bits.Put(4, 3);
            bits.Put(uint32_t(n & 0xFF), 8);
            i += n;
            continue;
        }
        const uint8_t next = seq[i + 1];
        const int diff = int8_t(uint8_t(next - colour));
        if (next == colour) {
            bits.Bits({0});
        } else if (diff >= -4 && diff <= 3) {
            bits.Bits({1, 1});
            bits.Put(uint32_t(diff + 4), 3);
        } else {
            bits.Bits({1, 0});
            bits.Put(next, paletteBits);
        }
        colour = next;
        ++i;
    }
    bits.Finish();
    return out;
}

// Any listed strip code.
inline Bytes EncodeStrip(const Bytes &strip, int height, uint8_t code)
{
    switch (code) {
    case 1:
        return EncodeRaw(strip, height);
    case 2:
        return EncodeByteRuns(strip, height);
    case 3:
        return EncodeNibbleRuns(strip, height);
    case 4:
        return EncodeTableRuns(strip, height, 6);
    case 7:
        return EncodeBitDelta(strip, height);
    default:
        break;
    }
    if (code >= 64)
        return EncodeRunDelta(strip, height, code);
    return EncodeBasicDelta(strip, height, code);
}

// Strip s (columns 8s..8s+7) of a width x height picture, row after row.
inline Bytes StripOf(const Bytes &picture, int width, int height, int s)
{
    Bytes strip;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 8; ++x)
            strip.push_back(picture[size_t(y) * size_t(width) + size_t(8 * s + x)]);
    return strip;
}

// An "SMAP" block: header, table of strip offsets from the block start, strips.
inline Bytes BuildStripBlock(const std::vector<Bytes> &strips)
{
    const size_t header = 8 + 4 * strips.size();
    size_t size = header;
    for (const Bytes &s : strips)
        size += s.size();
    Bytes out{'S', 'M', 'A', 'P', uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)};
    size_t at = header;
    for (const Bytes &s : strips) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(at >> (8 * i)));
        at += s.size();
    }
    for (const Bytes &s : strips)
        out.insert(out.end(), s.begin(), s.end());
    return out;
}

// Every strip of the picture with one code, as an "SMAP" block.
inline Bytes EncodePicture(const Bytes &picture, int width, int height, uint8_t code)
{
    std::vector<Bytes> strips;
    for (int s = 0; s < width / 8; ++s)
        strips.push_back(EncodeStrip(StripOf(picture, width, height, s), height, code));
    return BuildStripBlock(strips);
}

// A picture that looks like a painted room: flat areas, smooth gradients,
// dithered patches and a little noise; every colour below 2^colourBits.
inline Bytes MakePicture(int width, int height, int colourBits, uint32_t seed)
{
    std::mt19937 random(seed);
    const uint32_t limit = 1u << colourBits;
    Bytes picture(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int area = ((x / 37) + (y / 23)) % 4;
            uint32_t c;
            switch (area) {
            case 0:  // flat
                c = uint32_t(x / 37 * 5 + y / 23 * 3);
                break;
            case 1:  // gradient
                c = uint32_t(x / 6 + y / 9);
                break;
            case 2:  // dither of two neighbouring colours
                c = uint32_t(y / 11 + ((x + y) & 1));
                break;
            default:  // noise
                c = random() % limit;
                break;
            }
            picture[size_t(y) * size_t(width) + size_t(x)] = uint8_t(c % limit);
        }
    }
    return picture;
}

// One run-length row: runs of three or more repeat, the rest are copied.
inline Bytes EncodeBOMPRow(const uint8_t *row, int width)
{
    Bytes codes;
    for (int i = 0; i < width;) {
        int k = 1;
        while (i + k < width && k < 128 && row[i + k] == row[i])
            ++k;
        if (k >= 3) {
            codes.push_back(uint8_t(((k - 1) << 1) | 1));
            codes.push_back(row[i]);
            i += k;
            continue;
        }
        int n = 0;
        while (i + n < width && n < 128) {
            int run = 1;
            while (i + n + run < width && run < 3 && row[i + n + run] == row[i + n])
                ++run;
            if (run >= 3)
                break;
            ++n;
        }
        codes.push_back(uint8_t((n - 1) << 1));
        codes.insert(codes.end(), row + i, row + i + n);
        i += n;
    }
    return codes;
}

// Rows with their length words.
inline Bytes EncodeBOMPRows(const Bytes &picture, int width, int height)
{
    Bytes out;
    for (int y = 0; y < height; ++y) {
        Bytes codes = EncodeBOMPRow(picture.data() + size_t(y) * size_t(width), width);
        out.push_back(uint8_t(codes.size()));
        out.push_back(uint8_t(codes.size() >> 8));
        out.insert(out.end(), codes.begin(), codes.end());
    }
    return out;
}

} // namespace stripenc
