/*
 * Turns typed input into a byte pattern and looks for that pattern in a block whose bytes are
 * shown XORed with one value. ConvertSearchInput picks the converter for the input kind; each
 * converter returns the bytes with a hint, and empty bytes mean there is nothing to search for.
 * RunHexSearch gets its starting index from SearchStart and passes it to FindPattern, which does
 * the clamping, so a start outside the block is harmless. The functions keep no state between
 * calls: the caller holds the settings and the caret.
 */
#include "uHexSearch.h"

#include "uFormat.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

const char *const NoValueHint = "No value entered";
const char *const ValidHint = "Valid input";

std::string trimmed(const std::string &text)
{
    size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

THexConversion valid(THexString bytes)
{
    return {std::move(bytes), ValidHint};
}

// Bytes stays empty, which is how THexConversion::Valid() recognises a failure.
THexConversion invalid(const char *typeName, const std::string &text)
{
    return {{}, Format("Invalid %s value: %s", {typeName, text})};
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Appends the low `count` bytes of value, least significant first unless
// bigEndian.
void appendBytes(THexString &out, uint64_t value, int count, bool bigEndian)
{
    for (int i = 0; i < count; ++i) {
        // For 0x1234 in two bytes the shifts are 0 then 8, giving 34 12; big endian shifts by 8
        // then 0, giving 12 34.
        int shift = 8 * (bigEndian ? count - 1 - i : i);
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// A whole integer in decimal or hex ("0x", "$"), with an optional sign.
bool parseInteger(const std::string &text, long long &value)
{
    size_t i = 0;
    bool negative = false;
    // The sign comes before the base prefix, so "-0x10" is read as -16.
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int base = 10;
    if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) {
        base = 16;
        i += 2;
    } else if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    if (i >= text.size())
        return false;
    unsigned long long magnitude = 0;
    const char *end = text.data() + text.size();
    // Parsing into an unsigned type refuses a second sign, and the end check refuses trailing
    // characters, as in "12z".
    auto [ptr, ec] = std::from_chars(text.data() + i, end, magnitude, base);
    if (ec != std::errc() || ptr != end)
        return false;
    // A negative number may be one larger in magnitude, since the long long range runs from -2^63
    // to 2^63 - 1.
    const unsigned long long limit = negative ? 1ull << 63 : (1ull << 63) - 1;
    if (magnitude > limit)
        return false;
    // Negating while still unsigned avoids signed overflow for -2^63.
    value = negative ? static_cast<long long>(0ull - magnitude) : static_cast<long long>(magnitude);
    return true;
}

bool parseFloat(std::string text, double &value)
{
    // A decimal comma is accepted; from_chars itself knows only the point and takes no leading
    // plus.
    std::replace(text.begin(), text.end(), ',', '.');
    if (!text.empty() && text[0] == '+')
        text.erase(0, 1);
    const char *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

struct TIntegerRange {
    long long Min, Max;
    int Bytes;
};

// Each range joins the signed and unsigned ranges of its width, so a byte may be typed as -1 or
// 255, both giving FF.
TIntegerRange integerRange(THexValueType type)
{
    switch (type) {
    case THexValueType::Byte: return {-128, 255, 1};
    case THexValueType::Word: return {-32768, 65535, 2};
    default: return {-2147483648LL, 4294967295LL, 4};
    }
}

} // namespace

const char *HexValueTypeName(THexValueType type)
{
    switch (type) {
    case THexValueType::Byte: return "byte";
    case THexValueType::Word: return "word";
    case THexValueType::DWord: return "dword";
    case THexValueType::Single: return "single";
    case THexValueType::Double: return "double";
    }
    return "";
}

THexConversion ConvertHexInput(const std::string &text)
{
    THexString bytes;
    std::string group;
    // Converts the collected group and empties it for the next one. An empty group succeeds, so
    // repeated separators, or a comma followed by a blank, do no harm.
    auto flush = [&]() -> bool {
        if (group.compare(0, 2, "0x") == 0 || group.compare(0, 2, "0X") == 0)
            group.erase(0, 2);
        if (group.empty())
            return true;
        for (char c : group)
            if (hexDigit(c) < 0)
                return false;
        if (group.size() == 1) {
            bytes.push_back(static_cast<uint8_t>(hexDigit(group[0])));
        } else {
            // "1234" gives 12 34, while "123" is refused because its split into bytes would be
            // ambiguous.
            if (group.size() % 2 != 0)
                return false;
            for (size_t i = 0; i < group.size(); i += 2)
                bytes.push_back(static_cast<uint8_t>(hexDigit(group[i]) * 16 + hexDigit(group[i + 1])));
        }
        group.clear();
        return true;
    };
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
            if (!flush())
                return invalid("hex", trimmed(text));
        } else {
            group += c;
        }
    }
    // The last group has no separator after it, so it is converted here.
    if (!flush())
        return invalid("hex", trimmed(text));
    if (bytes.empty())
        return {{}, NoValueHint};
    return valid(std::move(bytes));
}

THexConversion ConvertTextInput(const std::string &text)
{
    if (text.empty())
        return {{}, NoValueHint};
    // Blanks are kept, because they may be part of the text to find.
    return valid(THexString(text.begin(), text.end()));
}

THexConversion ConvertValueInput(const std::string &rawText, THexValueType type, bool bigEndian)
{
    const std::string text = trimmed(rawText);
    const char *typeName = HexValueTypeName(type);
    if (text.empty())
        return {{}, NoValueHint};
    THexString bytes;
    if (type == THexValueType::Single || type == THexValueType::Double) {
        double value = 0;
        if (!parseFloat(text, value))
            return invalid(typeName, text);
        if (type == THexValueType::Double) {
            appendBytes(bytes, std::bit_cast<uint64_t>(value), 8, bigEndian);
        } else {
            // Checked before narrowing, since converting a finite double beyond float's range is
            // undefined. 1e39 is refused here; infinities and NaN pass through.
            if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
                return {{}, Format("Value %s out of range for %s", {text, typeName})};
            appendBytes(bytes, std::bit_cast<uint32_t>(static_cast<float>(value)), 4, bigEndian);
        }
        return valid(std::move(bytes));
    }
    long long value = 0;
    if (!parseInteger(text, value))
        return invalid(typeName, text);
    const TIntegerRange range = integerRange(type);
    if (value < range.Min || value > range.Max)
        return {{}, Format("Value %d out of range for %s", {value, typeName})};
    // The cast keeps the two's complement bits, so -2 as a word becomes FE FF, or FF FE in big
    // endian.
    appendBytes(bytes, static_cast<uint64_t>(value), range.Bytes, bigEndian && range.Bytes > 1);
    return valid(std::move(bytes));
}

THexConversion ConvertSearchInput(THexSearchKind kind, const std::string &text, THexValueType type, bool bigEndian)
{
    switch (kind) {
    case THexSearchKind::Hex: return ConvertHexInput(text);
    case THexSearchKind::Text: return ConvertTextInput(text);
    case THexSearchKind::Value: return ConvertValueInput(text, type, bigEndian);
    }
    // Reached only for a kind outside the enumeration; the result has no bytes and no hint.
    return {};
}

std::string HexStringToText(const THexString &bytes)
{
    std::string text;
    text.reserve(bytes.size() * 3);
    for (uint8_t b : bytes)
        text += Format("%.2x ", {unsigned(b)});
    return text;
}

int64_t FindPattern(const uint8_t *data, int64_t size, const THexString &pattern, uint8_t xorValue, int64_t from,
                    bool backward)
{
    const int64_t length = static_cast<int64_t>(pattern.size());
    if (!data || length == 0 || size < length)
        return -1;
    // Compare against the stored bytes: XOR the pattern once instead of the data.
    THexString stored(pattern);
    // With XOR value 0x20, a search for 41 compares against stored 61.
    for (uint8_t &b : stored)
        b ^= xorValue;
    // The last index where the whole pattern still fits; both directions stay at or below it,
    // which keeps every comparison inside the data.
    const int64_t lastStart = size - length;
    const uint8_t first = stored[0];
    // Callers have already matched the first byte, so only the rest is compared; for a one-byte
    // pattern that is nothing and the match stands.
    auto matchesAt = [&](int64_t i) {
        return std::memcmp(data + i + 1, stored.data() + 1, static_cast<size_t>(length - 1)) == 0;
    };
    if (!backward) {
        int64_t i = std::max<int64_t>(from, 0);
        while (i <= lastStart) {
            // The length covers possible starts only, not the tail where the pattern could no
            // longer fit.
            const void *hit = std::memchr(data + i, first, static_cast<size_t>(lastStart - i + 1));
            if (!hit)
                return -1;
            i = static_cast<const uint8_t *>(hit) - data;
            if (matchesAt(i))
                return i;
            // Moves on by one byte rather than the pattern length, so overlapping candidates are
            // not missed.
            ++i;
        }
        return -1;
    }
    // With 16 bytes and a 4-byte pattern, a start of 15 is lowered to 12. A negative start skips
    // the loop and gives -1.
    for (int64_t i = std::min(from, lastStart); i >= 0; --i)
        if (data[i] == first && matchesAt(i))
            return i;
    return -1;
}

int64_t SearchStart(const THexSearchInfo &info, int64_t caret, int64_t size, bool again)
{
    // Stepping back from caret 0 gives -1, which FindPattern reports as not found; the search does
    // not wrap around. This test comes first, so repeating an entire-scope search continues from
    // the caret instead of restarting.
    if (again)
        return info.Backward ? caret - 1 : caret + 1;
    if (info.EntireScope)
        return info.Backward ? size - 1 : 0;
    return caret;
}

int64_t RunHexSearch(const THexSearchInfo &info, const uint8_t *data, int64_t size, uint8_t xorValue, int64_t caret,
                     bool again)
{
    return FindPattern(data, size, info.Bytes, xorValue, SearchStart(info, caret, size, again), info.Backward);
}
