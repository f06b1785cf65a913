// delvorin-cli find: offsets of the blocks with a tag or name.
#include "cliArgs.h"
#include "cliCommands.h"
#include "cliSession.h"

#include <climits>
#include <ostream>

int RunFindCommand(const std::vector<std::string> &words, TCliIO &io)
{
    TCliArgs args(words, {"--all"}, {});
    args.ExpectPositionals(2);
    TCliSession session(args.Positional()[0], io.Err);
    const std::string &wanted = args.Positional()[1];
    TBlock found;
    int32_t minOffset = INT32_MIN;
    int matches = 0;
    while (session.Analyzer().FindBlock(wanted, session.FileName(), nullptr, minOffset, found, true)) {
        io.Out << found.Offset << "\n";
        ++matches;
        // The next search starts just past this match.
        if (!args.Has("--all") || found.Offset == INT32_MAX)
            break;
        minOffset = found.Offset + 1;
    }
    if (matches == 0)
        throw ECliInput("no block \"" + wanted + "\" in " + session.FileName());
    return 0;
}
