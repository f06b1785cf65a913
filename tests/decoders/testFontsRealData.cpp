// The charsets of the shared road games: every glyph drawn with the font
// equals the glyph as a small reader of our own takes it from the bytes,
// and each charset gives its glyph sheet and sample text.
#include "decoderSCUMMFont.h"
#include "decoderTestSupport.h"
#include "uFontText.h"
#include "uGlyphSheet.h"

#include <fstream>
#include <iterator>

using namespace dectest;

namespace {

// A glyph as the bytes have it, read without the program's reader: the
// offset table after the 29 bytes of block header, size, "c", format byte
// and colour map; then width, height, signed offsets and packed bits.
struct TReferenceGlyph {
    int Width = 0, Height = 0, X = 0, Y = 0;
    // Row by row from the top left, one value per pixel, Width * Height in all.
    std::vector<int> Pixels;
};

// The index into Glyphs is the character code; an empty entry is a code the charset has no glyph
// for.
struct TReferenceCharset {
    int Bits = 0;
    int Height = 0;
    std::vector<std::optional<TReferenceGlyph>> Glyphs;
};

// The vector must start at the block's header and hold the whole block, as every position is
// counted from there.
TReferenceCharset referenceRead(const std::vector<uint8_t> &b)
{
    // Little-endian; the top byte is widened to unsigned first so that a value of 128 or more is
    // not shifted into an int's sign bit.
    auto u32 = [&b](size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; };
    const size_t font = 29;
    TReferenceCharset charset;
    charset.Bits = b[font];
    charset.Height = b[font + 1];
    const int codes = b[font + 2] | b[font + 3] << 8;
    for (int code = 0; code < codes; ++code) {
        const uint32_t offset = u32(font + 4 + 4 * size_t(code));
        if (offset == 0) {
            // The empty entry keeps later glyphs at the index of their code.
            charset.Glyphs.emplace_back();
            continue;
        }
        // Offsets count from the bits-per-pixel byte, not from the block: with 256 codes the table
        // ends at 4 + 1024, so a glyph right behind it has offset 1028 and lies at byte 1057.
        const size_t at = font + offset;
        TReferenceGlyph g{b[at], b[at + 1], int8_t(b[at + 2]), int8_t(b[at + 3]), {}};
        const int mask = (1 << charset.Bits) - 1;
        for (int i = 0; i < g.Width * g.Height; ++i) {
            // Pixels run on from row to row without padding, highest bits first. With 2 bits,
            // pixel 5 starts at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4, masked with 3.
            // This holds for depths that divide 8, where no pixel straddles two bytes.
            const int bit = i * charset.Bits;
            const int byte = b[at + 4 + size_t(bit / 8)];
            g.Pixels.push_back(byte >> (8 - charset.Bits - bit % 8) & mask);
        }
        charset.Glyphs.push_back(g);
    }
    return charset;
}

struct TRoadGame {
    const char *File;
    int Charsets;
};

class RoadCharsets : public ::testing::TestWithParam<TRoadGame> {};

} // namespace

TEST_P(RoadCharsets, EveryGlyphDrawnWithTheFontIsTheGlyphOfTheBytes)
{
    const TRoadGame &game = GetParam();
    if (!HaveSharedData(game.File))
        GTEST_SKIP() << "no shared game data at " << SharedData(game.File);
    TOpenFile file(SharedData(game.File));
    TSCUMMFontDecoder fonts(file.Context());
    int seen = 0;
    for (int room : {1, 2}) {
        file.At({0, room, 0});  // lists the room's file
        for (const auto &child : file.At({0, room}).Children.Blocks) {
            if (child->Spec->Tag != "CHAR")
                continue;
            ++seen;
            // The block is read straight from disk with no key undone, which keeps the reference
            // independent of the program's file layer.
            std::ifstream in(file.Path(), std::ios::binary);
            in.seekg(child->Offset);
            std::vector<uint8_t> bytes(size_t(child->Size));
            in.read(reinterpret_cast<char *>(bytes.data()), child->Size);
            const TReferenceCharset reference = referenceRead(bytes);
            const TFont font = fonts.ReadFont(file.Path(), *child);
            ASSERT_EQ(font.BitsPerPixel, reference.Bits);
            ASSERT_EQ(font.LineHeight, reference.Height);
            // Fatal, because the loop below relies on both lists covering the same codes.
            ASSERT_EQ(font.Glyphs.size(), reference.Glyphs.size());
            int drawn = 0;
            for (size_t code = 1; code < reference.Glyphs.size(); ++code) {
                const auto &expected = reference.Glyphs[code];
                if (code == '\n' || !expected || expected->Width == 0 || expected->Height == 0)
                    continue;
                // One glyph drawn as text sits at its offsets from the pen.
                const TDecodedImage text = DrawFontText(font, std::string(1, char(code)));
                // Info.X and Info.Y place the image relative to the pen, so the difference is the
                // glyph's corner within the image.
                const int left = expected->X - text.Info.X, top = expected->Y - text.Info.Y;
                int differing = 0;
                for (int y = 0; y < expected->Height; ++y)
                    for (int x = 0; x < expected->Width; ++x)
                        differing += text.Pixels[size_t((top + y) * text.Info.Width + left + x)] !=
                                     expected->Pixels[size_t(y * expected->Width + x)];
                // Counting first gives one failure per glyph instead of one per pixel.
                EXPECT_EQ(differing, 0) << "charset at " << child->Offset << ", code " << code;
                ++drawn;
            }
            // Guards against a pass in which nearly every glyph was skipped.
            EXPECT_GT(drawn, 90) << child->Offset;

            const TArgbImage sheet = DrawGlyphSheet(font);
            // Sixteen cells, each with a one-pixel line, plus a closing line: cells 8 wide give 16
            // * 9 + 1 = 145.
            EXPECT_EQ(sheet.Width, 16 * (GlyphSheetGeometry(font).CellWidth + 1) + 1);
            EXPECT_EQ(sheet.Height, 16 * (GlyphSheetGeometry(font).CellHeight + 1) + 1) << "256 codes or 255";
            const TDecodedImage sample = DrawFontText(font, kFontSampleText);
            EXPECT_EQ(sample.Info.Height, 3 * font.LineHeight) << "three lines of the font's line height";
            EXPECT_GT(std::count_if(sample.Pixels.begin(), sample.Pixels.end(), [](uint8_t p) { return p != 0; }),
                      500);
        }
    }
    // Without this count, a file in which no charset was found would pass.
    EXPECT_EQ(seen, game.Charsets);
    EXPECT_TRUE(file.Warnings().empty()) << file.Warnings().front();
}

INSTANTIATE_TEST_SUITE_P(Fonts, RoadCharsets,
                         ::testing::Values(TRoadGame{"scumm6-road/scummc6.001", 3},
                                           TRoadGame{"scumm7-road/scummc7.001", 3}));
