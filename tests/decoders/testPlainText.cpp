// Text entries of bundles shown line by line.
#include "decoderPlainText.h"
#include "decoderTestSupport.h"

using namespace dectest;
using namespace fixtures;

namespace {

// CR, LF and CR LF each end one line, but LF CR counts as two ends. An end at the very end of the
// text opens no further line, so "a\r\n" is one line, while empty text gives none.
TEST(PlainText, SplitsAtEveryLineEnd)
{
    // The text with a zero byte is built with its length, because a plain literal would stop at
    // the zero.
    struct {
        std::string Text;
        std::vector<std::string> Lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\nthree\rfour", {"one", "two", "three", "four"}},
        {"a\r\n", {"a"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
        {"\r\n", {""}},
        {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
        {"caf\xE9\n", {"caf\xE9"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitTextLines(c.Text), c.Lines) << c.Text;
}

TEST(PlainText, DecodesTheWholeEntryAndReplacesTheList)
{
    TOpenFile file("text.lab", LongNameBundle({{"first.txt", Text("x")}, {"notes.txt", Text("alpha\r\nbeta\ngamma")},
                                               {"last.txt", Text("z")}},
                                              false));
    TPlainTextDecoder decoder(file.Context());
    // The middle entry of three, so reading past either edge would bring in an "x" or a "z".
    TBlock &entry = file.At({0, 1});
    std::vector<std::string> lines = {"old"};
    decoder.Decode(file.Path(), entry, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_EQ(decoder.GetDisplayName(entry), "Text");
    EXPECT_EQ(decoder.GetKindNumber(), dkText);
    EXPECT_EQ(decoder.GetHighlighting(file.Path(), entry), thPlain);
}

// Two things together make an entry binary: the .3do name and the four capitals at its start. Data
// too short to hold them counts as text.
TEST(PlainText, ModelsAreTextUnlessTheyStartWithLDOM)
{
    struct {
        const char *Name;
        Bytes Data;
        bool Text;
    } cases[] = {
        {"binary.3do", Concat({Text("LDOM"), Filled(8, 0)}), false},
        {"text.3do", Text("section: header\n"), true},
        {"short.3do", Text("LD"), true},
        {"lower.3do", Text("ldom...."), true},
        {"binary.txt", Text("LDOM is not special here"), true},
    };
    std::vector<BundleEntry> entries;
    for (const auto &c : cases)
        entries.push_back({c.Name, c.Data});
    TOpenFile file("models.lab", LongNameBundle(entries, false));
    TPlainTextDecoder decoder(file.Context());
    // The entries were added in the order of the cases, so one index serves both.
    for (size_t i = 0; i < std::size(cases); ++i) {
        TBlock &entry = file.At({0, int(i)});
        EXPECT_EQ(decoder.CanDecode(file.Path(), entry), cases[i].Text) << cases[i].Name;
    }
}

} // namespace
