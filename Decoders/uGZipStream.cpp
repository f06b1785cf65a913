/*
 * Unpacks one gzip member in three stages that share a single source stream. The constructor
 * consumes the header, Read inflates the data while updating the checksum and length, and the end
 * of the data triggers the trailer check. Each stage starts where the previous one stopped, so the
 * inflater must leave the source just behind the deflate data, and nothing else may move the
 * source in between.
 */
#include "uGZipStream.h"

#include "uErrors.h"

namespace {

constexpr uint16_t kGZipSignature = 0x8B1F;  // the bytes 1F 8B
constexpr uint8_t kDeflate = 8;

enum : uint8_t {
    flText = 1,
    flHeaderCrc = 2,
    flExtra = 4,
    flName = 8,
    flComment = 16,
    flEncrypted = 32,
    flUnknown = 64,  // and above
};

uint8_t exactByte(TStream &s)
{
    uint8_t b = 0;
    s.ReadBuffer(&b, 1);
    return b;
}

uint16_t exactWord(TStream &s)
{
    uint8_t b[2];
    s.ReadBuffer(b, 2);
    // Low byte first: the bytes 1F 8B give 0x8B1F.
    return uint16_t(b[0] | b[1] << 8);
}

uint32_t exactDWord(TStream &s)
{
    uint8_t b[4];
    s.ReadBuffer(b, 4);
    // Each byte is widened before its shift, since a byte of 128 or more shifted by 24 would not
    // fit a signed int.
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// Bytes up to a zero byte, which is consumed.
std::string exactCString(TStream &s)
{
    std::string text;
    for (uint8_t b = exactByte(s); b != 0; b = exactByte(s))
        text += char(b);
    return text;
}

} // namespace

// ---- TGZipStream ------------------------------------------------------------

int64_t TGZipStream::Seek(int64_t, TSeekOrigin)
{
    throw EGZipError("gzip stream can't perform seek");
}

int64_t TGZipStream::Size()
{
    throw EGZipError("gzip stream can't perform seek");
}

void TGZipStream::SetSize(int64_t)
{
    throw EGZipError("gzip stream can't perform set size");
}

// ---- TGZipReader ------------------------------------------------------------

TGZipReader::TGZipReader(TStream &source, int32_t bufferSize) : TGZipStream(source)
{
    // The header's length varies with its optional fields, so it must be consumed before inflating
    // starts. The negative window size tells zlib to expect raw deflate data without a zlib header
    // or checksum.
    readHeader();
    inflater_ = std::make_unique<TZLibReader>(source, -MAX_WBITS, bufferSize);
}

TGZipReader::TGZipReader(TSCUMMBlockStream &source)
    : TGZipReader(static_cast<TStream &>(source), TZLibStream::kDefaultBufferSize)
{
}

TGZipReader::~TGZipReader() = default;

void TGZipReader::readHeader()
{
    if (exactWord(Source) != kGZipSignature)
        throw EGZipError("no gzip stream");
    if (exactByte(Source) != kDeflate)
        throw EGZipError("no deflate compression");
    const uint8_t flags = exactByte(Source);
    if (flags & flHeaderCrc)
        throw EGZipError("multipart gzip files are not supported");
    if (flags & flEncrypted)
        throw EGZipError("encrypted gzip files are not supported");
    // Catches bits 6 and 7, whatever the lower bits are; the value 65 is refused although its text
    // bit is known.
    if (flags >= flUnknown)
        throw EGZipError("unknown flags");
    isText_ = (flags & flText) != 0;

    modificationTime_ = exactDWord(Source);
    const uint8_t extraFlags = exactByte(Source);
    compressionLevel_ = extraFlags == 2 ? 9 : extraFlags == 4 ? 1 : -1;
    operatingSystem_ = exactByte(Source);
    // The optional fields follow in this fixed order. Each one present has to be read, even if
    // nobody asks for it, or inflating would begin inside the header.
    if (flags & flExtra) {
        extra_.resize(exactWord(Source));
        if (!extra_.empty())
            Source.ReadBuffer(extra_.data(), int32_t(extra_.size()));
    }
    if (flags & flName)
        fileName_ = exactCString(Source);
    if (flags & flComment) {
        for (char c : exactCString(Source)) {
            if (c == '\n')
                comment_ += '\r';
            comment_ += c;
        }
    }
}

int32_t TGZipReader::Read(void *buffer, int32_t count)
{
    // After the end the source already stands behind the trailer, so a further call must not touch
    // it.
    if (finished_ || count <= 0)
        return 0;
    const int32_t produced = inflater_->Read(buffer, count);
    Crc = uint32_t(crc32(Crc, static_cast<const Bytef *>(buffer), uInt(produced)));
    Total += uint32_t(produced);
    // Set before the trailer is checked: if that check raises, the next Read returns 0 instead of
    // taking later bytes for a trailer. By then the last bytes are already in the caller's buffer.
    finished_ = inflater_->Finished();
    if (finished_)
        checkTrailer();
    else if (produced < count)
        // The inflater stops short of the space given only when its source
        // is exhausted: the member was cut off.
        throw EGZipError("unexpected end of compressed data");
    return produced;
}

void TGZipReader::checkTrailer()
{
    const uint32_t storedCrc = exactDWord(Source);
    const uint32_t storedSize = exactDWord(Source);
    if (Crc != storedCrc)
        throw EGZipError("checksum error");
    if (Total != storedSize)
        throw EGZipError("uncompressed size error");
}

int32_t TGZipReader::Write(const void *, int32_t)
{
    throw EGZipError("gzip reader can't write");
}
