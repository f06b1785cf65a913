// Charsets and NUT fonts: glyphs of every depth, blank and missing glyphs,
// damaged offset tables and cut blocks, the codecs of NUT fonts, sample text
// laid out as the games lay it out, and the glyph sheet.
#include "decoderFontGlyphs.h"
#include "decoderGlyphSheet.h"
#include "decoderSCUMMFont.h"
#include "decoderTestSupport.h"
#include "fontFixtures.h"
#include "uDecodedImage.h"
#include "uDecoderTable.h"
#include "uFontText.h"
#include "uFormat.h"
#include "uGlyphSheet.h"
#include "uSMUSHCodec21.h"

#include <algorithm>

using namespace dectest;
using namespace fontfix;

namespace {

// The glyphs of a font (the first block of that tag) read through the glyph
// decoder, as export and the image viewer take them.
struct TReadFont {
    // The order of these members matters. Glyphs is built from File's context and Block refers
    // into File, so File has to be constructed first and destroyed last.
    TOpenFile File;
    TFontGlyphDecoder Glyphs{File.Context()};
    TBlock &Block;

    // The tag has to occur in the file, since the pointer that Find returns is dereferenced at
    // once. Charsets use the default CHAR; NUT fonts pass ANIM.
    TReadFont(const std::string &name, const Bytes &file, const char *tag = "CHAR")
        : File(name, file), Block(*File.Find(tag))
    {
    }
    // The character code serves directly as the image index, so codes without a glyph have an
    // index of their own too.
    TDecodedImage Glyph(int32_t code) { return DecodeImage(Glyphs, File.Path(), Block, code); }
};

// Compares a decoded glyph with the spec it was built from. Pixels hold one colour number per byte
// whatever the font's depth, so the same comparison serves packed charsets and NUT fonts. The code
// goes into each message because callers loop over many glyphs.
void expectGlyph(TReadFont &read, const TGlyphSpec &spec)
{
    const TDecodedImage image = read.Glyph(spec.Code);
    EXPECT_EQ(image.Info.Width, spec.Width) << spec.Code;
    EXPECT_EQ(image.Info.Height, spec.Height) << spec.Code;
    EXPECT_EQ(image.Info.X, spec.XOffset) << spec.Code;
    EXPECT_EQ(image.Info.Y, spec.YOffset) << spec.Code;
    EXPECT_EQ(image.Pixels, spec.Pixels) << spec.Code;
}

// A packing variant to test: the bits per pixel, and whether the fixture adds a spare byte to
// glyphs whose bits fill their last byte exactly.
struct TDepthCase {
    int32_t Bits;
    bool SpareByte;
};

class CharsetDepths : public ::testing::TestWithParam<TDepthCase> {};

} // namespace

TEST_P(CharsetDepths, EveryGlyphIsItsColourNumbersAtItsSizeAndOffsets)
{
    const TDepthCase c = GetParam();
    TCharsetSpec spec;
    spec.Bits = c.Bits;
    spec.LineHeight = 11;
    spec.Codes = 200;
    spec.SpareByte = c.SpareByte;
    // Sizes whose bits end inside a byte and on a byte's end (where the
    // spare byte follows), a blank glyph of width 0, negative offsets.
    spec.Glyphs = {CountingGlyph(65, 5, 7, c.Bits, 1, 2), CountingGlyph(66, 8, 8, c.Bits, -1, -3),
                   CountingGlyph(67, 3, 1, c.Bits), CountingGlyph(32, 0, 9, c.Bits, 0, 1),
                   CountingGlyph(199, 9, 4, c.Bits, 2, 0)};
    TReadFont read("depth.001", CharsetFile(spec));
    // The count covers all codes and not just the five glyphs present, which is why code 64 can be
    // asked for below without an index error.
    EXPECT_EQ(read.Glyphs.GetImageCount(read.File.Path(), read.Block), 200);
    for (const TGlyphSpec &glyph : spec.Glyphs)
        expectGlyph(read, glyph);
    const TDecodedImage missing = read.Glyph(64);
    EXPECT_EQ(missing.Info.Width, 0);
    EXPECT_TRUE(missing.Pixels.empty()) << "a code without a glyph is a picture without pixels";
    EXPECT_EQ(read.Glyph(65).TransparentIndex, 0);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(read.File.Warnings().empty()) << read.File.Warnings().front();

    const TFont font = TSCUMMFontDecoder(read.File.Context()).ReadFont(read.File.Path(), read.Block);
    EXPECT_EQ(font.BitsPerPixel, c.Bits);
    EXPECT_EQ(font.LineHeight, 11);
    // The blank glyph of width 0 counts as present; codes that have no glyph at all do not.
    EXPECT_EQ(font.PresentGlyphs(), 5);
}

