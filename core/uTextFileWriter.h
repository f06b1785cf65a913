#pragma once
// Writes text a line at a time to a UTF-8 file through TSafeFileWriter:
// game texts are 8-bit, their upper half read as Latin-1. The lines are
// gathered in a buffer of fixed size, so that text of any length needs no
// more memory than that.
#include "uSafeFileWriter.h"

#include <string>
#include <string_view>

class TTextFileWriter {
public:
    // Raises EFCreateError when the file cannot be created.
    explicit TTextFileWriter(const std::string &fileName);

    // Writes the line and a line end; raises EWriteError on failure.
    void WriteLine(std::string_view latin1);
    // Writes what is buffered and moves the finished file into place.
    void Commit();

private:
    void flush();

    TSafeFileWriter writer_;
    std::string buffer_;
};

// Appends the Latin-1 text to out as UTF-8.
void AppendLatin1AsUtf8(std::string &out, std::string_view latin1);
