#pragma once
// Runs delvorin-cli as a separate process and collects what it says.
#include <string>
#include <vector>

struct CliResult {
    int Status = -1;
    std::string Out;
    std::string Err;
};

CliResult RunCliProgram(const std::vector<std::string> &arguments);
