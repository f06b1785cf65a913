#pragma once
// A read-only stream over a whole file mapped into memory: the hex viewer
// shows the mapped bytes directly, without copying the file.
#include "uStreams.h"

#include <QFile>
#include <QString>

class TMemoryMappedFileStream : public TStream {
public:
    // Opens the file for reading and maps all of it; raises EFOpenError when
    // either fails. The mapping name only labels the mapping here.
    TMemoryMappedFileStream(const QString &fileName, const QString &mappingName);
    ~TMemoryMappedFileStream() override;
    TMemoryMappedFileStream(const TMemoryMappedFileStream &) = delete;
    TMemoryMappedFileStream &operator=(const TMemoryMappedFileStream &) = delete;

    // The file's byte at offset n is Memory()[n]; null for an empty file.
    const uint8_t *Memory() const { return memory_; }
    const QString &MappingName() const { return mappingName_; }

    int32_t Read(void *buffer, int32_t count) override;
    int32_t Write(const void *, int32_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return size_; }

private:
    QFile file_;
    QString mappingName_;
    const uint8_t *memory_ = nullptr;
    int64_t size_ = 0;
    int64_t position_ = 0;
};
