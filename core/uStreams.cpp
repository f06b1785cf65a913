/*
 * Implements typed reads over an abstract stream, and two concrete streams. The integer reads
 * share one helper that turns a short read into zero bytes, then assemble the value byte by byte,
 * so the result does not depend on the machine's byte order; the float reads reinterpret those
 * integers. Reads advance the stream's position, so calls must follow the order of the data. The
 * block stream keeps a position of its own but moves that of its source.
 */
#include "uStreams.h"

#include "uErrors.h"

#include <algorithm>
#include <cstring>

void TStream::ReadBuffer(void *buffer, int32_t count)
{
    // A count of zero or less succeeds without touching the stream.
    if (count > 0 && Read(buffer, count) != count)
        throw EReadError("Stream read error");
}

namespace {

// Reads n bytes, leaving those the data does not hold as zero.
template <size_t N> void readPadded(TStream &s, uint8_t (&bytes)[N])
{
    // Cleared before the read, because Read's result is ignored: with only 34 12 left, ReadDWord
    // gives 0x1234, and with a lone 12, ReadWordBE gives 0x1200.
    std::memset(bytes, 0, N);
    s.Read(bytes, N);
}

} // namespace

uint8_t ReadByte(TStream &s)
{
    uint8_t b[1];
    readPadded(s, b);
    return b[0];
}

uint16_t ReadWord(TStream &s)
{
    uint8_t b[2];
    readPadded(s, b);
    return uint16_t(b[0] | b[1] << 8);
}

uint16_t ReadWordBE(TStream &s)
{
    uint8_t b[2];
    readPadded(s, b);
    return uint16_t(b[0] << 8 | b[1]);
}

uint32_t Read24(TStream &s)
{
    uint8_t b[3];
    readPadded(s, b);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16;
}

uint32_t ReadDWord(TStream &s)
{
    uint8_t b[4];
    readPadded(s, b);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint32_t ReadDWordBE(TStream &s)
{
    uint8_t b[4];
    readPadded(s, b);
    return uint32_t(b[3]) | uint32_t(b[2]) << 8 | uint32_t(b[1]) << 16 | uint32_t(b[0]) << 24;
}

float ReadSingle(TStream &s)
{
    uint32_t bits = ReadDWord(s);
    float f;
    // Copies the bit pattern rather than converting the number: 0x3F800000 becomes 1.0.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

float ReadSingleBE(TStream &s)
{
    uint32_t bits = ReadDWordBE(s);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::string ReadFixedString(TStream &s, int32_t n)
{
    if (n <= 0)
        return {};
    // Never allocate more than the stream can still deliver.
    int64_t available = std::max<int64_t>(0, s.Size() - s.Position());
    std::string text(static_cast<size_t>(std::min<int64_t>(n, available)), '\0');
    int32_t got = text.empty() ? 0 : s.Read(text.data(), static_cast<int32_t>(text.size()));
    text.resize(static_cast<size_t>(std::max(got, 0)));
    text.resize(static_cast<size_t>(n), '\0');
    return text;
}

std::string ReadCString(TStream &s, int32_t max)
{
    std::string text;
    for (int32_t i = 0; i < max; ++i) {
        uint8_t c;
        // The zero counts towards max: with max 3, "abc" is returned and the zero after it stays
        // unread.
        if (s.Read(&c, 1) != 1 || c == 0)
            break;
        text += static_cast<char>(c);
    }
    return text;
}

int32_t TSCUMMBlockStream::Read(void *buffer, int32_t count)
{
    if (position_ < 0 || count < 0 || position_ >= size_)
        return 0;
    int32_t wanted = static_cast<int32_t>(std::min<int64_t>(count, size_ - position_));
    // Placed anew for each read, since others may have moved the source, such as a second window
    // on it.
    source_.Seek(offset_ + position_, soBeginning);
    int32_t got = source_.Read(buffer, wanted);
    if (got > 0)
        position_ += got;
    return std::max(got, 0);
}

int64_t TSCUMMBlockStream::Seek(int64_t offset, TSeekOrigin origin)
{
    // No bounds are applied here; Read returns 0 for a position outside the window.
    switch (origin) {
    case soBeginning: position_ = offset; break;
    case soCurrent: position_ += offset; break;
    case soEnd: position_ = size_ + offset; break;
    }
    return position_;
}

int32_t TMemoryStream::Read(void *buffer, int32_t count)
{
    if (position_ < 0 || count <= 0 || position_ >= Size())
        return 0;
    int32_t n = static_cast<int32_t>(std::min<int64_t>(count, Size() - position_));
    std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int32_t TMemoryStream::Write(const void *buffer, int32_t count)
{
    if (position_ < 0 || count <= 0)
        return 0;
    // Writing beyond the end fills the gap with zeros: 4 bytes held, position 6 and count 2 give 8
    // bytes, with bytes 4 and 5 zero.
    size_t end = static_cast<size_t>(position_) + static_cast<size_t>(count);
    if (end > bytes_.size())
        bytes_.resize(end);
    std::memcpy(bytes_.data() + position_, buffer, static_cast<size_t>(count));
    position_ += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    switch (origin) {
    case soBeginning: position_ = offset; break;
    case soCurrent: position_ += offset; break;
    case soEnd: position_ = Size() + offset; break;
    }
    return position_;
}
