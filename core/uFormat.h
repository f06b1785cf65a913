#pragma once
// The program's one message formatting scheme.
//
//   %d %u   decimal             %x  hexadecimal, upper-case digits
//   %s      text                %g %f %e  floating point ("%.7g")
//   %c      character           %%  a percent sign
// A width ("%8d"), a left-aligning minus ("%-8s"), a precision ("%.4x": at
// least four digits, zero-filled; "%.3s": at most three characters) and an
// argument position ("%0:s"; later plain specifiers continue after it) may
// be given. A specifier without a matching argument is written as it stands.
#include <cstdint>
#include <initializer_list>
#include <string>


class FmtArg {
public:
    enum class Kind { Int, UInt, Float, Text };
    FmtArg(int v) : kind_(Kind::Int), i_(v) {}
    FmtArg(long v) : kind_(Kind::Int), i_(v) {}
    FmtArg(long long v) : kind_(Kind::Int), i_(v) {}
    FmtArg(unsigned v) : kind_(Kind::UInt), u_(v) {}
    FmtArg(unsigned long v) : kind_(Kind::UInt), u_(v) {}
    FmtArg(unsigned long long v) : kind_(Kind::UInt), u_(v) {}
    FmtArg(double v) : kind_(Kind::Float), f_(v) {}
    FmtArg(const char *v) : kind_(Kind::Text), s_(v ? v : "") {}
    FmtArg(std::string v) : kind_(Kind::Text), s_(std::move(v)) {}

    Kind kind() const { return kind_; }
    long long asInt() const;
    unsigned long long asUInt() const;
    double asFloat() const;
    std::string asText() const;

private:
    Kind kind_;
    long long i_ = 0;
    unsigned long long u_ = 0;
    double f_ = 0;
    std::string s_;
};

std::string Format(const std::string &fmt, std::initializer_list<FmtArg> args = {});

