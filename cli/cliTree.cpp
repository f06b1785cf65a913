// delvorin-cli tree: the file's block tree as text or JSON.
#include "cliArgs.h"
#include "cliCommands.h"
#include "cliJson.h"
#include "cliResource.h"
#include "cliSession.h"
#include "cliText.h"
#include "uFormat.h"
#include "uTreeWalk.h"

#include <climits>

namespace {

// Prints the tree depth first: each list writes a block, asks childrenToShow for the next level
// and recurses before it moves on to the sibling. The text and JSON forms share that descent test,
// so both show the same blocks.
class TTreePrinter {
public:
    TTreePrinter(TCliSession &session, std::ostream &out, long long maxDepth, bool json)
        : session_(session), out_(out), maxDepth_(maxDepth), json_(json), guard_(session.Log()),
          resources_(ResourceIndexOf(session.Analyzer(), session.FileName()))
    {
    }

    void Print()
    {
        // Listing a whole file is what settles its XOR key (TAnalyzer::listWholeFile), so the top
        // level is fetched before either form prints the key.
        TAnalyzeResult &top = session_.TopLevel();
        if (json_) {
            out_ << "{\"file\": ";
            AppendJsonString(out_.Text(), session_.FileName());
            out_ << ", \"xor\": ";
            out_.Number(session_.File().XorKey()) << ", \"blocks\": ";
            printJsonList(top, 1);
            out_ << "}\n";
        } else {
            out_ << Format("xor: 0x%.2x", {int(session_.File().XorKey())}) << '\n';
            printTextList(top, 1);
        }
        out_.Flush();
    }

private:
    // The children of a block that the walk may show at this depth.
    TAnalyzeResult *childrenToShow(TBlock &block, int depth)
    {
        // Depth counts from 1 at the top level, so with --depth 1 the test 1 >= 1 stops every
        // descent. The guard is asked last and so sees only blocks that have children and lie
        // within the limit.
        if (depth >= maxDepth_ || !session_.Analyzer().HasChildren(&block) || !guard_.Enter(block, depth))
            return nullptr;
        return &session_.ChildrenOf(block);
    }

    // Bundle entries may point past the end of the file: marked in both forms.
    bool pastTheEnd(const TBlock &block) { return block.End() > session_.File().FileSize(); }

    void printTextList(TAnalyzeResult &blocks, int depth)
    {
        for (const auto &block : blocks.Blocks) {
            // Two spaces for each level below the top: depth 3 gives 4. A block without a name
            // shows its tag here, so the first column has text for it too.
            out_.Spaces(size_t(2 * (depth - 1))).Escaped(block->Name.empty() ? block->Spec->Tag : block->Name) << '\t';
            out_.Escaped(block->Spec->Tag) << '\t';
            out_.Number(block->Offset) << '\t';
            out_.Number(block->Size) << '\t';
            // The tab after this column is written either way, so an unidentified block leaves it
            // empty and the description stays in the sixth column.
            if (const TResourceId id = resources_.Identify(*block); id.IsKnown())
                out_.Escaped(DescribeResource(id));
            out_ << '\t' << block->Spec->Description << (pastTheEnd(*block) ? "\tpast the end of the file\n" : "\n");
            if (TAnalyzeResult *children = childrenToShow(*block, depth))
                printTextList(*children, depth + 1);
        }
    }

    void printJsonList(TAnalyzeResult &blocks, int depth)
    {
        out_ << '[';
        for (int i = 0; i < blocks.Count(); ++i) {
            TBlock &block = *blocks[i];
            out_ << (i ? ", {\"tag\": " : "{\"tag\": ");
            AppendJsonString(out_.Text(), block.Spec->Tag);
            out_ << ", \"name\": ";
            AppendJsonString(out_.Text(), block.Name);
            out_ << ", \"offset\": ";
            out_.Number(block.Offset) << ", \"size\": ";
            out_.Number(block.Size) << ", \"description\": ";
            AppendJsonString(out_.Text(), block.Spec->Description);
            if (const TResourceId id = resources_.Identify(block); id.IsKnown())
                out_ << ", \"resource\": " << ResourceJson(id);
            out_ << (pastTheEnd(block) ? ", \"past_end\": true" : "") << ", \"children\": ";
            // An empty array stands for a block without children as well as for one cut off by the
            // depth limit or the guard.
            if (TAnalyzeResult *children = childrenToShow(block, depth))
                printJsonList(*children, depth + 1);
            else
                out_ << "[]";
            out_ << '}';
        }
        out_ << ']';
    }

    TCliSession &session_;
    TTextOut out_;
    long long maxDepth_;
    bool json_;
    TWalkGuard guard_;
    const TResourceIndex &resources_;
};

} // namespace

int RunTreeCommand(const std::vector<std::string> &words, TCliIO &io)
{
    TCliArgs args(words, {"--json"}, {"--depth"});
    args.ExpectPositionals(1);
    // Without --depth the limit is LLONG_MAX, which the printer's int depth can never reach.
    long long depth = args.Number("--depth", 1, INT_MAX).value_or(LLONG_MAX);
    TCliSession session(args.Positional()[0], io.Err);
    // The printer keeps a reference to the session, so the session must outlive it.
    TTreePrinter(session, io.Out, depth, args.Has("--json")).Print();
    return 0;
}
