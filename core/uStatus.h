#pragma once
// The busy indication of long operations: a status text, a progress bar and
// a busy cursor in the window; nothing (or a line on standard error) elsewhere.
#include <string>

class TStatus {
public:
    virtual ~TStatus() = default;
    virtual void ShowStatus(const std::string &text) { (void)text; }
    // Back to "Doing nothing in particular", normal cursor, progress at 0 of 100.
    virtual void Idle() {}
    virtual void SetProgress(int position) { (void)position; }
    virtual void SetProgressMax(int maximum) { (void)maximum; }
};

// Shows a status text for the lifetime of the object, then goes idle.
class TBusyScope {
public:
    TBusyScope(TStatus &status, const std::string &text) : status_(status) { status_.ShowStatus(text); }
    ~TBusyScope() { status_.Idle(); }
    TBusyScope(const TBusyScope &) = delete;
    TBusyScope &operator=(const TBusyScope &) = delete;

private:
    TStatus &status_;
};