// The two low depths run with and without the spare byte, the two high ones with it.
INSTANTIATE_TEST_SUITE_P(Fonts, CharsetDepths,
                         ::testing::Values(TDepthCase{1, false}, TDepthCase{1, true}, TDepthCase{2, false},
                                           TDepthCase{2, true}, TDepthCase{4, true}, TDepthCase{8, true}));

TEST(Fonts, ADamagedOffsetTableIsWarnedOfOnceAndTheOtherGlyphsAreRead)
{
    TCharsetSpec spec;
    spec.Bits = 2;
    spec.Codes = 100;
    spec.Glyphs = {CountingGlyph(40, 4, 6, 2), CountingGlyph(41, 6, 6, 2), CountingGlyph(42, 2, 2, 2)};
    // Past the block's end, into the offset table, into the font header.
    spec.Offsets = {{50, 0x7FFFFFF0u}, {51, 12}, {52, 1}};
    TReadFont read("damaged.001", CharsetFile(spec));
    for (const TGlyphSpec &glyph : spec.Glyphs)
        expectGlyph(read, glyph);
    for (int32_t code : {50, 51, 52})
        EXPECT_TRUE(read.Glyph(code).Pixels.empty()) << code;
    // Six glyphs have been read by now, three of them damaged, and still there is a single warning
    // that names all three codes. Reporting per glyph read would break this.
    ASSERT_EQ(read.File.Warnings().size(), 1u);
    EXPECT_EQ(read.File.Warnings()[0], Format("The charset at %d has offsets outside its glyph data for codes 50, 51, "
                                              "52; those glyphs are left out",
                                              {read.Block.Offset}));
}

TEST(Fonts, ACutBlockKeepsTheGlyphsItHoldsAndWarnsOfTheCutOne)
{
    TCharsetSpec spec;
    spec.Bits = 1;
    spec.Codes = 3;
    spec.Glyphs = {CountingGlyph(1, 8, 4, 1), CountingGlyph(2, 8, 4, 1)};
    // An 8 x 4 glyph of 1 bit takes 4 bytes, so losing 2 bytes at the end leaves half of the
    // second glyph and all of the first.
    spec.CutEnd = 2;
    TReadFont read("cut.001", CharsetFile(spec));
    expectGlyph(read, spec.Glyphs[0]);
    Bytes cut = spec.Glyphs[1].Pixels;
    // The 2 remaining bytes hold 16 pixels, the first two rows. Everything after them must be
    // colour 0, the transparent one, and the picture keeps its full size.
    std::fill(cut.begin() + 16, cut.end(), 0);
    EXPECT_EQ(read.Glyph(2).Pixels, cut) << "the bytes that are there, see-through after";
    ASSERT_EQ(read.File.Warnings().size(), 1u);
    EXPECT_NE(read.File.Warnings()[0].find("ends inside the glyphs of codes 2"), std::string::npos);
}

TEST(Fonts, ABlockEndingInsideTheOffsetTableKeepsTheCodesItHolds)
{
    TCharsetSpec spec;
    spec.Codes = 8;
    spec.CutEnd = 10;  // two and a half offsets
    TReadFont read("table.001", CharsetFile(spec));
    // Eight offsets less two and a half leave five and a half; the half one is dropped, so codes 0
    // to 4 remain.
    EXPECT_EQ(read.Glyphs.GetImageCount(read.File.Path(), read.Block), 5);
    EXPECT_EQ(read.File.Warnings(),
              std::vector<std::string>{Format("The charset at %d lists 8 codes but has room for the offsets of 5",
                                              {read.Block.Offset})});
}

