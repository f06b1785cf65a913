/*
 * Builds JSON values and writes them as text. operator[] and Push grow a tree in place, turning a
 * null value into an object or array on first use. Dump visits the tree recursively and sends
 * strings and keys through JsonString for quoting and escaping.
 */
#include "uJson.h"

#include <cmath>
#include <cstdio>

namespace {

bool needsJsonEscape(unsigned char c)
{
    return c < 0x20 || c >= 0x7F || c == '"' || c == '\\';
}

} // namespace

void AppendJsonString(std::string &out, std::string_view text)
{
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!needsJsonEscape(c))
            continue;
        // Copies the plain run before this byte. For ab, a newline and cd, ab is copied here and
        // cd after the loop.
        out.append(text, from, i - from);
        from = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
            const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            out.append(escaped, sizeof escaped);
        }
        }
    }
    out.append(text, from, text.size() - from);
    out += '"';
}

std::string JsonString(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    AppendJsonString(out, text);
    return out;
}

// Keys are searched one by one, and a repeated key gives the member already there. Adding a member
// may move the others, which ends references returned earlier. A value that is neither null nor an
// object raises std::bad_variant_access.
TJson &TJson::operator[](const std::string &key)
{
    if (IsNull())
        value_ = TObject{};
    TObject &members = std::get<TObject>(value_);
    for (auto &member : members)
        if (member.first == key)
            return member.second;
    members.emplace_back(key, TJson());
    return members.back().second;
}

TJson &TJson::Push(TJson value)
{
    if (IsNull())
        value_ = TArray{};
    // Raises std::bad_variant_access for a value of another kind. The reference returned lasts
    // only until a later Push moves the elements.
    TArray &elements = std::get<TArray>(value_);
    elements.push_back(std::move(value));
    return elements.back();
}

const TJson::TObject &TJson::Members() const
{
    static const TObject none;
    return IsObject() ? std::get<TObject>(value_) : none;
}

const TJson::TArray &TJson::Elements() const
{
    static const TArray none;
    return IsArray() ? std::get<TArray>(value_) : none;
}

std::string TJson::Text() const
{
    if (const auto *text = std::get_if<std::string>(&value_))
        return *text;
    return Dump();
}

std::string TJson::Dump() const
{
    struct TWriter {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool value) const { return value ? "true" : "false"; }
        std::string operator()(int64_t value) const { return std::to_string(value); }
        std::string operator()(double value) const
        {
            // JSON has no spelling for NaN or infinity.
            if (!std::isfinite(value))
                return "null";
            char text[32];
            // Seventeen significant digits let a double read back unchanged, so 0.1 becomes
            // 0.10000000000000001.
            std::snprintf(text, sizeof text, "%.17g", value);
            return text;
        }
        std::string operator()(const std::string &value) const { return JsonString(value); }
        std::string operator()(const TArray &elements) const
        {
            std::string out = "[";
            for (size_t i = 0; i < elements.size(); ++i) {
                if (i)
                    out += ',';
                out += elements[i].Dump();
            }
            return out + "]";
        }
        std::string operator()(const TObject &members) const
        {
            std::string out = "{";
            for (size_t i = 0; i < members.size(); ++i) {
                if (i)
                    out += ',';
                out += JsonString(members[i].first);
                out += ':';
                out += members[i].second.Dump();
            }
            return out + "}";
        }
    };
    return std::visit(TWriter{}, value_);
}
