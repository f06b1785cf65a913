// The actor sequence listing ("AKSQ").
#include "decoderTestSupport.h"
#include "disassemblerAKSQ.h"
#include "uFormat.h"

using namespace dectest;
using fixtures::Chunk;

namespace {

// Compares actor sequence listings with expected lines built here: a four-digit hex offset, the
// command's bytes padded to 18 characters, then its text. Whole and cut-short input goes straight
// to the listing function; the last test goes through the block decoder, which must find the
// payload inside its chunk and add the same kind of lines to a caller's list.
std::string line(int position, const std::string &hex, const std::string &text)
{
    return Format("0x%.4x %-18s  %s", {position, hex, text});
}

} // namespace

TEST(ActorSequence, ListsOneLinePerCommand)
{
    const std::vector<std::string> lines = ListActorSequence(Bytes{
        0xC0, 0x15, 0x07,                    // QueueSound 7
        0x12,                                // a cel
        0xC0, 0x10, 0x01, 0x02, 0x05,        // Var5 = 0x0102
        0xC0, 0x30, 0x34, 0x12,              // Jump 0x1234
        0xC0, 0x86,                          // HideActor
        0xC0, 0x20, 0x02,                    // MultiCel of two
        0xFE, 0xFF, 0x03, 0x00, 0x09,        //   x = -2, y = 3, cel 9
        0x01, 0x00, 0x02, 0x00, 0x83, 0x04,  //   x = 1, y = 2, cel 0x304
        0xC0, 0xFF,                          // end
        0x85, 0x21,                          // an unknown two-byte code
    });
    // Offsets advance by the bytes each command takes. The closing brace and the blank line after
    // the end take none, so they carry the offset of the command that follows. Inside MultiCel, 83
    // 04 loses its top bit: 3 * 256 + 4 = 772. On its own, 85 21 keeps it: 0x8521 = 34081.
    const std::vector<std::string> expected = {
        line(0, " C0 15 07", "QueueSound 7;"),
        line(3, " 12", "Cel: 18 (0x0012)"),
        line(4, " C0 10 0201 05", "Var5 = 258;"),
        line(9, " C0 30 1234", "Jump 0x1234;"),
        line(13, " C0 86", "HideActor"),
        line(15, " C0 20 02", "MultiCel   2 {"),
        line(18, " FFFE 0003 09", "  x =  -2 , y =   3 , cel =  9;"),
        line(23, " 0001 0002 83 04", "  x =   1 , y =   2 , cel =772;"),
        line(29, "", "}"),
        line(29, " C0 FF", "end;"),
        line(31, "", ""),
        line(31, " 85 21", "Cel: 34081 (0x8521)"),
    };
    EXPECT_EQ(lines, expected);
}

TEST(ActorSequence, ACommandCutShortIsListedWithAWarning)
{
    const std::vector<std::string> lines = ListActorSequence(Bytes{0x01, 0xC0, 0x30, 0x34});
    ASSERT_EQ(lines.size(), 3u);
    // The jump's missing high byte counts as zero, so 34 alone lists as 0x0034.
    EXPECT_EQ(lines[1], line(1, " C0 30 0034", "Jump 0x0034;"));
    EXPECT_EQ(lines[2], "; the sequence ends inside the last command");
}

TEST(ActorSequence, TheDecoderListsTheBlocksPayload)
{
    TOpenFile file("aksq.bin", Chunk("AKOS", Chunk("AKSQ", Bytes{0xC0, 0x15, 0x07})));
    TAKSQDisassembler decoder(file.Context());
    TBlock &block = file.At({0, 0});
    ASSERT_EQ(block.Spec->Tag, "AKSQ");
    EXPECT_TRUE(decoder.CanDecode(file.Path(), block));
    EXPECT_EQ(decoder.GetDisplayName(block), "Decompiled Actor Sequence");
    EXPECT_EQ(decoder.GetKindNumber(), dkText);
    // Decode must append, so a line already in the list stays first.
    std::vector<std::string> lines = {"kept"};
    decoder.Decode(file.Path(), block, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"kept", line(0, " C0 15 07", "QueueSound 7;")}));
}
