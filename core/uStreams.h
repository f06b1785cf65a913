#pragma once
// Streams: the abstract stream, the typed reads every parser uses, a block
// window onto another stream and a memory stream.
#include <cstdint>
#include <string>
#include <vector>

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream {
public:
    virtual ~TStream() = default;
    // Reads up to count bytes at the position; returns how many were read.
    virtual int32_t Read(void *buffer, int32_t count) = 0;
    virtual int32_t Write(const void *buffer, int32_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual int64_t Size() = 0;

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t position) { Seek(position, soBeginning); }
    // Reads exactly count bytes or raises EReadError.
    void ReadBuffer(void *buffer, int32_t count);
};

// Typed reads. Bytes missing at the end of the data read as zero.
uint8_t ReadByte(TStream &s);
uint16_t ReadWord(TStream &s);
uint16_t ReadWordBE(TStream &s);
uint32_t Read24(TStream &s);
uint32_t ReadDWord(TStream &s);
uint32_t ReadDWordBE(TStream &s);
float ReadSingle(TStream &s);
float ReadSingleBE(TStream &s);
// Exactly n bytes (zero bytes included); missing bytes read as zero.
std::string ReadFixedString(TStream &s, int32_t n);
// The bytes before the first zero byte, consuming the zero; at most max bytes.
std::string ReadCString(TStream &s, int32_t max);

// A read-only window of Size bytes at Offset of another stream.
class TSCUMMBlockStream : public TStream {
public:
    TSCUMMBlockStream(TStream &source, int64_t offset, int32_t size)
        : source_(source), offset_(offset), size_(size) {}

    int32_t Read(void *buffer, int32_t count) override;
    int32_t Write(const void *, int32_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return size_; }
    void SetSize(int32_t size) { size_ = size; }
    int64_t Offset() const { return offset_; }

private:
    TStream &source_;
    int64_t offset_;
    int32_t size_;
    int64_t position_ = 0;
};

// A stream over bytes held in memory; writes grow it.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    int32_t Read(void *buffer, int32_t count) override;
    int32_t Write(const void *buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return static_cast<int64_t>(bytes_.size()); }
    const std::vector<uint8_t> &Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    int64_t position_ = 0;
};
