#include "uTextFileWriter.h"

#include <algorithm>

namespace {

constexpr size_t kBufferBytes = 64 * 1024;

} // namespace

void AppendLatin1AsUtf8(std::string &out, std::string_view latin1)
{
    const char *p = latin1.data();
    const char *end = p + latin1.size();
    while (p < end) {
        // Runs of ASCII, by far the most of any text, are copied whole.
        const char *high = std::find_if(p, end, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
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
