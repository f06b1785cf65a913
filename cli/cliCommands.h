#pragma once
// The commands of delvorin-cli. Each command is one entry of the table in
// cliCommands.cpp and one file with its run function.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

struct TCliIO {
    std::ostream &Out;
    std::ostream &Err;
};

struct TCliCommand {
    std::string Name;
    std::string Usage;    // arguments, after the command's name
    std::string Summary;  // one line for the command list
    // Runs with the words after the command's name; returns the exit status.
    // Raises ECliUsage for bad words and ECliInput for bad input.
    std::function<int(const std::vector<std::string> &words, TCliIO &io)> Run;
};

const std::vector<TCliCommand> &CliCommands();

// The whole program: dispatches to a command and maps failures to exit codes
// (0 success, 1 usage, 2 bad input), always with one line on standard error.
int RunCli(const std::vector<std::string> &arguments, TCliIO &io);

// The commands' run functions.
int RunTreeCommand(const std::vector<std::string> &words, TCliIO &io);
int RunFindCommand(const std::vector<std::string> &words, TCliIO &io);
int RunDumpCommand(const std::vector<std::string> &words, TCliIO &io);
int RunInfoCommand(const std::vector<std::string> &words, TCliIO &io);
int RunExportCommand(const std::vector<std::string> &words, TCliIO &io);
int RunExportAllCommand(const std::vector<std::string> &words, TCliIO &io);
int RunCodecsCommand(const std::vector<std::string> &words, TCliIO &io);
int RunInspectCommand(const std::vector<std::string> &words, TCliIO &io);
int RunNoteCommand(const std::vector<std::string> &words, TCliIO &io);
int RunStringsCommand(const std::vector<std::string> &words, TCliIO &io);