TEST(Fonts, HeadersThatCannotBeReadAreClearErrors)
{
    TCharsetSpec three;
    three.Bits = 3;
    TReadFont depth("depth3.001", CharsetFile(three));
    // The error comes from asking for the count, before any glyph is requested, so a caller learns
    // of an unreadable header at its first question.
    ExpectError([&] { depth.Glyphs.GetImageCount(depth.File.Path(), depth.Block); },
                Format("The charset at %d has 3 bits per pixel; charsets of 1, 2, 4 or 8 are read",
                       {depth.Block.Offset}));

    // The 20 bytes of contents and the 8 bytes of tag and size make a block of 28 bytes.
    TReadFont shortBlock("short.001", fixtures::Chunk("LECF", fixtures::Chunk("CHAR", Filled(20, 0))));
    ExpectError([&] { shortBlock.Glyphs.GetImageCount(shortBlock.File.Path(), shortBlock.Block); },
                Format("The charset at %d is too short for its header (28 bytes)", {shortBlock.Block.Offset}));
}

TEST(Fonts, TheCharsetHeaderIsDescribed)
{
    TCharsetSpec spec;
    spec.Bits = 4;
    spec.LineHeight = 13;
    spec.Codes = 70;
    spec.FormatByte = 0x42;
    spec.ColourMap = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    spec.Glyphs = {CountingGlyph(65, 5, 7, 4, -1, 2)};
    TReadFont read("described.001", CharsetFile(spec));
    TJson out = TJson::Object();
    TSCUMMFontDecoder(read.File.Context()).Describe(read.File.Path(), read.Block, out);
    // The whole text is compared, so the order of the keys is part of the expectation. The glyph's
    // position is 16 for the block, plus 29 to where offsets count from, plus the 4 bytes of font
    // header, plus 70 offsets of 4 bytes: 329.
    EXPECT_EQ(out.Dump(), "{\"decoder\":\"Font\",\"format\":\"charset\",\"bits_per_pixel\":4,\"height\":13,"
                          "\"codes\":70,\"glyph_count\":1,\"transparent\":0,\"format_byte\":66,"
                          "\"colour_map\":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15],"
                          "\"glyphs\":[{\"code\":65,\"width\":5,\"height\":7,\"x\":-1,\"y\":2,\"at\":329}]}")
        << "the block at 16, its glyph offsets counted from 29 bytes into it, the glyph after 70 of them";
}

TEST(Fonts, PreviewColoursAreBlackWhiteThenDarkeningGreys)
{
    TFont font;
    font.BitsPerPixel = 2;
    // Three bytes per colour, so the first twelve bytes are the four colours of a 2-bit font:
    // black, white, and two greys of 136 and 56.
    const TPaletteBuffer two = FontPreviewPalette(font);
    EXPECT_EQ(std::vector<uint8_t>(two.begin(), two.begin() + 12),
              (std::vector<uint8_t>{0, 0, 0, 255, 255, 255, 136, 136, 136, 56, 56, 56}));
    font.BitsPerPixel = 8;
    const TPaletteBuffer eight = FontPreviewPalette(font);
    // The last colour of an 8-bit font is the same 56 as the last one of a 2-bit font, so the
    // greys are spread over however many colours the depth has. Colour 100 has to be lighter than
    // colour 200.
    EXPECT_EQ(eight[3 * 255], 56);
    EXPECT_GT(eight[3 * 100], eight[3 * 200]);
}

// ---- sample text ----------------------------------------------------------------

