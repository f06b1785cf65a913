/*
 * Opens one game file, lists its top level at once and lists deeper blocks only when they are
 * asked for. The constructor checks the path, opens the file in the session's own registry and
 * runs the analyser on the root. BlockAtPath then walks down through ChildrenOf, which fills a
 * block's own child list.
 */
#include "uFileSession.h"

#include "uErrors.h"
#include "uFileKinds.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// What a listing makes of a file of no known format is one unnamed block of
// an unknown type over the whole file. Loose files of the kinds the program
// opens (compiled Lua, say) are shown so too and stay usable.
bool formatUnrecognised(const std::string &fileName, const TAnalyzeResult &top)
{
    // The count is tested first, so top[0] is reached only when there is exactly one block.
    return top.Count() == 1 && top[0]->Spec->Index == btUnknown && top[0]->Offset == 0 && top[0]->Name.empty() &&
           !IsKnownFileKind(fileName);
}

} // namespace

TFileSession::TFileSession(const std::string &fileName, TLogger::TSink sink, uint8_t gameVersion)
    : fileName_(fileName), analyzer_(files_, log_)
{
    // Set before the analysis, as the analyser was given log_.
    log_.SetSink(std::move(sink));
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0)
        throw EDelvorinError("cannot open " + fileName + ": " +
                             (errno == ENOENT ? std::string("no such file") : std::string(std::strerror(errno))));
    if (S_ISDIR(st.st_mode))
        throw EDelvorinError("cannot open " + fileName + ": it is a folder");
    if (!S_ISREG(st.st_mode))
        throw EDelvorinError("cannot open " + fileName + ": not a regular file");
    if (!files_.OpenFile(fileName))
        throw EDelvorinError("cannot open " + fileName + ": not readable");
    // File() looks the file up in files_, so this has to come after OpenFile.
    if (gameVersion != 0)
        File().SetGameVersion(gameVersion);
    analyzer_.SetFile(fileName);
    TBlock *root = analyzer_.RootBlock();
    analyzer_.Analyze(root, root->Children);
    if (formatUnrecognised(fileName_, root->Children))
        throw EDelvorinError(fileName_ + ": format not recognised (tried four- and two-character block tags "
                                         "under the XOR keys 0x00, 0x69 and 0xFF, the earliest games' numbered "
                                         ".LFL files and the names of the file kinds the program opens)");
}

TAnalyzeResult &TFileSession::ChildrenOf(TBlock &block)
{
    // An empty list stands for "not listed yet", so a block whose analysis yields nothing is
    // analysed again at the next call.
    if (block.Children.Count() == 0 && analyzer_.HasChildren(&block))
        analyzer_.Analyze(&block, block.Children);
    return block.Children;
}

TBlock &TFileSession::BlockAtPath(const std::vector<int32_t> &path)
{
    TBlock *block = analyzer_.RootBlock();
    // An empty path gives the root. For {2, 0} the loop takes the root's third child, then that
    // block's first.
    for (int32_t position : path) {
        TAnalyzeResult &children = ChildrenOf(*block);
        if (position < 0 || position >= children.Count())
            throw EDelvorinError("the block is no longer where the file's listing had it");
        block = children[position];
    }
    return *block;
}
