#pragma once
// Searching a block of bytes for a byte pattern, and turning what the user
// typed (hex digits, text or a typed number) into that pattern. No Qt here:
// the hex viewer window and its search dialog call these.
#include <cstdint>
#include <string>
#include <vector>

// The bytes to find.
using THexString = std::vector<uint8_t>;

enum class THexSearchKind { Hex, Text, Value };

// The number types the search dialog offers, in its list order.
enum class THexValueType { Byte, Word, DWord, Single, Double };

// The search settings the hex viewer window keeps between searches.
struct THexSearchInfo {
    THexSearchKind Kind = THexSearchKind::Hex;
    THexString Bytes;          // what to find, as the bytes are shown
    bool Backward = false;
    bool EntireScope = false;  // from the block's start (or end), not the caret
    // What the dialog offers again next time.
    std::string Input;
    THexValueType ValueType = THexValueType::Byte;
    bool BigEndian = false;
};

// The outcome of converting the user's input: the bytes and the hint line.
struct THexConversion {
    THexString Bytes;
    std::string Hint;  // "Valid input" when Bytes holds something
    bool Valid() const { return !Bytes.empty(); }
};

// The type name as the dialog lists it ("byte", "word", ...).
const char *HexValueTypeName(THexValueType type);

// Hex digits: blank- or comma-separated groups; a group of one digit is one
// byte, longer groups are read two digits per byte and must have an even
// number of digits. "0x" before a group is allowed.
THexConversion ConvertHexInput(const std::string &text);
// Each character (byte) of the text is one byte to find.
THexConversion ConvertTextInput(const std::string &text);
// A number of the given type, least significant byte first unless bigEndian.
// Integers may be written in decimal, or in hex after "0x" or "$".
THexConversion ConvertValueInput(const std::string &text, THexValueType type, bool bigEndian);
THexConversion ConvertSearchInput(THexSearchKind kind, const std::string &text, THexValueType type, bool bigEndian);

// "0A 1B " — every byte as two hex digits followed by a blank.
std::string HexStringToText(const THexString &bytes);

// Index of a match of pattern in data[0..size) where every data byte is taken
// XOR xorValue. Forward: the first match starting at or after from; backward:
// the last match starting at or before from. -1 when there is none (also for
// an empty pattern or one longer than the data). from may lie anywhere.
int64_t FindPattern(const uint8_t *data, int64_t size, const THexString &pattern, uint8_t xorValue, int64_t from,
                    bool backward);

// Where a search starts in a block of size bytes with the caret at caret.
// A first search from the cursor includes the caret's byte; "again" steps one
// byte past it so that repeating moves on; an entire-scope first search
// starts at the block's start (forward) or end (backward).
int64_t SearchStart(const THexSearchInfo &info, int64_t caret, int64_t size, bool again);

// Runs the search as the settings say; the match index or -1.
int64_t RunHexSearch(const THexSearchInfo &info, const uint8_t *data, int64_t size, uint8_t xorValue, int64_t caret,
                     bool again);
