/*
 * Maps a file once in the constructor and serves reads by copying from that memory at a movable
 * position. Seek only sets the position; Read checks it and advances it by what was copied. The
 * mapping lasts as long as the object, so pointers into it must not outlive it.
 */
#include "uMemoryMappedFileStream.h"

#include "uErrors.h"
#include "uFormat.h"

#include <algorithm>
#include <cstring>

TMemoryMappedFileStream::TMemoryMappedFileStream(const QString &fileName, const QString &mappingName)
    : file_(fileName), mappingName_(mappingName)
{
    if (!file_.open(QIODevice::ReadOnly))
        throw EFOpenError(Format("Cannot open file \"%s\". %s",
                                 {fileName.toStdString(), file_.errorString().toStdString()}));
    size_ = file_.size();
    // An empty file is not mapped: memory_ stays null and Read returns 0.
    if (size_ > 0) {
        memory_ = file_.map(0, size_);
        if (!memory_)
            throw EFOpenError(Format("Cannot map file \"%s\". %s",
                                     {fileName.toStdString(), file_.errorString().toStdString()}));
    }
}

TMemoryMappedFileStream::~TMemoryMappedFileStream()
{
    if (memory_)
        file_.unmap(const_cast<uchar *>(memory_));
    file_.close();
}

int32_t TMemoryMappedFileStream::Read(void *buffer, int32_t count)
{
    if (count <= 0 || position_ < 0 || position_ >= size_ || !memory_)
        return 0;
    // With size 10, position 8 and count 4, this gives 2.
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(count, size_ - position_));
    std::memcpy(buffer, memory_ + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int64_t TMemoryMappedFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    switch (origin) {
    case soBeginning: position_ = offset; break;
    case soCurrent: position_ += offset; break;
    case soEnd: position_ = size_ + offset; break;
    }
    // The position is not clamped; outside the file, Read returns 0.
    return position_;
}
