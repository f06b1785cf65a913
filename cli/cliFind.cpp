// delvorin-cli find: offsets of the blocks with a tag or name, or of a
// resource of the game.
#include "cliArgs.h"
#include "cliCommands.h"
#include "cliSession.h"
#include "uResourceIndex.h"

#include <climits>
#include <ostream>

int RunFindCommand(const std::vector<std::string> &words, TCliIO &io)
{
    TCliArgs args(words, {"--all"}, {});
    args.ExpectPositionals(2);
    TCliSession session(args.Positional()[0], io.Err);
    const std::string &wanted = args.Positional()[1];
    if (LooksLikeResourceAddress(wanted)) {
        io.Out << session.ResolveBlock(wanted).Offset << "\n";
        return 0;
    }
    int32_t matches = 0;
    if (args.Has("--all")) {
        // One walk, whatever the number of matches.
        matches = session.Analyzer().FindEveryBlock(wanted, session.FileName(), nullptr,
                                                    [&](const TBlock &block) { io.Out << block.Offset << "\n"; });
    } else {
        TBlock found;
        if (session.Analyzer().FindBlock(wanted, session.FileName(), nullptr, INT32_MIN, found, true)) {
            io.Out << found.Offset << "\n";
            matches = 1;
        }
    }
    if (matches == 0)
        throw ECliInput("no block \"" + wanted + "\" in " + session.FileName());
    return 0;
}
