#pragma once
// A read-only stream over the first gzip member of another stream: the member
// header is read at creation, the deflate data inflated on reading and the
// trailer's checksum and length checked when the data ends.
#include "uZLibStream.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

class TSCUMMBlockStream;

// gzip failures; not an EDelvorinError: it reaches the caller's error handling.
class EGZipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The part every gzip stream shares: the source (not owned), the running
// CRC-32 and the count of bytes produced. Seeking and resizing are refused.
class TGZipStream : public TStream {
public:
    explicit TGZipStream(TStream &source) : Source(source) {}

    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;
    void SetSize(int64_t size);

protected:
    TStream &Source;
    uint32_t Crc = 0;    // crc32 of no data
    uint32_t Total = 0;  // modulo 2^32, as the trailer stores it
};

class TGZipReader : public TGZipStream {
public:
    // Reads the member header; raises EGZipError for what is not a deflate
    // gzip member and EReadError for a header cut short.
    TGZipReader(TStream &source, int32_t bufferSize);
    explicit TGZipReader(TSCUMMBlockStream &source);
    ~TGZipReader() override;

    // Up to count inflated bytes; 0 after the member's end. Raises EGZipError
    // for a checksum or length that does not match, or compressed data that
    // ends before the member does; EZLibError for damaged deflate data.
    int32_t Read(void *buffer, int32_t count) override;
    int32_t Write(const void *buffer, int32_t count) override;

    bool Finished() const { return finished_; }

    // From the member header.
    bool IsText() const { return isText_; }
    uint32_t ModificationTime() const { return modificationTime_; }
    int CompressionLevel() const { return compressionLevel_; }  // 9, 1 or -1
    uint8_t OperatingSystem() const { return operatingSystem_; }
    const std::string &Extra() const { return extra_; }
    const std::string &StoredFileName() const { return fileName_; }
    const std::string &Comment() const { return comment_; }  // line feeds as CR LF

private:
    void readHeader();
    void checkTrailer();

    bool isText_ = false;
    uint32_t modificationTime_ = 0;
    int compressionLevel_ = -1;
    uint8_t operatingSystem_ = 0;
    std::string extra_;
    std::string fileName_;
    std::string comment_;
    std::unique_ptr<TZLibReader> inflater_;
    bool finished_ = false;
};
