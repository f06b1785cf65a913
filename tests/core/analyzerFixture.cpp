/*
 * Gives analyser tests a scratch file that is opened and made the analyser's current one, turns
 * its block listing into short strings, and gathers what is logged in one vector that the tests
 * can search.
 */
#include "analyzerFixture.h"

AnalyzerTest::AnalyzerTest()
{
    // The level is dropped, so warnings holds each message that reaches the sink, in the order
    // logged.
    log.SetSink([this](TLogLevel, const std::string &message) { warnings.push_back(message); });
}

std::string AnalyzerTest::Open(const std::string &name, const fixtures::Bytes &bytes)
{
    std::string path = scratch.File(name);
    fixtures::WriteFile(path, bytes);
    OpenExisting(path);
    return path;
}

void AnalyzerTest::OpenExisting(const std::string &path)
{
    // A failed open is reported with the path, but SetFile still runs.
    EXPECT_TRUE(files.OpenFile(path)) << path;
    analyzer.SetFile(path);
}

TAnalyzeResult AnalyzerTest::List(TBlock *block)
{
    TAnalyzeResult result;
    analyzer.Analyze(block, result);
    return result;
}

std::vector<std::string> AnalyzerTest::Describe(const TAnalyzeResult &result)
{
    std::vector<std::string> out;
    // A block with a name gets it in front of the tag, as in "name:TAG@8+120"; without one the
    // text starts with the tag.
    for (const auto &b : result.Blocks)
        out.push_back((b->Name.empty() ? b->Spec->Tag : b->Name + ":" + b->Spec->Tag) + "@" +
                      std::to_string(b->Offset) + "+" + std::to_string(b->Size));
    return out;
}

bool AnalyzerTest::LoggedWarningContaining(const std::string &text) const
{
    for (const std::string &w : warnings)
        if (w.find(text) != std::string::npos)
            return true;
    return false;
}
