#pragma once
// The program's message formatting (uFormat.h) for texts of the windows.
#include "uFormat.h"

#include <QString>
#include <string>

inline QString FormatText(const std::string &fmt, std::initializer_list<FmtArg> args = {})
{
    return QString::fromStdString(Format(fmt, args));
}

// A window text as a formatting argument.
inline std::string Arg(const QString &text) { return text.toStdString(); }
