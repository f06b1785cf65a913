#pragma once
// A small JSON value for what decoders report about a block: objects keep
// their keys in the order they were set, so output reads as it was built.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A JSON string literal, quotes included. Bytes of 80h and above are read as
// Latin-1 characters, as the games store names, so the output is valid UTF-8.
std::string JsonString(std::string_view text);
// The same literal appended to out; runs with nothing to escape are copied
// whole.
void AppendJsonString(std::string &out, std::string_view text);

class TJson {
public:
    using TArray = std::vector<TJson>;
    using TObject = std::vector<std::pair<std::string, TJson>>;

    TJson() = default;  // null
    TJson(bool value) : value_(value) {}
    TJson(int32_t value) : value_(int64_t(value)) {}
    TJson(int64_t value) : value_(value) {}
    TJson(double value) : value_(value) {}
    TJson(std::string value) : value_(std::move(value)) {}
    TJson(const char *value) : value_(std::string(value)) {}

    static TJson Array() { return TJson(TArray{}); }
    static TJson Object() { return TJson(TObject{}); }

    // The member of that key, added as null when missing; a null value
    // becomes an object first.
    TJson &operator[](const std::string &key);
    // Appends to an array (a null value becomes an array first); returns the
    // new element.
    TJson &Push(TJson value);

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsObject() const { return std::holds_alternative<TObject>(value_); }
    bool IsArray() const { return std::holds_alternative<TArray>(value_); }
    // Members of an object (empty for other values).
    const TObject &Members() const;
    // Elements of an array (empty for other values).
    const TArray &Elements() const;

    // Compact JSON text.
    std::string Dump() const;
    // A scalar as plain text (strings without quotes); containers as JSON.
    std::string Text() const;

private:
    explicit TJson(TArray value) : value_(std::move(value)) {}
    explicit TJson(TObject value) : value_(std::move(value)) {}

    std::variant<std::monostate, bool, int64_t, double, std::string, TArray, TObject> value_;
};
