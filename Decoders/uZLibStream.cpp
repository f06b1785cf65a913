/*
 * Inflates deflate data from a source stream piece by piece and turns negative zlib results into
 * EZLibError. The constructor loads the first input and starts zlib; Read then alternates between
 * refilling the input buffer and inflating into the caller's memory. When the deflate data ends,
 * endInflation frees zlib's state and moves the source back over the input that was not used.
 */
#include "uZLibStream.h"

const char *ZLibErrorText(int result)
{
    switch (result) {
    case Z_ERRNO: return "file error";
    case Z_STREAM_ERROR: return "stream error";
    case Z_DATA_ERROR: return "data error";
    case Z_MEM_ERROR: return "insufficient memory";
    case Z_BUF_ERROR: return "buffer error";
    case Z_VERSION_ERROR: return "incompatible version";
    default: return "unknown zlib error";
    }
}

namespace {

int checked(int result)
{
    // Z_OK is 0 and Z_STREAM_END is 1, so the normal end of the data passes through for Read to
    // recognise.
    if (result < 0)
        throw EZLibError(ZLibErrorText(result));
    return result;
}

} // namespace

// ---- TZLibStream ------------------------------------------------------------

TZLibStream::TZLibStream(TStream &source, int32_t bufferSize)
    : Source(source), InputBuffer(size_t(bufferSize > 0 ? bufferSize : kDefaultBufferSize))
{
}

int64_t TZLibStream::Seek(int64_t offset, TSeekOrigin origin)
{
    // A move by 0 from the current place is a question about the position, not a seek, so it gets
    // an answer.
    if (offset == 0 && origin == soCurrent)
        return TotalOut();
    throw EZLibError("TZLibStream can't perform seek");
}

int64_t TZLibStream::Size()
{
    // Only the produced count is known; the size would need a seek to the end.
    throw EZLibError("TZLibStream can't perform seek");
}

void TZLibStream::SetSize(int64_t)
{
    throw EZLibError("TZLibStream can't perform set size");
}

// ---- TZLibReader ------------------------------------------------------------

TZLibReader::TZLibReader(TStream &source, int windowBits, int32_t bufferSize) : TZLibStream(source, bufferSize)
{
    // inflateInit2 expects next_in and avail_in to be set before it is called.
    fillInput();
    checked(inflateInit2(&stream_, windowBits));
}

TZLibReader::~TZLibReader()
{
    if (!ended_) {
        try {
            endInflation();
        } catch (const std::exception &) {
            // Nothing to report to from a destructor; zlib's memory is freed either way.
        }
    }
}

void TZLibReader::fillInput()
{
    // Refilling while input is left would overwrite bytes that zlib has not consumed yet.
    if (stream_.avail_in != 0 || finished_)
        return;
    const int32_t got = Source.Read(InputBuffer.data(), int32_t(InputBuffer.size()));
    stream_.next_in = InputBuffer.data();
    stream_.avail_in = uInt(got > 0 ? got : 0);
}

void TZLibReader::endInflation()
{
    // Set before the calls that may throw, so that the destructor does not end the inflation a
    // second time.
    ended_ = true;
    checked(inflateEnd(&stream_));
    // Give back what was read past the deflate data.
    if (stream_.avail_in > 0)
        Source.Seek(-int64_t(stream_.avail_in), soCurrent);
    stream_.avail_in = 0;
}

int32_t TZLibReader::Read(void *buffer, int32_t count)
{
    if (finished_ || count <= 0)
        return 0;
    stream_.next_out = static_cast<Bytef *>(buffer);
    stream_.avail_out = uInt(count);
    while (stream_.avail_out > 0) {
        fillInput();
        // Running out of source is not an error here: the caller gets a short count and Finished()
        // stays false.
        if (stream_.avail_in == 0)
            break;  // the source is exhausted
        const int result = inflate(&stream_, Z_NO_FLUSH);
        finished_ = result == Z_STREAM_END;
        const int32_t produced = count - int32_t(stream_.avail_out);
        if (finished_) {
            endInflation();
            return produced;
        }
        checked(result);
    }
    return count - int32_t(stream_.avail_out);
}

int32_t TZLibReader::Write(const void *, int32_t)
{
    throw EZLibError("TZLibReader can't write");
}
