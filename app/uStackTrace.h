#pragma once
// The call stack of an exception, recorded where it is thrown: every C++
// throw passes through a hook that keeps the last few stacks per thread,
// keyed by the thrown object.
#include <QStringList>

#include <exception>

// One line per frame ("function+0x1c (module)"), innermost first, without
// the frames of the recording itself; empty when nothing was recorded.
QStringList ThrowStackOf(const void *thrownObject);
// The address the exception was thrown from, or null.
const void *ThrowAddressOf(const void *thrownObject);

// The stack of the calling code, for reports that have no thrown object.
QStringList CurrentStack(int skipFrames = 0);

// The object a caught exception pointer holds, to look its stack up.
const void *ThrownObjectOf(const std::exception_ptr &exception);

// Turns "module(mangled+0x1c) [0x...]" into "demangled+0x1c (module)".
QString DemangleFrame(const char *symbolLine);
