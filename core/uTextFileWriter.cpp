#include "uTextFileWriter.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kBufferBytes = 64 * 1024;

// The first byte of 80h or above (or end), tested eight bytes at a time:
// the search stops at the first hit, which keeps the compiler from
// widening a byte loop itself.
const char *firstHighByte(const char *p, const char *end)
{
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    for (; end - p >= 8; p += 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & kHighBits)
            break;
    }
    while (p < end && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    return p;
}

} // namespace

void AppendLatin1AsUtf8(std::string &out, std::string_view latin1)
{
    const char *p = latin1.data();
    const char *end = p + latin1.size();
    while (p < end) {
        // Runs of ASCII, by far the most of any text, are copied whole.
        const char *high = firstHighByte(p, end);
        out.append(p, size_t(high - p));
        if (high == end)
            break;
        const auto c = static_cast<unsigned char>(*high);
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
        p = high + 1;
    }
}

TTextFileWriter::TTextFileWriter(const std::string &fileName) : writer_(fileName)
{
    buffer_.reserve(kBufferBytes);
}

void TTextFileWriter::WriteLine(std::string_view latin1)
{
    AppendLatin1AsUtf8(buffer_, latin1);
    buffer_ += '\n';
    if (buffer_.size() >= kBufferBytes)
        flush();
}

void TTextFileWriter::flush()
{
    writer_.Write(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void TTextFileWriter::Commit()
{
    flush();
    writer_.Commit();
}
