#pragma once
// The core logger for code that also includes Qt headers: Qt defines "emit"
// as a macro, which must not touch the logger's own member of that name.
#pragma push_macro("emit")
#undef emit
#include "uLogger.h"
#pragma pop_macro("emit")
