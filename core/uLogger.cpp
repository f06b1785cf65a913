/*
 * The message goes in as an argument, so percent signs in it stay literal.
 */
#include "uLogger.h"

#include "uFormat.h"

std::string FormatLogLine(TLogLevel level, const std::string &time, const std::string &message)
{
    return Format(level == TLogLevel::Error ? "[%s] ERROR   : %s" : "[%s] WARNING : %s", {time, message});
}
