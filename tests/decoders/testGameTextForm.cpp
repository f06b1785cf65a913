// The form in which game texts are written: every control code of the
// messages of each script generation as byte values, the characters as they
// are, and back to the very bytes.
#include "scummScriptSupport.h"
#include "uErrors.h"
#include "uGameTextForm.h"

#include <gtest/gtest.h>

using namespace scripttest;

namespace {

struct TMessage {
    uint32_t Offset;    // in the block
    std::string Form;   // of its text
    std::string Listed; // the listing's text of it
};

// The messages of code read as a script block of the version (eight-byte
// header), in their order.
std::vector<TMessage> messagesOf(uint8_t version, const Bytes &code)
{
    const TListing listing = List(version, code);
    const Bytes block = fixtures::Concat({fixtures::Text("SCRP"), fixtures::U32BE(uint32_t(code.size() + 8)), code});
    std::vector<TMessage> found;
    for (const auto &[offset, entry] : listing.Commands)
        for (const TSCUMMArg &arg : entry.Args)
            if (arg.Kind == akString && entry.Token != 0)
                found.push_back({arg.TextOffset,
                                 SCUMMMessageForm(block.data(), uint32_t(block.size()), arg,
                                                  listing.Commands.Controls(), version),
                                 arg.Text});
    return found;
}

Bytes bytesOf(const Bytes &code, uint32_t offset, size_t count)
{
    return Bytes(code.begin() + (offset - 8), code.begin() + (offset - 8 + count));
}

struct TEscapeCase {
    const char *What;
    uint8_t Version;
    Bytes Message;      // the message's bytes, without its end
    const char *Form;
    const char *Listed;
};

} // namespace

// One message per case, said by the version's say-line instruction: the
// form names every byte of each control code, the listing reads the code's
// operand (a 0 byte in it does not end the message), and the form gives back
// the message's bytes.
TEST(GameTextForm, EveryControlCodeOfEveryGenerationGivesBackItsBytes)
{
    const TEscapeCase cases[] = {
        {"new line", 5, {'a', 0xFF, 1, 'b'}, "a\\255\\001b", "a\\nb"},
        {"keep the text", 5, {0xFF, 2, 'k'}, "\\255\\002k", "\\02k"},
        {"wait", 6, {'x', 0xFF, 3, 'y'}, "x\\255\\003y", "x\\3y"},
        {"a number", 5, {0xFF, 4, 0x07, 0x00}, "\\255\\004\\007\\000", "%d"},
        {"a verb", 6, {0xFF, 5, 0x03, 0x40}, "\\255\\005\\003\\064", "%v"},
        {"an object's name", 5, {0xFF, 6, 0x05, 0x80}, "\\255\\006\\005\\128", "%o"},
        {"a string", 6, {0xFF, 7, 0x09, 0x00}, "\\255\\007\\009\\000", "%s"},
        {"verb-text new line", 5, {'v', 0xFF, 8, 'w'}, "v\\255\\008w", "v\\08w"},
        {"an animation", 6, {0xFF, 9, 0x34, 0x12}, "\\255\\009\\052\\018", "\\f(0x1234)"},
        {"a voice", 6, {0xFF, 10, 0x10, 0x00, 0xFF, 10, 0x02, 0x00, 0xFF, 10, 0x20, 0x00, 0xFF, 10, 0x00, 0x00},
         "\\255\\010\\016\\000\\255\\010\\002\\000\\255\\010\\032\\000\\255\\010\\000\\000", "\\s(0x20010 + 0x20)"},
        {"a colour", 5, {0xFF, 12, 0x0F, 0x00, 'c'}, "\\255\\012\\015\\000c", "\\c(15)c"},
        {"code 13", 5, {0xFF, 13, 0x01, 0x00}, "\\255\\013\\001\\000", "\\13(0x1)"},
        {"a character set, its operand ending in 0", 5, {0xFF, 14, 0x02, 0x00, 'f'}, "\\255\\014\\002\\000f",
         "\\14(0x2)f"},
        {"the other escape byte", 6, {0xFE, 1, 'z'}, "\\254\\001z", "\\nz"},
        {"version 8: every code with four bytes", 8, {'a', 0xFF, 3, 0, 0, 0, 0, 'b'},
         "a\\255\\003\\000\\000\\000\\000b", "a\\3b"},
        {"version 8: a number", 8, {0xFF, 4, 0x07, 0, 0, 0x40}, "\\255\\004\\007\\000\\000\\064", "%d"},
        {"version 8: a colour", 8, {0xFF, 12, 0x0F, 0, 0, 0}, "\\255\\012\\015\\000\\000\\000", "\\c(15)"},
        {"characters of the upper half, a backslash, a tab, a delete", 5, {0xE9, '\\', 0x09, 0x7F, '"'},
         "\xE9\\\\\\009\\127\"", "\xE9\\\t\x7F\""},
        {"early games: a letter and a blank in one byte", 2, {'H', 'i' | 0x80, 'x'}, "Hi x", "Hi x"},
        {"early games: new line, keep, wait", 2, {0x01, 0x02, 0x03}, "\\001\\002\\003", "\\n\\02\\3"},
        {"early games: the four inserts and their variables", 2, {0x04, 7, 0x05, 8, 0x06, 9, 0x07, 10},
         "\\004\\007\\005\\008\\006\\009\\007\\010", "%d%v%o%s"},
        {"early games: a control with the blank bit", 2, {0x83, 'n'}, "\\131n", "\\3 n"},
        {"early games: a low character with the blank bit", 1, {0x89}, "\\137", "\t "},
    };
    for (const TEscapeCase &c : cases) {
        SCOPED_TRACE(c.What);
        // The say-line instruction of the version, the message, its end.
        const Bytes opcode = c.Version <= 2 ? Bytes{0xD8} : c.Version <= 5 ? Bytes{0xD8, 0x0F}
                                            : c.Version == 8             ? Bytes{0x92}
                                                                         : Bytes{0xBB};
        const Bytes code = fixtures::Concat({opcode, c.Message, Bytes{0}});
        const std::vector<TMessage> messages = messagesOf(c.Version, code);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Form, c.Form);
        EXPECT_EQ(messages[0].Listed, c.Listed);
        EXPECT_EQ(messages[0].Offset, 8 + opcode.size());
        const std::string back = GameTextBytes(messages[0].Form, c.Version);
        EXPECT_EQ(Bytes(back.begin(), back.end()), bytesOf(code, messages[0].Offset, c.Message.size()));
    }
}

// Texts of the early games with a blank written out: the form shows the same,
// and the bytes it gives back compress the letter and the blank again.
TEST(GameTextForm, EarlyGamesTextsComeBackCompressed)
{
    const std::vector<TMessage> messages = messagesOf(2, {0xD8, 'a', ' ', 'b', 0x83, 0});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Form, "a b\\131");
    EXPECT_EQ(GameTextBytes("a b\\131", 2), "\xE1" "b\x83");
    EXPECT_EQ(GameTextBytes("a b", 5), "a b");
}

TEST(GameTextForm, PlainTextsAndMalformedEscapes)
{
    EXPECT_EQ(GameTextForm(std::string("door\0x\n\\", 8)), "door\\000x\\010\\\\");
    EXPECT_EQ(GameTextBytes("door\\000x\\010\\\\", 0), std::string("door\0x\n\\", 8));
    for (const char *bad : {"\\", "a\\25", "\\256", "\\x41", "\\12a"})
        EXPECT_THROW(GameTextBytes(bad, 5), EDelvorinError) << bad;
}
