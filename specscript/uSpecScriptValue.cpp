/*
 * Builds typed values with the unused fields left at their defaults, and turns a value into
 * display text by its type group.
 */
#include "uSpecScriptValue.h"

#include "uFormat.h"

TVariable TVariable::Integer(int32_t value, uint8_t type)
{
    TVariable v;
    v.Type = type;
    v.Value = value;
    return v;
}

TVariable TVariable::String(std::string text, uint8_t type)
{
    TVariable v;
    v.Type = type;
    v.Text = std::move(text);
    return v;
}

TVariable TVariable::Float(float value)
{
    TVariable v;
    v.Type = stFloat;
    v.FloatValue = value;
    return v;
}

std::string ValueText(const TVariable &value)
{
    switch (TypeGroup(value.Type)) {
    case TTypeGroup::Integer: return std::to_string(value.Value);
    case TTypeGroup::Text: return value.Text;
    // Seven significant digits hide float rounding: 0.1f shows as 0.1, not 0.1000000015.
    case TTypeGroup::Float: return Format("%.7g", {static_cast<double>(value.FloatValue)});
    case TTypeGroup::None: break;
    }
    return {};
}