namespace {

TFont layoutFont(bool penTakesOffsets)
{
    TFont font;
    font.BitsPerPixel = 1;
    font.LineHeight = 10;
    font.PenTakesOffsets = penTakesOffsets;
    // Room for codes 0 to 127, of which the four added below become glyphs. The others stay as
    // constructed and play the part of missing codes.
    font.Glyphs.resize(128);
    auto add = [&font](char code, int32_t w, int32_t h, int32_t x, int32_t y) {
        // The cast to uint8_t keeps the index from going negative where char is signed.
        TFontGlyph &g = font.Glyphs[size_t(uint8_t(code))];
        g = {true, w, h, x, y, 0, -1, Bytes(size_t(w * h), 1)};
    };
    add('A', 5, 7, 1, 2);
    add('B', 4, 8, 0, 1);
    add('j', 3, 9, -2, 4);
    add(' ', 3, 1, 0, 9);
    return font;
}

// Expected glyph positions and the bounds of the text. Right and Bottom are one past the last
// pixel: in "AB" the B starts at 6, is 4 wide and gives a Right of 10.
struct TLayoutCase {
    const char *Name;
    bool PenTakesOffsets;
    std::string Text;
    std::vector<TPlacedGlyph> Placed;
    int32_t Left, Top, Right, Bottom;
};

class FontTextLayout : public ::testing::TestWithParam<TLayoutCase> {};

} // namespace

TEST_P(FontTextLayout, GlyphsSitWhereTheGamePutsThem)
{
    const TLayoutCase &c = GetParam();
    const TFontTextLayout layout = LayOutFontText(layoutFont(c.PenTakesOffsets), c.Text);
    // Stops the test when the counts differ, since the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(layout.Glyphs.size(), c.Placed.size());
    for (size_t i = 0; i < c.Placed.size(); ++i) {
        EXPECT_EQ(layout.Glyphs[i].Code, c.Placed[i].Code) << i;
        EXPECT_EQ(layout.Glyphs[i].X, c.Placed[i].X) << i;
        EXPECT_EQ(layout.Glyphs[i].Y, c.Placed[i].Y) << i;
    }
    EXPECT_EQ(std::vector<int32_t>({layout.Left, layout.Top, layout.Right, layout.Bottom}),
              std::vector<int32_t>({c.Left, c.Top, c.Right, c.Bottom}));
}

// Traced for "jA" with offsets: j is drawn at 0 - 2 = -2 and leaves the pen at -2 + 3 = 1, then A
// is drawn at 1 + 1 = 2 and leaves it at 7. The bottom is 4 + 9 = 13, below the line height of 10.
// Without offsets the pen moves by widths alone: 0, 3, 8, 11 and finally 15. An empty text still
// has the height of one line.
INSTANTIATE_TEST_SUITE_P(
    Fonts, FontTextLayout,
    ::testing::Values(
        // The horizontal offset stays with the pen; the vertical one is the glyph's own.
        TLayoutCase{"OffsetsMoveThePen", true, "AB", {{'A', 1, 2}, {'B', 6, 1}}, 0, 0, 10, 10},
        // A code without a glyph draws nothing and does not move the pen.
        TLayoutCase{"MissingCodesAreSkipped", true, "A?B", {{'A', 1, 2}, {'B', 6, 1}}, 0, 0, 10, 10},
        TLayoutCase{"NewLinesAreALineHeightApart", true, "A\nB", {{'A', 1, 2}, {'B', 0, 11}}, 0, 0, 6, 20},
        // Glyphs may reach left of the first pen position and below the line.
        TLayoutCase{"NegativeOffsetsWidenThePicture", true, "jA", {{'j', -2, 4}, {'A', 2, 2}}, -2, 0, 7, 13},
        // NUT fonts draw glyphs at the pen, whatever their offsets say.
        TLayoutCase{"WithoutOffsets", false, "jA B", {{'j', 0, 0}, {'A', 3, 0}, {' ', 8, 0}, {'B', 11, 0}},
                    0, 0, 15, 10},
        TLayoutCase{"NothingTyped", true, "", {}, 0, 0, 0, 10}),
    [](const ::testing::TestParamInfo<TLayoutCase> &info) { return std::string(info.param.Name); });

