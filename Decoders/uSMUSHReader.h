#pragma once
// Reads the codes of one SMUSH frame object without ever passing its end:
// every take says whether the bytes were there.
#include <cstddef>
#include <cstdint>
#include <span>

class TSMUSHReader {
public:
    explicit TSMUSHReader(std::span<const uint8_t> data) : p_(data.data()), end_(data.data() + data.size()) {}

    size_t Left() const { return size_t(end_ - p_); }

    bool Byte(uint8_t &value)
    {
        if (p_ == end_)
            return false;
        value = *p_++;
        return true;
    }
    // Points at the next count bytes and moves past them.
    bool Bytes(size_t count, const uint8_t *&bytes)
    {
        if (Left() < count)
            return false;
        bytes = p_;
        p_ += count;
        return true;
    }
    std::span<const uint8_t> Rest() const { return {p_, end_}; }

private:
    const uint8_t *p_;
    const uint8_t *end_;
};

// Takes the codes of one block from a read position its owner keeps.
// Checked takes test that the bytes are there; the others are for blocks
// known to have all their bytes left. Inlined, the position stays in a
// register.
template <bool Checked>
struct TSMUSHBlockCodes {
    const uint8_t *&In;
    const uint8_t *End;

    [[gnu::always_inline]] bool Take(size_t count, const uint8_t *&bytes)
    {
        if (Checked && size_t(End - In) < count)
            return false;
        bytes = In;
        In += count;
        return true;
    }
};

inline uint16_t SMUSHWordLE(const uint8_t *p)
{
    return uint16_t(p[0] | p[1] << 8);
}

inline uint32_t SMUSHDWordLE(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
