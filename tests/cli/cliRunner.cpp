/*
 * Runs the command line program as a child process and returns its exit status with everything it
 * wrote. Both output streams go to files and not pipes, so a child with much output never blocks
 * on a full pipe.
 */
#include "cliRunner.h"

#include "scratchFolder.h"

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

CliResult RunCliProgram(const std::vector<std::string> &arguments)
{
    return RunCliProgram(arguments, {});
}

CliResult RunCliProgram(const std::vector<std::string> &arguments, const std::function<void(pid_t)> &whileRunning)
{
    fixtures::ScratchFolder outputs;
    const std::string out = outputs.File("out"), err = outputs.File("err");
    std::vector<char *> argv;
    std::string program = DELVORIN_CLI;
    argv.push_back(program.data());
    // execv takes pointers to writable characters, so argv points into these copies; the vector
    // must not change once the pointers are taken.
    std::vector<std::string> copies = arguments;
    for (std::string &a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    CliResult result;
    pid_t pid = ::fork();
    if (pid == 0) {
        int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = ::open("/dev/null", O_RDONLY);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::dup2(in, 0);
        // A program that hangs is killed (status 142) rather than the test.
        ::alarm(30);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // Called in the parent alone, after a successful fork and before the wait, so the process id
    // is still valid for signals.
    if (whileRunning && pid > 0)
        whileRunning(pid);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Death by a signal is reported as in a shell: signal 9 gives 137.
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.Out = readAll(out);
    result.Err = readAll(err);
    return result;
}