TEST(Fonts, SampleTextIsDrawnInColourNumbersOverSeeThroughZero)
{
    TFont font = layoutFont(true);
    TFontGlyph &a = font.Glyphs['A'];
    // A pattern of ones and zeros in place of the solid block, so that a glyph that is shifted or
    // has its rows mixed up no longer matches.
    a.Pixels = {0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0,
                0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1};
    const TDecodedImage image = DrawFontText(font, "AA");
    ASSERT_EQ(image.Info.Width, 12) << "each A moves the pen by its offset and its width";
    ASSERT_EQ(image.Info.Height, 10);
    EXPECT_EQ(image.TransparentIndex, 0);
    // The index undoes the layout: 2 rows down for the vertical offset, 12 pixels a row, 1 pixel
    // in for the horizontal offset and 6 more for the second copy. That copy's top left pixel is
    // therefore at 2 * 12 + 1 + 6 = 31.
    for (int32_t copy = 0; copy < 2; ++copy)
        for (int32_t y = 0; y < 7; ++y)
            for (int32_t x = 0; x < 5; ++x)
                EXPECT_EQ(image.Pixels[size_t((y + 2) * 12 + 1 + copy * 6 + x)], a.Pixels[size_t(y * 5 + x)])
                    << copy << " " << x << "," << y;
    // Equal totals show that no pixel was set outside the two glyph boxes, which the loop above
    // does not look at.
    EXPECT_EQ(std::count(image.Pixels.begin(), image.Pixels.end(), 1),
              2 * std::count(a.Pixels.begin(), a.Pixels.end(), 1));

    // Each A now moves the pen by 1 + 255 = 256, so 10000 of them are 2560000 wide. The pixel
    // array is resized along with the width to keep the glyph consistent.
    font.Glyphs['A'].Width = 255;
    font.Glyphs['A'].Pixels.assign(255 * 7, 1);
    ExpectError([&] { DrawFontText(font, std::string(10000, 'A')); },
                "The text would be a picture of 2560000 x 10 pixels, too large to draw");
}

TEST(Fonts, TypedTextBecomesTheGamesCodes)
{
    EXPECT_EQ(FontTextFromUtf8("Abc\n"), "Abc\n");
    EXPECT_EQ(FontTextFromUtf8("\xC3\xA9\xC3\x9F"), "\xE9\xDF") << "e acute and sharp s are Latin-1 codes";
    // One question mark stands for one character and not for one byte: the euro sign is three
    // bytes long and the character on the next line four.
    EXPECT_EQ(FontTextFromUtf8("\xE2\x82\xAC!"), "?!") << "the euro sign is beyond Latin-1";
    EXPECT_EQ(FontTextFromUtf8("\xF0\x9F\x98\x80"), "?");
}

// ---- glyph sheet -------------------------------------------------------------------

