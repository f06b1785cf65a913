/*
 * Opens one game file and turns a block reference given as text into a block of that file's tree.
 * The constructor checks and registers the file, then points the analyser at it. Levels of the
 * tree are listed only when a lookup first needs them and are stored in their parent block, so
 * later lookups and callers share the same blocks. A reference that parses as a number is searched
 * by offset, any other is followed as a path, and failures are raised as ECliInput.
 */
#include "cliSession.h"

#include "cliArgs.h"
#include "uTreeWalk.h"

#include <ostream>
#include <sys/stat.h>

TCliSession::TCliSession(const std::string &fileName, std::ostream &log)
    : fileName_(fileName), analyzer_(files_, log_)
{
    // The sink holds the stream by reference, so the stream must outlive the session.
    log_.SetSink([&log](TLogLevel level, const std::string &message) {
        log << (level == TLogLevel::Error ? "error: " : "warning: ") << message << "\n";
    });
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0)
        throw ECliInput("cannot open " + fileName + ": no such file");
    if (S_ISDIR(st.st_mode))
        throw ECliInput("cannot open " + fileName + ": it is a folder");
    if (!files_.OpenFile(fileName))
        throw ECliInput("cannot open " + fileName + ": not readable");
    analyzer_.SetFile(fileName);
}

void TCliSession::ApplyGameVersion(const TCliArgs &args)
{
    // The accepted range of 1 to 8 keeps the narrowing to uint8_t exact. Without the option the
    // file's version stays as it was.
    if (auto version = args.Number("--game-version", 1, 8))
        File().SetGameVersion(uint8_t(*version));
}

TAnalyzeResult &TCliSession::TopLevel()
{
    TBlock *root = analyzer_.RootBlock();
    // Analyze appends to the result, so a second run would list every block twice. The flag,
    // unlike a count, also remembers a listing that came out empty.
    if (!listed_) {
        analyzer_.Analyze(root, root->Children);
        listed_ = true;
    }
    return root->Children;
}

TAnalyzeResult &TCliSession::ChildrenOf(TBlock &block)
{
    if (block.Children.Count() == 0 && analyzer_.HasChildren(&block))
        analyzer_.Analyze(&block, block.Children);
    return block.Children;
}

TBlock *TCliSession::blockAtOffset(long long offset)
{
    TWalkGuard guard(log_);
    TAnalyzeResult *level = &TopLevel();
    for (int depth = 1;; ++depth) {
        TBlock *next = nullptr;
        // A block starting exactly at the offset wins over going deeper. Otherwise the first
        // sibling whose range holds the offset, end excluded, is opened next.
        for (const auto &child : level->Blocks) {
            if (child->Offset == offset)
                return child.get();
            if (!next && child->Offset <= offset && offset < child->End() && analyzer_.HasChildren(child.get()))
                next = child.get();
        }
        if (!next || !guard.Enter(*next, depth))
            return nullptr;
        level = &ChildrenOf(*next);
    }
}

namespace {

std::string trimTrailingBlanks(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

bool matchesStep(const TBlock &block, const std::string &step)
{
    return block.Name == step || block.Spec->Tag == step || trimTrailingBlanks(block.Spec->Tag) == step;
}

} // namespace

TBlock &TCliSession::blockAtPath(const std::string &path)
{
    TAnalyzeResult *level = &TopLevel();
    TBlock *current = nullptr;
    size_t start = 0;
    // The last step sets start one past the size to end the loop: "A/B" is read with start at 0,
    // then 2, and stops at 4.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? path.size() + 1 : slash + 1;
        long long index = 0;
        size_t bracket = step.find('[');
        if (bracket != std::string::npos && step.back() == ']') {
            // For "LFLF[1]" the bracket is at 4 and the size is 7, so one character from position
            // 5 is parsed as the index.
            auto n = ParseCliNumber(step.substr(bracket + 1, step.size() - bracket - 2));
            if (!n)
                throw ECliInput("bad index in block path step \"" + step + "\"");
            index = *n;
            step = step.substr(0, bracket);
        }
        if (current)
            level = &ChildrenOf(*current);
        TBlock *match = nullptr;
        // The index counts down only on siblings that match, because the comparison is reached
        // after matchesStep; index 1 therefore passes over the first match and takes the second.
        for (const auto &child : level->Blocks)
            if (matchesStep(*child, step) && index-- == 0) {
                match = child.get();
                break;
            }
        if (!match)
            throw ECliInput("no block \"" + path + "\" in " + fileName_);
        current = match;
    }
    // Never null here: the loop runs at least once, and each pass either sets it or throws.
    return *current;
}

TBlock &TCliSession::ResolveBlock(const std::string &reference)
{
    if (auto offset = ParseCliNumber(reference)) {
        if (TBlock *block = blockAtOffset(*offset))
            return *block;
        throw ECliInput("no block at offset " + reference + " in " + fileName_);
    }
    if (reference.empty())
        throw ECliInput("empty block reference");
    return blockAtPath(reference);
}
