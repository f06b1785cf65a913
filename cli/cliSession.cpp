#include "cliSession.h"

#include "cliArgs.h"
#include "uErrors.h"
#include "uFileKinds.h"
#include "uResourceIndex.h"
#include "uTreeWalk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <vector>
#include <sys/stat.h>

TCliSession::TCliSession(const std::string &fileName, std::ostream &log)
    : fileName_(fileName), analyzer_(files_, log_)
{
    log_.SetSink([&log](TLogLevel level, const std::string &message) {
        log << (level == TLogLevel::Error ? "error: " : "warning: ") << message << "\n";
    });
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0)
        throw ECliInput("cannot open " + fileName + ": " +
                        (errno == ENOENT ? std::string("no such file") : std::string(std::strerror(errno))));
    if (S_ISDIR(st.st_mode))
        throw ECliInput("cannot open " + fileName + ": it is a folder");
    if (!S_ISREG(st.st_mode))
        throw ECliInput("cannot open " + fileName + ": not a regular file");
    if (!files_.OpenFile(fileName))
        throw ECliInput("cannot open " + fileName + ": not readable");
    analyzer_.SetFile(fileName);
    TopLevel();
}

void TCliSession::ApplyGameVersion(const TCliArgs &args)
{
    if (auto version = args.Number("--game-version", 1, 8))
        File().SetGameVersion(uint8_t(*version));
}

namespace {

// What a listing makes of a file of no known format is one unnamed block of
// an unknown type over the whole file. Loose files of the kinds the program
// opens (compiled Lua, say) are shown so too and stay usable.
bool formatUnrecognised(const std::string &fileName, const TAnalyzeResult &top)
{
    return top.Count() == 1 && top[0]->Spec->Index == btUnknown && top[0]->Offset == 0 && top[0]->Name.empty() &&
           !IsKnownFileKind(fileName);
}

} // namespace

TAnalyzeResult &TCliSession::TopLevel()
{
    TBlock *root = analyzer_.RootBlock();
    if (!listed_) {
        analyzer_.Analyze(root, root->Children);
        listed_ = true;
        if (formatUnrecognised(fileName_, root->Children))
            throw ECliInput(fileName_ + ": format not recognised (tried four- and two-character block tags "
                                        "under the XOR keys 0x00, 0x69 and 0xFF, the earliest games' numbered "
                                        ".LFL files and the names of the file kinds the program opens)");
    }
    return root->Children;
}

TAnalyzeResult &TCliSession::ChildrenOf(TBlock &block)
{
    if (block.Children.Count() == 0 && analyzer_.HasChildren(&block))
        analyzer_.Analyze(&block, block.Children);
    return block.Children;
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
    return findAtOffset(offset, type, true);
}

TBlock *TCliSession::findAtOffset(long long offset, int type, bool enterEveryBlock)
{
    // Level by level, so that the outermost block starting there is found.
    TWalkGuard guard(log_);
    std::vector<TAnalyzeResult *> level{&TopLevel()};
    for (int depth = 1; !level.empty(); ++depth) {
        std::vector<TAnalyzeResult *> next;
        for (TAnalyzeResult *blocks : level)
            for (const auto &child : blocks->Blocks) {
                if (child->Offset == offset && (type < 0 || child->Spec->Index == type))
                    return child.get();
                const bool inside = child->Offset <= offset && offset < child->End();
                const bool mayHold = inside || enterEveryBlock || childrenMayLieOutside(*child);
                if (mayHold && analyzer_.HasChildren(child.get()) &&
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
    TWalkGuard guard(log_);
    TAnalyzeResult *level = &TopLevel();
    TBlock *current = nullptr;
    size_t start = 0;
    for (int depth = 1; start <= path.size(); ++depth) {
        size_t slash = path.find('/', start);
        std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? path.size() + 1 : slash + 1;
        long long index = 0;
        size_t bracket = step.find('[');
        if (bracket != std::string::npos && step.back() == ']') {
            auto n = ParseCliNumber(step.substr(bracket + 1, step.size() - bracket - 2));
            if (!n)
                throw ECliInput("bad index in block path step \"" + step + "\"");
            index = *n;
            step = step.substr(0, bracket);
        }
        if (step.empty())
            throw ECliUsage("the block path \"" + path + "\" has an empty step");
        if (current) {
            if (!analyzer_.HasChildren(current) || !guard.Enter(*current, depth - 1))
                throw ECliInput("no block \"" + path + "\" in " + fileName_);
            level = &ChildrenOf(*current);
        }
        TBlock *match = nullptr;
        for (const auto &child : level->Blocks)
            if (matchesStep(*child, step) && index-- == 0) {
                match = child.get();
                break;
            }
        if (!match)
            throw ECliInput("no block \"" + path + "\" in " + fileName_);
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
        address = ParseResourceAddress(text);
    } catch (const EDelvorinError &e) {
        throw ECliUsage(e.what());
    }
    const TResourceIndex &index = ResourceIndexOf(analyzer_, fileName_);
    const std::optional<TResourcePlace> place = index.Locate(address);
    if (!place)
        throw ECliUsage(missingResource(index, address, fileName_));
    if (TBlock *block = blockAtOffset(place->Offset, place->Type))
        return *block;
    throw ECliInput("the " + DescribeAddress(address) + " of " + fileName_ + " lies at " +
                    std::to_string(place->Offset) + ", where no block of its type is listed");
}

TBlock &TCliSession::ResolveBlock(const std::string &reference)
{
    if (LooksLikeResourceAddress(reference))
        return blockOfResource(reference);
    if (auto offset = ParseCliNumber(reference)) {
        if (TBlock *block = blockAtOffset(*offset))
            return *block;
        throw ECliInput("no block at offset " + reference + " in " + fileName_);
    }
    if (LooksLikeCliNumber(reference))
        throw ECliUsage("offset " + reference + " is out of range");
    if (reference.empty())
        throw ECliUsage("empty block reference");
    return blockAtPath(reference);
}
