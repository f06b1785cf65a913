#pragma once
// Writes an output file so that a failure leaves nothing behind: the bytes go
// to a temporary file beside the target, which replaces the target only when
// Commit is called. An existing file of that name survives any failure.
#include <cstdint>
#include <string>

class TSafeFileWriter {
public:
    // Raises EFCreateError when the temporary file cannot be created.
    explicit TSafeFileWriter(const std::string &fileName);
    ~TSafeFileWriter();  // discards the temporary file unless committed
    TSafeFileWriter(const TSafeFileWriter &) = delete;
    TSafeFileWriter &operator=(const TSafeFileWriter &) = delete;

    // Raises EWriteError when the bytes cannot be written.
    void Write(const void *bytes, size_t count);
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
