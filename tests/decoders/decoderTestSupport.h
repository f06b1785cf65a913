#pragma once
// A game file built in code, written to the scratch folder, opened and listed
// for decoder tests; and the path of the shared real game files.
#include "fixtureBuilders.h"
#include "uAnalyzer.h"
#include "uErrors.h"
#include "uDecoderContext.h"
#include "uFileHandler.h"
#include "uLogger.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace dectest {

using fixtures::Bytes;

inline std::string SharedData(const std::string &relative)
{
    return std::string(DELVORIN_SHARED_DATA) + "/" + relative;
}

inline bool HaveSharedData(const std::string &relative)
{
    return std::filesystem::exists(SharedData(relative));
}

// A scratch folder of the running test's own, so that tests may run at the
// same time; created when missing.
inline std::string ScratchFolder()
{
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char &c : name)
        if (c == '/')
            c = '_';
    const std::string folder = std::string(DELVORIN_TEST_SCRATCH) + "/" + name;
    std::filesystem::create_directories(folder);
    return folder;
}

// One open file with its analyser, log and decoder context.
class TOpenFile {
public:
    // Writes the bytes to a file of that name in the test's scratch folder
    // and opens it.
    TOpenFile(const std::string &name, const Bytes &bytes)
        : analyzer_(files_, log_), context_{files_, analyzer_, log_}
    {
        path_ = ScratchFolder() + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
        fixtures::WriteFile(path_, bytes);
        open();
    }
    // Opens an existing file (a real game file).
    explicit TOpenFile(const std::string &path) : analyzer_(files_, log_), context_{files_, analyzer_, log_}
    {
        path_ = path;
        open();
    }

    const std::string &Path() const { return path_; }
    TDecoderContext &Context() { return context_; }
    TAnalyzer &Analyzer() { return analyzer_; }
    const std::vector<std::string> &Warnings() const { return warnings_; }

    // The block reached by child indexes from the root: {0, 2} is the third
    // child of the first top-level block. Listings stay in the tree.
    TBlock &At(std::initializer_list<int> path)
    {
        TBlock *block = analyzer_.RootBlock();
        for (int index : path) {
            if (block->Children.Count() == 0)
                analyzer_.AnalyzeIn(path_, block == analyzer_.RootBlock() ? nullptr : block, block->Children);
            if (index >= block->Children.Count())
                throw std::out_of_range("no such child");
            block = block->Children[index];
        }
        return *block;
    }
    // The first block with that tag, depth first, listed into the tree
    // with its children.
    TBlock *Find(const std::string &tag)
    {
        TBlock *found = find(analyzer_.RootBlock(), tag, 0);
        if (found)
            list(found);
        return found;
    }

private:
    void open()
    {
        log_.SetSink([this](TLogLevel level, const std::string &message) {
            if (level == TLogLevel::Warning)
                warnings_.push_back(message);
        });
        if (!files_.OpenFile(path_))
            throw std::runtime_error("cannot open " + path_);
        analyzer_.SetFile(path_);
    }
    void list(TBlock *block)
    {
        if (block->Children.Count() == 0 && (block == analyzer_.RootBlock() || analyzer_.HasChildren(block)))
            analyzer_.AnalyzeIn(path_, block == analyzer_.RootBlock() ? nullptr : block, block->Children);
    }
    TBlock *find(TBlock *block, const std::string &tag, int depth)
    {
        if (depth > 16)
            return nullptr;
        list(block);
        for (const auto &child : block->Children.Blocks) {
            if (child->Spec->Tag == tag)
                return child.get();
            if (TBlock *found = find(child.get(), tag, depth + 1))
                return found;
        }
        return nullptr;
    }

    std::string path_;
    TSCUMMFileHandler files_;
    TLogger log_;
    std::vector<std::string> warnings_;
    TAnalyzer analyzer_;
    TDecoderContext context_;
};

// Expects action to raise E with exactly this message.
template <class E = EDecoderError>
void ExpectError(const std::function<void()> &action, const std::string &message)
{
    try {
        action();
        ADD_FAILURE() << "no error, expected " << message;
    } catch (const E &e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

} // namespace dectest
