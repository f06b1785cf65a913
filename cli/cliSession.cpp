/*
 * Turns a block reference typed by the user into a block of the session's tree. ResolveBlock tells
 * the three forms apart; a resource address is first looked up in the resource index and then
 * handled as an offset with a type. Offsets are searched level by level, paths followed step by
 * step, and both list children only when they get to them. ECliUsage reports a reference that is
 * malformed or names an unknown resource, ECliInput a block that the file does not have.
 */
#include "cliSession.h"

#include "cliArgs.h"
#include "uErrors.h"
#include "uResourceIndex.h"
#include "uTreeWalk.h"

#include <algorithm>
#include <ostream>
#include <vector>

// The log callback keeps a reference to the stream, which must therefore outlive the session. Any
// level other than an error is written as a warning.
TCliSession::TCliSession(const std::string &fileName, std::ostream &log)
    : session_(fileName, [&log](TLogLevel level, const std::string &message) {
          log << (level == TLogLevel::Error ? "error: " : "warning: ") << message << "\n";
      })
{
}

void TCliSession::ApplyGameVersion(const TCliArgs &args)
{
    // The range 1 to 8 fits the one-byte version. Without the option the file keeps the version it
    // has.
    if (auto version = args.Number("--game-version", 1, 8))
        File().SetGameVersion(uint8_t(*version));
}

namespace {

// Bundle entries lie wherever their directory points, outside their bundle
// too; other blocks' children lie inside them.
bool childrenMayLieOutside(const TBlock &block)
{
    return block.Spec->ChildLayout == clLongNameBundle || block.Spec->ChildLayout == clShortNameBundle;
}

} // namespace

TBlock *TCliSession::blockAtOffset(long long offset, int type)
{
    // A block's children lie inside it, but in a damaged file a child's size
    // can reach past its parent's end and its own children lie there. So the
    // walk first enters only the blocks that hold the offset; when that finds
    // nothing, it enters every block, as the tree listing does.
    if (TBlock *found = findAtOffset(offset, type, false))
        return found;
    // This walk makes a guard of its own, so blocks entered by the first walk do not count against
    // it.
    return findAtOffset(offset, type, true);
}

TBlock *TCliSession::findAtOffset(long long offset, int type, bool enterEveryBlock)
{
    // Level by level, so that the outermost block starting there is found.
    TWalkGuard guard(Log());
    std::vector<TAnalyzeResult *> level{&TopLevel()};
    for (int depth = 1; !level.empty(); ++depth) {
        std::vector<TAnalyzeResult *> next;
        for (TAnalyzeResult *blocks : level)
            for (const auto &child : blocks->Blocks) {
                // With a type given, an outer block of another type at the same offset is passed
                // over but still entered below, so a match inside it can be found.
                if (child->Offset == offset && (type < 0 || child->Spec->Index == type))
                    return child.get();
                // The end is exclusive: an offset equal to it belongs to whatever follows the
                // block.
                const bool inside = child->Offset <= offset && offset < child->End();
                const bool mayHold = inside || enterEveryBlock || childrenMayLieOutside(*child);
                // The guard is asked last, so it only hears of blocks that are really about to be
                // entered.
                if (mayHold && Analyzer().HasChildren(child.get()) &&
                    guard.Enter(*child, depth))
                    next.push_back(&ChildrenOf(*child));
            }
        level = std::move(next);
    }
    return nullptr;
}

