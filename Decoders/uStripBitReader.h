#pragma once
// The bit stream of the strip methods: least significant bit first, byte
// after byte. Bytes are taken eight at a time into a 64-bit buffer, so a
// pixel costs a shift and a test, not a load.
//
// The reader never touches memory at or after its end. Past the end it feeds
// zero bits and counts them as padding: a method asks Overrun() before it
// draws a pixel and stops when a bit it used came from beyond the data.
// Reading ahead alone is harmless, which matters for the last strip of a
// block, whose final bytes are followed by nothing.
#include <bit>
#include <cstdint>
#include <cstring>

class TStripBitReader {
public:
    TStripBitReader(const uint8_t *position, const uint8_t *end) : pos_(position), end_(end) { refill(); }

    // Makes sure at least 16 bits (or n <= 56) are buffered.
    void Ensure(int n = 16)
    {
        if (count_ < n)
            refill();
    }
    // The buffered bits, next bit lowest; above the buffered count all zero.
    uint64_t Window() const { return bits_; }
    // The next bit (Ensure first).
    uint32_t Bit()
    {
        uint32_t bit = uint32_t(bits_) & 1u;
        bits_ >>= 1;
        --count_;
        return bit;
    }
    // The next n bits without consuming them, first bit as bit 0 (n <= 16,
    // Ensure first).
    uint32_t Peek(int n) const { return uint32_t(bits_) & ((1u << n) - 1u); }
    void Skip(int n)
    {
        bits_ >>= n;
        count_ -= n;
    }
    uint32_t Take(int n)
    {
        uint32_t value = Peek(n);
        Skip(n);
        return value;
    }
    // Whether a consumed bit lay beyond the data.
    bool Overrun() const { return count_ < pad_; }

private:
    void refill()
    {
        if (end_ - pos_ >= 8) {
            uint64_t word;
            std::memcpy(&word, pos_, 8);
            if constexpr (std::endian::native == std::endian::big)
                word = __builtin_bswap64(word);
            bits_ |= word << count_;
            pos_ += (63 - count_) >> 3;
            count_ |= 56;
            return;
        }
        while (count_ <= 56) {
            uint64_t byte = 0;
            if (pos_ < end_)
                byte = *pos_++;
            else
                pad_ += 8;
            bits_ |= byte << count_;
            count_ += 8;
        }
    }

    const uint8_t *pos_;
    const uint8_t *end_;
    uint64_t bits_ = 0;
    int count_ = 0;  // bits buffered, padding included
    int pad_ = 0;    // zero bits fed from beyond the end (the top of the buffer)
};
