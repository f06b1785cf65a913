#include "uStackTrace.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

// The demangler of the C++ runtime; <cxxabi.h> is left out because it
// declares the throw hook below with another spelling.
extern "C" char *__cxa_demangle(const char *mangled, char *buffer, size_t *length, int *status);

namespace {
constexpr int MaxFrames = 64;
constexpr int Remembered = 8;

struct TThrowRecord {
    const void *Object = nullptr;
    void *Frames[MaxFrames];
    int Count = 0;
};

// A ring of the latest throws of this thread: an exception thrown and caught
// while another is on its way must not lose the outer one's stack.
struct TThrowRing {
    std::array<TThrowRecord, Remembered> Records;
    int Next = 0;
};

thread_local TThrowRing ring;

const TThrowRecord *FindRecord(const void *object)
{
    if (!object)
        return nullptr;
    for (int i = 1; i <= Remembered; ++i) {
        const TThrowRecord &r = ring.Records[(ring.Next - i + Remembered) % Remembered];
        if (r.Object == object)
            return &r;
    }
    return nullptr;
}

QStringList Symbolise(void *const *frames, int count)
{
    QStringList lines;
    char **symbols = backtrace_symbols(frames, count);
    for (int i = 0; i < count; ++i)
        lines.append(symbols ? DemangleFrame(symbols[i]) : QStringLiteral("0x%1").arg(quintptr(frames[i]), 0, 16));
    std::free(symbols);
    return lines;
}

using TCxaThrow = void (*)(void *, void *, void (*)(void *));
}  // namespace

// Every throw of the program and of the libraries it loads comes here first.
extern "C" [[noreturn]] void __cxa_throw(void *object, void *type, void (*destructor)(void *))
{
    TThrowRecord &r = ring.Records[ring.Next];
    ring.Next = (ring.Next + 1) % Remembered;
    r.Object = object;
    r.Count = backtrace(r.Frames, MaxFrames);
    static const TCxaThrow realThrow = reinterpret_cast<TCxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (!realThrow)
        std::abort();
    realThrow(object, type, destructor);
    __builtin_unreachable();
}

QString DemangleFrame(const char *symbolLine)
{
    // glibc's form: "module(name+0x1c) [0x...]" or "module(+0x1c) [0x...]".
    const char *open = std::strchr(symbolLine, '(');
    const char *plus = open ? std::strchr(open, '+') : nullptr;
    const char *close = plus ? std::strchr(plus, ')') : nullptr;
    if (!open || !plus || !close)
        return QString::fromLocal8Bit(symbolLine);
    const QString module = QString::fromLocal8Bit(symbolLine, open - symbolLine);
    const QString offset = QString::fromLocal8Bit(plus, close - plus);
    const std::string mangled(open + 1, plus);
    if (mangled.empty())
        return QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(close + 1).trimmed(), module);
    int status = 0;
    char *demangled = __cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    const QString name = status == 0 && demangled ? QString::fromLocal8Bit(demangled) : QString::fromStdString(mangled);
    std::free(demangled);
    return QStringLiteral("%1%2 (%3)").arg(name, offset, module);
}

QStringList ThrowStackOf(const void *thrownObject)
{
    const TThrowRecord *r = FindRecord(thrownObject);
    if (!r || r->Count <= 1)
        return {};
    // Frame 0 is the hook itself.
    return Symbolise(r->Frames + 1, r->Count - 1);
}

const void *ThrowAddressOf(const void *thrownObject)
{
    const TThrowRecord *r = FindRecord(thrownObject);
    return r && r->Count > 1 ? r->Frames[1] : nullptr;
}

QStringList CurrentStack(int skipFrames)
{
    void *frames[MaxFrames];
    const int count = backtrace(frames, MaxFrames);
    const int skip = std::min(count, skipFrames + 1);
    return Symbolise(frames + skip, count - skip);
}

const void *ThrownObjectOf(const std::exception_ptr &exception)
{
    if (!exception)
        return nullptr;
    // The exception_ptr holds a pointer to the thrown object itself.
    const void *object = nullptr;
    static_assert(sizeof(std::exception_ptr) == sizeof(void *));
    std::memcpy(&object, &exception, sizeof object);
    return object;
}