TEST(Fonts, TheSheetDrawsEveryGlyphInItsCellAndEveryCode)
{
    TCharsetSpec spec;
    spec.Bits = 2;
    spec.Codes = 20;
    // Code 3 lies in the first row of sixteen and 17 and 19 in the second. The opposite vertical
    // offsets, 2 and -1, are needed for the placement check below, and 19 is a blank glyph.
    spec.Glyphs = {CountingGlyph(3, 6, 5, 2, 0, 2), CountingGlyph(17, 12, 9, 2, 1, -1), CountingGlyph(19, 0, 4, 2)};
    TReadFont read("sheet.001", CharsetFile(spec));
    const TFont font = TSCUMMFontDecoder(read.File.Context()).ReadFont(read.File.Path(), read.Block);
    const TArgbImage sheet = DrawGlyphSheet(font);
    const TGlyphSheetGeometry g = GlyphSheetGeometry(font);
    EXPECT_EQ(g.Rows, 2);
    EXPECT_EQ(g.CellWidth, 14) << "the widest glyph and a margin either side";
    // Every cell carries one grid line and a last line closes the sheet: 16 * (14 + 1) + 1 = 241
    // pixels across. The height follows the same rule with two rows.
    EXPECT_EQ(sheet.Width, 16 * (g.CellWidth + 1) + 1);
    EXPECT_EQ(sheet.Height, 2 * (g.CellHeight + 1) + 1);
    const TPaletteBuffer palette = FontPreviewPalette(font);
    for (const TGlyphSpec &glyph : spec.Glyphs) {
        const int32_t x0 = g.GlyphX(font, glyph.Code), y0 = g.GlyphY(font, glyph.Code);
        for (int32_t y = 0; y < glyph.Height; ++y)
            for (int32_t x = 0; x < glyph.Width; ++x) {
                // Colour 0 is transparent in the font, so the sheet shows the box colour there and
                // not the black that the preview palette has for it.
                const uint8_t n = glyph.Pixels[size_t(y * glyph.Width + x)];
                const TArgb expected = n == 0 ? GlyphSheetColours::GlyphBox
                                              : ArgbOf(255, palette[3 * n], palette[3 * n + 1], palette[3 * n + 2]);
                EXPECT_EQ(sheet.At(x0 + x, y0 + y), expected) << glyph.Code << " " << x << "," << y;
            }
    }
    // Code 17 is one row lower, so one cell and its grid line are taken off before comparing. What
    // remains is the difference of the offsets, 2 - (-1) = 3.
    EXPECT_EQ(g.GlyphY(font, 3) - (g.GlyphY(font, 17) - (g.CellHeight + 1)), 3)
        << "placed at their vertical offsets within their cells";
    // Each code is written above its cell: present codes bright, missing ones dim.
    auto codePixels = [&](int32_t code, TArgb colour) {
        int count = 0;
        const int32_t x0 = g.GlyphX(font, code), y0 = 1 + (code / 16) * (g.CellHeight + 1);
        for (int32_t y = y0; y < y0 + g.GlyphTop; ++y)
            for (int32_t x = x0; x < x0 + 11; ++x)
                count += sheet.At(x, y) == colour;
        return count;
    };
    EXPECT_GT(codePixels(3, GlyphSheetColours::Code), 0);
    EXPECT_EQ(codePixels(4, GlyphSheetColours::Code), 0);
    EXPECT_GT(codePixels(4, GlyphSheetColours::MissingCode), 0);
}

TEST(Fonts, TheSheetDecoderGivesOneTrueColourPicture)
{
    TCharsetSpec spec;
    spec.Glyphs = {CountingGlyph(65, 5, 7, 1)};
    TReadFont read("sheetpicture.001", CharsetFile(spec));
    TGlyphSheetDecoder sheets(read.File.Context());
    ASSERT_EQ(sheets.GetImageCount(read.File.Path(), read.Block), 1);
    const TDecodedImage image = DecodeImage(sheets, read.File.Path(), read.Block, 0);
    const TFont font = TSCUMMFontDecoder(read.File.Context()).ReadFont(read.File.Path(), read.Block);
    const TArgbImage drawn = DrawGlyphSheet(font);
    ASSERT_EQ(image.Info.BitsPerPixel, 32);
    ASSERT_EQ(image.Info.Width, drawn.Width);
    const TGlyphSheetGeometry geometry = GlyphSheetGeometry(font);
    // Index of the glyph's first pixel in the drawn sheet. The decoded picture has four bytes for
    // each pixel, blue first and red third, so the same pixel starts at 4 * at there.
    const size_t at = size_t(geometry.GlyphY(font, 65) * drawn.Width + geometry.GlyphX(font, 65));
    EXPECT_EQ(image.Pixels[4 * at], BlueOf(drawn.Pixels[at]));
    EXPECT_EQ(image.Pixels[4 * at + 2], RedOf(drawn.Pixels[at]));
    // The sheet is a single picture, so 0 is the one valid index and 1 is refused.
    ExpectError([&] { DecodeImage(sheets, read.File.Path(), read.Block, 1); }, "Invalid index: 1");
}

TEST(Fonts, ASheetTooLargeToDrawIsAClearError)
{
    // Thousands of codes of a damaged table, one of them a glyph 200 wide.
    TCharsetSpec spec;
    spec.Codes = 8000;
    spec.Glyphs = {CountingGlyph(7000, 200, 3, 1)};
    TReadFont read("huge.001", CharsetFile(spec));
    TGlyphSheetDecoder sheets(read.File.Context());
    ExpectError([&] { DecodeImage(sheets, read.File.Path(), read.Block, 0); },
                "The glyph sheet would be 3249 x 6501 pixels, too large to draw");
}

