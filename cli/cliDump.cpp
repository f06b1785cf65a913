// delvorin-cli dump: a block's decoded bytes to a file.
#include "cliArgs.h"
#include "cliCommands.h"
#include "cliSession.h"

int RunDumpCommand(const std::vector<std::string> &words, TCliIO &io)
{
    TCliArgs args(words, {}, {"-o", "--output"});
    args.ExpectPositionals(2);
    // If both spellings are given, -o wins.
    auto output = args.Value("-o") ? args.Value("-o") : args.Value("--output");
    // Checked before the session is created, so a forgotten or empty output name is reported
    // before the input file is involved.
    if (!output || output->empty())
        throw ECliUsage("missing -o OUT");
    TCliSession session(args.Positional()[0], io.Err);
    TBlock &block = session.ResolveBlock(args.Positional()[1]);
    session.Files().SaveBlock(*output, session.FileName(), block);
    return 0;
}
