/*
 * Lists one level of a block tree per call and probes the listed children for their expand marks;
 * both steps first make this builder's file current again, because the analyser is held by
 * reference and others may have switched it.
 */
#include "uTreeBuilder.h"

#include <QWidget>

#include <optional>

namespace {

// Pauses a widget's repainting for the lifetime of the object.
class TRepaintPause {
public:
    // Remembers the earlier state, so a pause inside another does not switch repainting back on
    // early.
    explicit TRepaintPause(QWidget *widget) : widget_(widget), wasEnabled_(widget && widget->updatesEnabled())
    {
        if (widget_)
            widget_->setUpdatesEnabled(false);
    }
    ~TRepaintPause()
    {
        if (widget_)
            widget_->setUpdatesEnabled(wasEnabled_);
    }
    TRepaintPause(const TRepaintPause &) = delete;
    TRepaintPause &operator=(const TRepaintPause &) = delete;

private:
    QWidget *widget_;
    bool wasEnabled_;
};

}  // namespace

TTreeBuilder::TTreeBuilder(QWidget *tree, TAnalyzer &analyzer, TStatus &status, std::string fileName)
    : tree_(tree), analyzer_(analyzer), status_(status), fileName_(std::move(fileName))
{
    analyzer_.SetFile(fileName_);
}

int TTreeBuilder::Build(TBlock &block)
{
    std::optional<TBusyScope> busy;
    if (quiet_ == 0)
        busy.emplace(status_, "Analyzing");
    TRepaintPause pause(quiet_ == 0 ? tree_ : nullptr);
    analyzer_.SetFile(fileName_);
    if (!analyzer_.HasChildren(&block))
        return 0;
    // Collected in a local first: if Analyze throws, the block keeps its previous children.
    TAnalyzeResult children;
    analyzer_.Analyze(&block, children);
    block.Children = std::move(children);
    return block.Children.Count();
}

std::vector<bool> TTreeBuilder::ProbeChildren(TBlock &block)
{
    analyzer_.SetFile(fileName_);
    std::vector<bool> result;
    result.reserve(block.Children.Blocks.size());
    // Result i belongs to Children.Blocks[i], so callers must not reorder the blocks in between.
    for (const auto &child : block.Children.Blocks)
        result.push_back(analyzer_.HasChildren(child.get()));
    return result;
}