// ---- NUT fonts ---------------------------------------------------------------------

TEST(Fonts, NUTGlyphsOfEveryFontCodecAreRead)
{
    // The number after each glyph is the codec it is stored in, so one font mixes 21, 44 and 1.
    // The last glyph has no width but is the tallest.
    const std::vector<TNutGlyphSpec> glyphs = {
        {CountingGlyph(0, 7, 9, 8, 1, -2), 21}, {CountingGlyph(1, 5, 4, 8), 44}, {CountingGlyph(2, 6, 3, 8), 1},
        {CountingGlyph(3, 0, 12, 8), 21}};
    TReadFont read("font.nut", NutFont(glyphs), "ANIM");
    ASSERT_EQ(read.Glyphs.GetImageCount(read.File.Path(), read.Block), 4);
    for (int32_t code = 0; code < 4; ++code) {
        const TDecodedImage image = read.Glyph(code);
        EXPECT_EQ(image.Pixels, glyphs[size_t(code)].Glyph.Pixels) << code;
        EXPECT_EQ(image.Info.X, glyphs[size_t(code)].Glyph.XOffset) << code;
    }
    EXPECT_TRUE(read.File.Warnings().empty()) << read.File.Warnings().front();
    const TFont font = TSCUMMFontDecoder(read.File.Context()).ReadFont(read.File.Path(), read.Block);
    EXPECT_EQ(font.Format, TFontFormat::NUT);
    // The other glyphs are 9, 4 and 3 high, so the 12 can only come from the blank glyph of code
    // 3: glyphs without pixels still count towards the line height.
    EXPECT_EQ(font.LineHeight, 12) << "the tallest glyph";
    EXPECT_FALSE(font.PenTakesOffsets);
}

TEST(Fonts, NUTFontsOfOtherCodecsOrOtherCountsAreWarnedOf)
{
    // The 3 is the glyph count written into the header although two glyphs follow, and codec 47 is
    // not among the ones read for fonts. Both oddities are in one file to check that each gets its
    // warning.
    TReadFont read("odd.nut", NutFont({{CountingGlyph(0, 4, 4, 8), 21}, {CountingGlyph(1, 4, 4, 8), 47}}, 3), "ANIM");
    EXPECT_EQ(read.Glyph(0).Pixels, CountingGlyph(0, 4, 4, 8).Pixels);
    EXPECT_EQ(read.Glyph(1).Pixels, Bytes(16, 0)) << "left blank";
    const std::vector<std::string> expected = {
        Format("The NUT font at %d names 3 glyphs in its header and holds 2", {read.Block.Offset}),
        Format("The NUT font at %d stores codes 1 in codecs other than 1, 21 and 44, which are not supported; they "
               "are left blank",
               {read.Block.Offset})};
    // Comparing the whole list fixes the order, the count warning first, and shows that reading
    // two glyphs did not repeat either message.
    EXPECT_EQ(read.File.Warnings(), expected);
}

TEST(Fonts, OnlyFontAnimationsOfferTheFontDecodersAndFontsNoVideo)
{
    const Bytes font = NutFont({{CountingGlyph(0, 4, 4, 8), 44}});
    const Bytes video = fixtures::SmushAnimation();
    const std::vector<std::string> fontOnly = {"Glyphs", "Glyph Sheet", "Font"};
    // The video's sound is offered too.
    const std::vector<std::string> videoOnly = {"SMUSH Video", "SMUSH Sound"};
    const std::vector<std::string> both = {"SMUSH Video", "Glyphs", "Glyph Sheet", "Font", "SMUSH Sound"};
    // Refers to the data and lists declared above instead of copying them, so those must stay
    // alive for as long as the cases are used.
    struct TCase {
        const char *Name;
        const Bytes &File;
        const std::vector<std::string> &Offered;
    } cases[] = {{"font.nut", font, fontOnly}, {"renamed.san", font, fontOnly}, {"video.san", video, videoOnly},
                 {"video.NUT", video, both}};
    for (const TCase &c : cases) {
        TOpenFile file(c.Name, c.File);
        TBlock &anim = *file.Find("ANIM");
        TDecoderSet set(file.Context());
        std::vector<std::string> names;
        for (int32_t number : set.Manager().DecodersFor(anim))
            if (set.Manager().GetDecoder(number)->CanDecode(file.Path(), anim))
                names.push_back(set.Manager().GetDecoderName(number, anim));
        EXPECT_EQ(names, c.Offered) << c.Name;
    }
}

