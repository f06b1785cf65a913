#pragma once
// Ctrl+C (and a polite kill) during a long command: while a scope lives, the
// signal only sets a flag that the work asks between its pieces, so that it
// can stop with nothing half-written left behind.
#include <atomic>

class TInterruptScope {
public:
    TInterruptScope();
    ~TInterruptScope();
    TInterruptScope(const TInterruptScope &) = delete;
    TInterruptScope &operator=(const TInterruptScope &) = delete;

    // Set once the signal came; safe to read from any thread.
    static const std::atomic<bool> &Flag();
    static bool Interrupted() { return Flag().load(); }

private:
    void (*previousInterrupt_)(int);
    void (*previousTerminate_)(int);
};
