#pragma once
// Errors of the block description language: scanning and compiling errors
// carry the line and column at which they were found, run errors do not.
#include "uErrors.h"

#include <cstdint>
#include <string>

// A fault found while scanning or compiling the script text. The message
// reads "Line %d: %s"; Line() is that number, Column() the 1-based column of
// the scanner in that line at the moment (0 when unknown).
class EScannerError : public EDelvorinError {
public:
    EScannerError(const std::string &message, int32_t line, int32_t column)
        : EDelvorinError(message), line_(line), column_(column) {}
    const char *ClassName() const override { return "EScannerError"; }
    int32_t Line() const { return line_; }
    int32_t Column() const { return column_; }

private:
    int32_t line_;
    int32_t column_;
};

// A compilation that stopped: "[Specification script compiler] Line %d: %s".
class ECompilerError : public EScannerError {
public:
    using EScannerError::EScannerError;
    const char *ClassName() const override { return "ECompilerError"; }
};

// A fault while running compiled code over a block.
class ESpecScriptError : public EDelvorinError {
public:
    using EDelvorinError::EDelvorinError;
    const char *ClassName() const override { return "ESpecScriptError"; }
};