TEST(Fonts, CharsetsOfferGlyphsSheetAndFontInThatOrder)
{
    TCharsetSpec spec;
    TOpenFile file("order.001", CharsetFile(spec));
    TBlock &block = *file.Find("CHAR");
    TDecoderSet set(file.Context());
    std::vector<std::string> names;
    // CanDecode is not asked here, unlike in the test above, so this is the order of registration
    // for the CHAR type alone.
    for (int32_t number : set.Manager().DecodersFor(block))
        names.push_back(set.Manager().GetDecoderName(number, block));
    EXPECT_EQ(names, (std::vector<std::string>{"Glyphs", "Glyph Sheet", "Font"}));
}

// Data is the encoded stream for a picture of Width by Height. Complete is the decoder's return
// value: false when the data runs out or a line is left unfinished, in which case Expected still
// holds what was written up to then.
struct TCodec21Case {
    const char *Name;
    Bytes Data;
    int32_t Width, Height;
    Bytes Expected;
    bool Complete;
};

class SMUSHCodec21 : public ::testing::TestWithParam<TCodec21Case> {};

TEST_P(SMUSHCodec21, LinesOfSkipsAndRuns)
{
    const TCodec21Case &c = GetParam();
    // Filled with 9 beforehand, a value that the streams do not contain as a pixel, so that
    // skipped and never reached pixels show up as untouched.
    Bytes pixels(size_t(c.Width * c.Height), 9);
    EXPECT_EQ(DecodeSMUSHCodec21(c.Data, c.Width, c.Height, pixels), c.Complete);
    EXPECT_EQ(pixels, c.Expected);
}

// Each line starts with a 16-bit length that counts the bytes after it. In the first case that is
// 2 for the skip, 2 for the count, 2 pixels and 2 for the last skip, 8 in all. Counts are stored
// one too low, skips as they are. The closing skip of 5 goes beyond the line's end and does no
// harm. In the last case one line is skipped whole and the second is absent, so all eight pixels
// stay 9.
INSTANTIATE_TEST_SUITE_P(
    Fonts, SMUSHCodec21,
    ::testing::Values(
        // Skip 1, copy 2 (count 1 + 1), skip to the end.
        TCodec21Case{"SkipCopySkip", Concat({U16LE(8), U16LE(1), U16LE(1), Bytes{4, 5}, U16LE(5)}), 4, 1,
                     Bytes{9, 4, 5, 9}, true},
        // A run longer than the line is cut at the line's end; the next
        // line starts where the length word says.
        TCodec21Case{"RunCutAtTheLineEnd",
                     Concat({U16LE(8), U16LE(0), U16LE(3), Bytes{1, 2, 3, 4}, U16LE(7), U16LE(1), U16LE(0), Bytes{7},
                             U16LE(1)}),
                     3, 2, Bytes{1, 2, 3, 9, 7, 9}, true},
        // A line whose last run ends before the line does needs a skip after it.
        TCodec21Case{"NoSkipAfterAShortRun", Concat({U16LE(5), U16LE(1), U16LE(0), Bytes{7}}), 3, 1,
                     Bytes{9, 7, 9}, false},
        TCodec21Case{"DataEndsInARun", Concat({U16LE(6), U16LE(0), U16LE(3), Bytes{1, 2}}), 4, 1, Bytes{1, 2, 9, 9},
                     false},
        TCodec21Case{"DataEndsBeforeALine", Concat({U16LE(2), U16LE(4)}), 4, 2, Bytes(8, 9), false}),
    [](const ::testing::TestParamInfo<TCodec21Case> &info) { return std::string(info.param.Name); });
