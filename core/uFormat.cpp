/*
 * Expands a format text by walking it once, copying plain characters and turning each specifier
 * into text through formatOne. The arguments carry their own kind, and the FmtArg conversions
 * adapt them to the specifier, so a mismatch gives a converted value where C's printf would have
 * undefined behaviour. Width is applied last, to the finished text.
 */
#include "uFormat.h"

#include <cstdio>
#include <vector>


// Floating-point values lose their fraction toward zero, so -2.7 gives -2; text is not parsed and
// counts as 0.
long long FmtArg::asInt() const
{
    switch (kind_) {
    case Kind::Int: return i_;
    case Kind::UInt: return static_cast<long long>(u_);
    case Kind::Float: return static_cast<long long>(f_);
    case Kind::Text: return 0;
    }
    return 0;
}

unsigned long long FmtArg::asUInt() const
{
    if (kind_ == Kind::Int) {
        // Negative 32-bit values print as their 32-bit pattern ("%x" of -1 is FFFFFFFF).
        if (i_ < 0 && i_ >= INT32_MIN)
            return static_cast<uint32_t>(static_cast<int32_t>(i_));
        // Negatives below the 32-bit range keep their full 64-bit pattern.
        return static_cast<unsigned long long>(i_);
    }
    if (kind_ == Kind::UInt)
        return u_;
    return static_cast<unsigned long long>(asInt());
}

double FmtArg::asFloat() const
{
    switch (kind_) {
    case Kind::Int: return static_cast<double>(i_);
    case Kind::UInt: return static_cast<double>(u_);
    case Kind::Float: return f_;
    case Kind::Text: return 0;
    }
    return 0;
}

std::string FmtArg::asText() const
{
    switch (kind_) {
    case Kind::Int: return std::to_string(i_);
    case Kind::UInt: return std::to_string(u_);
    // This call cannot recurse endlessly, since "%g" reads the number through asFloat and not
    // through asText.
    case Kind::Float: return Format("%g", {f_});
    case Kind::Text: return s_;
    }
    return {};
}

namespace {

std::string zeroFillDigits(std::string digits, int precision)
{
    // The sign is set aside so that the zeros go after it and don't count it: -5 with precision 4
    // gives "-0005".
    bool negative = !digits.empty() && digits[0] == '-';
    if (negative)
        digits.erase(0, 1);
    if (precision > 0 && static_cast<int>(digits.size()) < precision)
        digits.insert(0, precision - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string formatOne(char conv, const FmtArg &arg, int precision)
{
    // The longest number is a "%f" of the largest double: a sign, 309 digits, a point and at most
    // 100 decimals, 411 characters in all.
    char buf[512];
    switch (conv) {
    case 'd':
        return zeroFillDigits(std::to_string(arg.asInt()), precision);
    case 'u':
        return zeroFillDigits(std::to_string(arg.asUInt()), precision);
    case 'x':
        std::snprintf(buf, sizeof buf, "%llX", arg.asUInt());
        return zeroFillDigits(buf, precision);
    case 's': {
        std::string s = arg.asText();
        // A negative precision means none was given, while 0 cuts the text to nothing.
        if (precision >= 0 && static_cast<int>(s.size()) > precision)
            s.resize(precision);
        return s;
    }
    case 'c':
        return std::string(1, static_cast<char>(arg.kind() == FmtArg::Kind::Text ? arg.asText().c_str()[0] : arg.asInt()));
    case 'g': case 'f': case 'e': {
        // Precision caps at a sane number of digits so the buffer always suffices.
        int p = precision < 0 ? (conv == 'g' ? 15 : 2) : std::min(precision, 100);
        // The "*" takes the precision from p, and the capital E makes the exponent letter upper
        // case, as in "1.50E+03".
        char spec[8] = {'%', '.', '*', conv == 'e' ? 'E' : conv, 0};
        std::snprintf(buf, sizeof buf, spec, p, arg.asFloat());
        return buf;
    }
    }
    return {};
}

} // namespace

std::string Format(const std::string &fmt, std::initializer_list<FmtArg> args)
{
    const std::vector<const FmtArg *> argv = [&] {
        std::vector<const FmtArg *> v;
        for (const auto &a : args)
            v.push_back(&a);
        return v;
    }();
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%') {
            out += fmt[i];
            continue;
        }
        // The start is kept so that a specifier which can't be filled is copied out unchanged.
        size_t start = i++;
        if (i < fmt.size() && fmt[i] == '%') {
            out += '%';
            continue;
        }
        // Optional "N:" argument index.
        size_t j = i;
        // Digits here may be a position or a width. Only a following ":" makes them a position;
        // otherwise i has not moved and they are read again below as the width.
        while (j < fmt.size() && isdigit(static_cast<unsigned char>(fmt[j])))
            ++j;
        if (j < fmt.size() && fmt[j] == ':' && j > i) {
            // Later plain specifiers count on from here: "%1:s %s" prints arguments 1 and 2,
            // counted from 0.
            next = std::stoul(fmt.substr(i, j - i));
            i = j + 1;
        }
        bool left = false;
        if (i < fmt.size() && fmt[i] == '-') {
            left = true;
            ++i;
        }
        int width = 0;
        while (i < fmt.size() && isdigit(static_cast<unsigned char>(fmt[i])))
            width = std::min(width * 10 + (fmt[i++] - '0'), 4096);
        int precision = -1;
        if (i < fmt.size() && fmt[i] == '.') {
            precision = 0;
            ++i;
            while (i < fmt.size() && isdigit(static_cast<unsigned char>(fmt[i])))
                precision = std::min(precision * 10 + (fmt[i++] - '0'), 4096);
        }
        if (i >= fmt.size()) {
            out += fmt.substr(start);
            break;
        }
        char conv = static_cast<char>(tolower(static_cast<unsigned char>(fmt[i])));
        // An unfilled specifier doesn't advance next, so the following one still gets the argument
        // that was due.
        if (std::string("duxscgfe").find(conv) == std::string::npos || next >= argv.size()) {
            out += fmt.substr(start, i - start + 1);
            continue;
        }
        std::string text = formatOne(conv, *argv[next++], precision);
        // Width is counted in bytes and only pads; longer text is never cut.
        if (static_cast<int>(text.size()) < width) {
            std::string pad(width - text.size(), ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

