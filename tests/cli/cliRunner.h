#pragma once
// Runs delvorin-cli as a separate process and collects what it says.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

struct CliResult {
    int Status = -1;
    std::string Out;
    std::string Err;
};

CliResult RunCliProgram(const std::vector<std::string> &arguments);

// The same, calling whileRunning with the program's process id once it has
// started (to signal it, say), before waiting for it to end.
CliResult RunCliProgram(const std::vector<std::string> &arguments, const std::function<void(pid_t)> &whileRunning);
