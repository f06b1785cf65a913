#pragma once
// A read-only stream that inflates deflate data taken from another stream
// with zlib. It reads its source in pieces and, when the deflate data ends,
// leaves the source standing right after it (where a gzip trailer begins).
#include "uStreams.h"

#include <stdexcept>
#include <vector>
#include <zlib.h>

// zlib failures; not an EDelvorinError: it reaches the caller's error handling.
class EZLibError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of a negative zlib result.
const char *ZLibErrorText(int result);

// The part every zlib stream shares: the source (not owned) and the input
// buffer. Seeking and resizing are refused.
class TZLibStream : public TStream {
public:
    static constexpr int32_t kDefaultBufferSize = 32768;

    // A buffer size of 0 or less takes the default.
    TZLibStream(TStream &source, int32_t bufferSize);

    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;
    void SetSize(int64_t size);

protected:
    // Bytes produced so far: the answer to Seek(0, soCurrent).
    virtual int64_t TotalOut() const = 0;

    TStream &Source;
    std::vector<uint8_t> InputBuffer;
};

class TZLibReader : public TZLibStream {
public:
    // windowBits as for inflateInit2 (-15: raw deflate without zlib header).
    // Raises EZLibError when zlib cannot start.
    TZLibReader(TStream &source, int windowBits, int32_t bufferSize);
    ~TZLibReader() override;

    // Inflates up to count bytes; fewer when the deflate data ends or the
    // source runs out. Raises EZLibError on damaged data.
    int32_t Read(void *buffer, int32_t count) override;
    int32_t Write(const void *buffer, int32_t count) override;

    bool Finished() const { return finished_; }

protected:
    int64_t TotalOut() const override { return int64_t(stream_.total_out); }

private:
    void fillInput();
    void endInflation();

    z_stream stream_{};
    bool finished_ = false;
    bool ended_ = false;
};
