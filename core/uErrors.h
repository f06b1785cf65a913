#pragma once
// Exception classes shared by every layer.
//
// EDelvorinError and its descendants are expected failures: they are logged
// and show no error report. The others stand for platform failures (a file
// that cannot be opened or created, a read that comes up short) and for
// errors of the readers that are not part of the block model.
#include <stdexcept>
#include <string>

class EDelvorinError : public std::runtime_error {
public:
    explicit EDelvorinError(const std::string &message) : std::runtime_error(message) {}
    virtual const char *ClassName() const { return "EDelvorinError"; }
};

class EDecoderError : public EDelvorinError {
public:
    using EDelvorinError::EDelvorinError;
    const char *ClassName() const override { return "EDecoderError"; }
};

class EViewerError : public EDelvorinError {
public:
    using EDelvorinError::EDelvorinError;
    const char *ClassName() const override { return "EViewerError"; }
};

// The platform's file-open error: a file could not be opened for reading.
class EFOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's file-create error: an output file could not be created.
class EFCreateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's stream read error: fewer bytes than required could be read.
class EReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's stream write error: fewer bytes than given could be written.
class EWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
