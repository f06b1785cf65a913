#pragma once
// The program's log: errors and warnings go to whatever sink the program
// connects (the log window, standard error, a test's list).
#include <functional>
#include <string>

enum class TLogLevel { Error, Warning };

class TLogger {
public:
    using TSink = std::function<void(TLogLevel, const std::string &)>;

    void Error(const std::string &message) const { write(TLogLevel::Error, message); }
    void Warning(const std::string &message) const { write(TLogLevel::Warning, message); }
    void SetSink(TSink sink) { sink_ = std::move(sink); }

private:
    void write(TLogLevel level, const std::string &message) const
    {
        if (sink_)
            sink_(level, message);
    }
    TSink sink_;
};

// One line of the log as it is shown and written:
// "[time] ERROR   : message" or "[time] WARNING : message".
std::string FormatLogLine(TLogLevel level, const std::string &time, const std::string &message);
