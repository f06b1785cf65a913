#pragma once
// Writes an output file so that a failure leaves nothing behind: the bytes go
// to a temporary file beside the target, which replaces the target only when
// Commit is called. An existing file of that name survives any failure.
#include "uStreams.h"

#include <cstdint>
#include <string>
#include <sys/types.h>

// The mode of a file this program creates: 0666 less the process's umask,
// as for a file that any tool creates.
mode_t NewFileMode();
// Creates an empty file with that mode beside target, under a temporary name
// of the form target.partXXXXXX, which it stores in tempName. Returns the
// open descriptor, or -1 with errno set.
int CreateFileBeside(const std::string &target, std::string &tempName);

class TSafeFileWriter {
public:
    // Raises EFCreateError when the temporary file cannot be created.
    explicit TSafeFileWriter(const std::string &fileName);
    ~TSafeFileWriter();  // discards the temporary file unless committed
    TSafeFileWriter(const TSafeFileWriter &) = delete;
    TSafeFileWriter &operator=(const TSafeFileWriter &) = delete;

    // Raises EWriteError when the bytes cannot be written.
    void Write(const void *bytes, size_t count);
    // Makes what was written reach the disk before the file is moved into
    // place (for files whose loss would cost the user's own work); raises
    // EWriteError.
    void Sync();
    // Moves the finished file into place; raises EWriteError on failure.
    void Commit();

private:
    std::string fileName_;
    std::string tempName_;
    int fd_ = -1;
    bool committed_ = false;
};

// Writes bytes to a file as a whole, through TSafeFileWriter.
void WriteWholeFile(const std::string &fileName, const void *bytes, size_t count);

// A write-only stream onto a safe writer: what a decoder writes goes straight
// to the temporary file, so that output of any size needs no memory, and
// nothing replaces the target unless Commit is called.
class TSafeFileStream : public TStream {
public:
    explicit TSafeFileStream(const std::string &fileName) : writer_(fileName) {}

    int32_t Read(void *buffer, int32_t count) override;  // reads nothing
    int32_t Write(const void *buffer, int32_t count) override;
    // Only tells the position (the bytes written so far); moving raises EWriteError.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return written_; }
    void Commit() { writer_.Commit(); }

private:
    TSafeFileWriter writer_;
    int64_t written_ = 0;
};
