#pragma once
// The script blocks of a real game file, for the tests that read every
// script of the shared games.
#include "decoderTestSupport.h"
#include "uBlockTypeIndex.h"

#include <vector>

namespace dectest {

inline bool IsScriptBlock(const TBlock &block)
{
    const uint8_t type = block.Spec->Index;
    return type == btSCRP || type == btLSCR || type == btENCD || type == btEXCD || type == btVERB;
}

// Every script block of the file, in file order (listed into its tree).
inline std::vector<TBlock *> ScriptBlocksOf(TOpenFile &file)
{
    std::vector<TBlock *> scripts;
    TAnalyzer &analyzer = file.Analyzer();
    std::function<void(TBlock *, int)> walk = [&](TBlock *block, int depth) {
        if (depth > 8)
            return;
        const bool root = block == analyzer.RootBlock();
        if (block->Children.Count() == 0 && (root || analyzer.HasChildren(block)))
            analyzer.AnalyzeIn(file.Path(), root ? nullptr : block, block->Children);
        for (const auto &child : block->Children.Blocks) {
            if (IsScriptBlock(*child))
                scripts.push_back(child.get());
            walk(child.get(), depth + 1);
        }
    };
    walk(analyzer.RootBlock(), 0);
    return scripts;
}

} // namespace dectest
