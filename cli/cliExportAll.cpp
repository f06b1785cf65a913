// delvorin-cli export-all: every room, object, costume, script, sound,
// charset, video, Lua chunk and bundle entry of the files into a folder each,
// on every processor.
#include "cliArgs.h"
#include "cliCommands.h"
#include "cliInterrupt.h"
#include "uErrors.h"
#include "uExportAll.h"

#include <chrono>
#include <cstdio>
#include <ostream>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// What a terminal sees: one line that keeps up with the work, with the
// messages above it. Elsewhere only the messages.
class TCliExportObserver : public TExportObserver {
public:
    TCliExportObserver(std::ostream &err, bool terminal) : err_(err), terminal_(terminal) {}

    // The message replaces the progress line, which is then drawn again below it from the last
    // known progress.
    void Message(TLogLevel level, const std::string &text) override
    {
        clearLine();
        err_ << (level == TLogLevel::Error ? "error: " : "warning: ") << text << "\n";
        if (terminal_)
            draw();
        err_.flush();
    }

    void Progress(const TExportProgress &progress) override
    {
        // Kept because Message has to redraw the line without being given new progress.
        last_ = progress;
        if (!terminal_)
            return;
        draw();
        err_.flush();
    }

    // Leaves the terminal's line for the summary.
    void Finish()
    {
        clearLine();
        err_.flush();
    }

private:
    void clearLine()
    {
        // The carriage return goes back to the first column and the escape sequence erases from
        // there to the end of the line. Nothing is sent unless a line is on display.
        if (terminal_ && drawn_)
            err_ << "\r\x1b[K";
        drawn_ = false;
    }

    void draw()
    {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        char head[96];
        std::snprintf(head, sizeof head, "%lld/%lld  %.1f s  %lld failed  ", static_cast<long long>(last_.Done),
                      static_cast<long long>(last_.Total), elapsed, static_cast<long long>(last_.Failed));
        std::string line = head + last_.Current;
        // The line is kept one short of the width, 79 bytes on 80 columns, so that it does not
        // wrap: the erase sequence clears a single row, and a wrapped line would leave remains
        // behind. The length is counted in bytes, not characters.
        if (line.size() >= width())
            line.resize(width() - 1);
        err_ << "\r\x1b[K" << line;
        drawn_ = true;
    }

    size_t width() const
    {
        winsize size{};
        // Falls back to 80 columns when the size cannot be read or is 20 or less, so width() - 1
        // in draw cannot wrap around.
        return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 20 ? size.ws_col : 80;
    }

    std::ostream &err_;
    bool terminal_;
    bool drawn_ = false;
    TExportProgress last_;
    // Starts with the observer, so the time shown includes the planning. A steady clock is not
    // moved by changes to the system time.
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

TExportRequest requestOf(const TCliArgs &args)
{
    TExportRequest request;
    request.Files = args.Positional();
    if (request.Files.empty())
        throw ECliUsage("missing FILE");
    auto output = args.Value("-o") ? args.Value("-o") : args.Value("--output");
    if (!output || output->empty())
        throw ECliUsage("missing -o DIR");
    request.OutputFolder = *output;
    // A bad list of kinds or script forms is a mistake in the words, so the library's error is
    // passed on as a usage error and ends with status 1, not 2.
    try {
        if (auto kinds = args.Value("--only"))
            request.Options.Kinds = ParseExportKinds(*kinds);
        if (auto forms = args.Value("--scripts"))
            request.Options.ScriptForms = ParseScriptForms(*forms);
    } catch (const EDelvorinError &e) {
        throw ECliUsage(e.what());
    }
    // Both ranges begin at 1, so 0 can only mean that the option was not given.
    request.Options.GameVersion = uint8_t(args.Number("--game-version", 1, 8).value_or(0));
    request.Jobs = int32_t(args.Number("--jobs", 1, 1024).value_or(0));
    request.Force = args.Has("--force");
    return request;
}

void printManifests(const std::vector<std::string> &manifests, std::ostream &out)
{
    // A single manifest is printed as it is, without an array around it, so the shape of the JSON
    // depends on how many there are.
    if (manifests.size() == 1) {
        out << manifests.front();
        return;
    }
    out << "[";
    // Two manifests A and B become "[", A, a comma, B and "]" on lines of their own. The substr
    // drops the last character of each so that the comma can follow directly, which relies on that
    // character being a line end.
    for (size_t n = 0; n < manifests.size(); ++n)
        out << (n ? ",\n" : "\n") << manifests[n].substr(0, manifests[n].size() - 1);
    out << "\n]\n";
}

} // namespace

int RunExportAllCommand(const std::vector<std::string> &words, TCliIO &io)
{
    const TCliArgs args(words, {"--json", "--force"},
                        {"-o", "--output", "--only", "--jobs", "--scripts", "--game-version"});
    TExportAll exportAll(requestOf(args));
    TCliExportObserver observer(io.Err, ::isatty(STDERR_FILENO) == 1);
    // Declared before Plan and kept to the end of the function, so it spans both the planning and
    // the run.
    const TInterruptScope interruptible;
    // Only a refusal while planning is turned into a usage error with the hint about --force;
    // other exceptions go on to RunCli unchanged.
    try {
        exportAll.Plan(observer);
    } catch (const EExportRefused &e) {
        throw ECliUsage(std::string(e.what()) + "; --force replaces them");
    }
    const TExportSummary summary = exportAll.Run(TInterruptScope::Flag(), observer);
    observer.Finish();
    if (args.Has("--json"))
        printManifests(summary.Manifests, io.Out);
    // With --json the output stream carries nothing but the manifests, so it can be fed to a
    // parser; the summary moves to the error stream.
    std::ostream &said = args.Has("--json") ? io.Err : io.Out;
    char line[160];
    std::snprintf(line, sizeof line, "%s: %lld files written (%lld bytes, %lld with damage), %lld failed, %.2f s\n",
                  summary.Cancelled ? "cancelled" : "done", static_cast<long long>(summary.Written),
                  static_cast<long long>(summary.Bytes), static_cast<long long>(summary.Damaged),
                  static_cast<long long>(summary.Failed), summary.Seconds);
    said << line;
    // Cancelling takes precedence over failures. 130 is the shell's usual status for a program
    // ended by an interrupt, 128 plus signal 2.
    if (summary.Cancelled)
        return 130;
    // A file written with damage also counts against the status, even if nothing failed outright.
    return summary.Failed > 0 || summary.Damaged > 0 ? 2 : 0;
}