namespace {

std::string trimTrailingBlanks(std::string text)
{
    // Lets a tag padded with blanks be typed without them: "AB  " is matched by "AB".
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
    // The same guard as offsets and whole-tree walks: both reach the same blocks.
    TWalkGuard guard(Log());
    // Each round cuts one step off the path, enters the block found before it and picks the
    // matching child.
    TAnalyzeResult *level = &TopLevel();
    TBlock *current = nullptr;
    size_t start = 0;
    for (int depth = 1; start <= path.size(); ++depth) {
        size_t slash = path.find('/', start);
        std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // After the last step start goes past the path's size, which ends the loop. A path ending
        // in a slash leaves start equal to the size, so one more round runs and reports the empty
        // step.
        start = slash == std::string::npos ? path.size() + 1 : slash + 1;
        long long index = 0;
        size_t bracket = step.find('[');
        // For "LFLF[1]" the bracket is at 4 and the size 7, so one character from position 5 is
        // the index and "LFLF" remains as the step. Without a closing bracket at the end the text
        // counts as part of the name.
        if (bracket != std::string::npos && step.back() == ']') {
            auto n = ParseCliNumber(step.substr(bracket + 1, step.size() - bracket - 2));
            if (!n)
                throw ECliInput("bad index in block path step \"" + step + "\"");
            index = *n;
            step = step.substr(0, bracket);
        }
        if (step.empty())
            throw ECliUsage("the block path \"" + path + "\" has an empty step");
        // Children are listed only when a further step asks for them, so the last block of a path
        // need not have any. The depth passed is that of the current block, counted from 1 as in
        // findAtOffset.
        if (current) {
            if (!Analyzer().HasChildren(current) || !guard.Enter(*current, depth - 1))
                throw ECliInput("no block \"" + path + "\" in " + FileName());
            level = &ChildrenOf(*current);
        }
        TBlock *match = nullptr;
        for (const auto &child : level->Blocks)
            if (matchesStep(*child, step) && index-- == 0) {
                match = child.get();
                break;
            }
        if (!match)
            throw ECliInput("no block \"" + path + "\" in " + FileName());
        current = match;
    }
    return *current;
}

namespace {

// What a command is told when the file holds no resource of that number.
std::string missingResource(const TResourceIndex &index, const TResourceAddress &address, const std::string &file)
{
    const std::string plural = std::string(ResourceKindWord(address.Kind)) + "s";
    const std::string missing = "no " + DescribeAddress(address) + " in " + file + "; ";
    // A local script is addressed by room and number, so a wrong room is told apart from a wrong
    // number in a room that exists. The binary search needs the room numbers in ascending order.
    if (address.Kind == TResourceKind::LocalScript) {
        const std::vector<int32_t> rooms = index.Numbers(TResourceKind::Room);
        if (!std::binary_search(rooms.begin(), rooms.end(), address.Room))
            return missing + "its rooms: " + DescribeNumbers(rooms);
        return missing + "the local scripts of room " + std::to_string(address.Room) + ": " +
               DescribeNumbers(index.Numbers(address.Kind, address.Room));
    }
    const std::vector<int32_t> numbers = index.Numbers(address.Kind);
    if (numbers.empty())
        return missing + "its tables number no " + plural;
    if (address.Kind == TResourceKind::EntryScript || address.Kind == TResourceKind::ExitScript)
        return missing + "the rooms with " + plural + ": " + DescribeNumbers(numbers);
    return missing + "its " + plural + ": " + DescribeNumbers(numbers);
}

} // namespace

TBlock &TCliSession::blockOfResource(const std::string &text)
{
    TResourceAddress address;
    try {
        // A malformed address is the user's mistake, so the parser's error is passed on as a usage
        // error with the same text.
        address = ParseResourceAddress(text);
    } catch (const EDelvorinError &e) {
        throw ECliUsage(e.what());
    }
    const TResourceIndex &index = ResourceIndexOf(Analyzer(), FileName());
    const std::optional<TResourcePlace> place = index.Locate(address);
    if (!place)
        throw ECliUsage(missingResource(index, address, FileName()));
    // The type matters here: without it an enclosing block that starts at the same offset would be
    // returned instead.
    if (TBlock *block = blockAtOffset(place->Offset, place->Type))
        return *block;
    throw ECliInput("the " + DescribeAddress(address) + " of " + FileName() + " lies at " +
                    std::to_string(place->Offset) + ", where no block of its type is listed");
}

TBlock &TCliSession::ResolveBlock(const std::string &reference)
{
    // The order decides ambiguous references. A bare number is taken as an offset, so a top-level
    // block whose name is a number cannot be reached by that name alone.
    if (LooksLikeResourceAddress(reference))
        return blockOfResource(reference);
    if (auto offset = ParseCliNumber(reference)) {
        if (TBlock *block = blockAtOffset(*offset))
            return *block;
        throw ECliInput("no block at offset " + reference + " in " + FileName());
    }
    // It has the form of a number but could not be parsed as one; without this check it would be
    // looked up as a path and reported as a missing block.
    if (LooksLikeCliNumber(reference))
        throw ECliUsage("offset " + reference + " is out of range");
    if (reference.empty())
        throw ECliUsage("empty block reference");
    return blockAtPath(reference);
}
