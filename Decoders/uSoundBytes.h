#pragma once
// Numbers out of the bytes of a sound block, read only where the bytes are:
// a reader asks Has() first, and a read past the end gives 0.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

class TSoundBytes {
public:
    explicit TSoundBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Size() const { return bytes_.size(); }
    bool Has(size_t at, size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
    uint8_t Byte(size_t at) const { return at < bytes_.size() ? bytes_[at] : 0; }
    uint32_t LE(size_t at, int width) const
    {
        uint32_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = value << 8 | Byte(at + size_t(i));
        return value;
    }
    uint32_t BE(size_t at, int width) const
    {
        uint32_t value = 0;
        for (int i = 0; i < width; ++i)
            value = value << 8 | Byte(at + size_t(i));
        return value;
    }
    bool TagAt(size_t at, const char *tag) const
    {
        for (size_t i = 0; tag[i]; ++i)
            if (Byte(at + i) != uint8_t(tag[i]) || !Has(at + i, 1))
                return false;
        return true;
    }
    // Up to count bytes from at, fewer where the bytes end.
    std::span<const uint8_t> Part(size_t at, size_t count) const
    {
        if (at >= bytes_.size())
            return {};
        return bytes_.subspan(at, std::min(count, bytes_.size() - at));
    }
    std::span<const uint8_t> All() const { return bytes_; }

private:
    std::span<const uint8_t> bytes_;
};

// The bytes as pairs of upper-case hexadecimal digits between blanks.
inline std::string HexBytes(std::span<const uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

// Receives what a sound reader finds damaged; the reading goes on.
using TSoundWarn = std::function<void(const std::string &)>;
