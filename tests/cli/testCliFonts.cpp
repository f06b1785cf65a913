// Fonts on the command line: glyphs exported as indexed PNG of their colour
// numbers (read back by FFmpeg), every glyph and nothing else with --all,
// the glyph sheet, sample text, and inspect.
#include "../decoders/fontFixtures.h"
#include "../decoders/smushReference.h"
#include "cliRunner.h"
#include "scratchFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>

using namespace fixtures;
using namespace fontfix;

namespace {

// Each test gets a small font built from spec and written to a scratch file, so results can be
// checked against the very pixels and sizes the font was made from.
class CliFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        spec.Bits = 2;
        spec.LineHeight = 9;
        spec.Codes = 100;
        // The arguments are code, width, height, bits per pixel and the x and y offsets, as the
        // inspect test reads them back. Code 32 is a blank of width 0, and the codes are
        // deliberately usable out of order: 65 and 66 come before 32.
        spec.Glyphs = {CountingGlyph(65, 5, 7, 2, 0, 1), CountingGlyph(66, 6, 7, 2, 1, 1), CountingGlyph(32, 0, 7, 2)};
        charsets = scratch.File("fonts.001");
        WriteFile(charsets, CharsetFile(spec));
    }
    // A file that does not hold exactly one frame gives an empty TFrame, so Frames[0] is not read
    // from an empty list.
    static smushref::TFrame readPng(const std::string &path)
    {
        const smushref::TResult png = smushref::DecodeFile(path);
        EXPECT_EQ(png.Error, "");
        return png.Frames.size() == 1 ? png.Frames[0] : smushref::TFrame{};
    }
    static std::string fileText(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    ScratchFolder scratch;
    TCharsetSpec spec;
    std::string charsets;
};

} // namespace

TEST_F(CliFonts, AGlyphIsAnIndexedPictureOfItsColourNumbersWithColourZeroSeeThrough)
{
    const std::string out = scratch.File("a.png");
    // For a charset, --image takes the character code and not a position: 65 is the first of just
    // three glyphs.
    const CliResult r = RunCliProgram({"export", charsets, "LECF/LFLF/CHAR", "--image", "65", "-o", out});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const smushref::TFrame png = readPng(out);
    EXPECT_EQ(png.Width, 5);
    EXPECT_EQ(png.Height, 7);
    EXPECT_EQ(png.Pixels, spec.Glyphs[0].Pixels);
    // The first two palette entries as RGB: colour 0 is black and colour 1 is white.
    EXPECT_EQ(std::vector<uint8_t>(png.Palette.begin(), png.Palette.begin() + 6),
              (std::vector<uint8_t>{0, 0, 0, 255, 255, 255}));
    const std::string bytes = fileText(out);
    const size_t alpha = bytes.find("tRNS");
    ASSERT_NE(alpha, std::string::npos);
    // In a PNG, the data of a tRNS chunk follows its four-letter name and holds one alpha byte per
    // palette entry, so the byte at alpha + 4 belongs to colour 0.
    EXPECT_EQ(bytes[alpha + 4], '\0') << "colour 0 is see-through";
}

TEST_F(CliFonts, AllWritesEveryGlyphWithPixelsNamedByItsCodeAndNothingElse)
{
    const std::string folder = scratch.File("glyphs");
    const CliResult r = RunCliProgram({"export", charsets, "LECF/LFLF/CHAR", "--all", "-o", folder});
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"0065.png", "0066.png"})) << "the blank space of width 0 has no picture";
    EXPECT_EQ(readPng(folder + "/0066.png").Pixels, spec.Glyphs[1].Pixels);
}

TEST_F(CliFonts, APictureWithoutPixelsIsOneClearLine)
{
    const std::string out = scratch.File("none.png");
    // Two different reasons give the same message: 32 is in the font but has width 0, while 64
    // lies within the 100 codes and has no glyph.
    for (const char *code : {"32", "64"}) {
        const CliResult r = RunCliProgram({"export", charsets, "LECF/LFLF/CHAR", "--image", code, "-o", out});
        EXPECT_EQ(r.Status, 2);
        EXPECT_NE(r.Err.find("has no pixels"), std::string::npos) << r.Err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST_F(CliFonts, TheSheetAndTheSampleTextArePictures)
{
    const std::string sheet = scratch.File("sheet.png");
    CliResult r = RunCliProgram({"export", charsets, "LECF/LFLF/CHAR", "--decoder", "Glyph Sheet", "-o", sheet});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // A true-colour picture: its size from the PNG header.
    const std::string png = fileText(sheet);
    ASSERT_GT(png.size(), 26u);
    // PNG stores numbers with the high byte first. The casts to uint8_t keep bytes above 127 from
    // being sign-extended. In the header, the width is at 16, the height at 20 and the colour type
    // at 25.
    auto word = [&png](size_t at) {
        return uint8_t(png[at]) << 24 | uint8_t(png[at + 1]) << 16 | uint8_t(png[at + 2]) << 8 | uint8_t(png[at + 3]);
    };
    EXPECT_EQ(png[25], 2) << "RGB";
    EXPECT_EQ((word(16) - 1) % 16, 0) << "16 cells a row, each with its grid line";
    // 100 codes at 16 a row fill six rows with 96 and need a seventh for the last 4. The 1 taken
    // off is the closing grid line.
    EXPECT_EQ((word(20) - 1) % 7, 0) << "seven rows of cells for 100 codes";

    const std::string text = scratch.File("text.png");
    r = RunCliProgram({"export", charsets, "LECF/LFLF/CHAR", "--decoder", "Font", "--text", "AB A", "-o", text});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const smushref::TFrame drawn = readPng(text);
    // The sum is 17: A, then B's offset of 1 and its width, the blank's 0, and A again.
    EXPECT_EQ(drawn.Width, 5 + 1 + 6 + 0 + 5) << "each glyph's width, B's offset moving the pen";
    // The height is the font's line height of 9, not the glyphs' 7.
    EXPECT_EQ(drawn.Height, 9);
    // A has a y offset of 1, so its first pixel is drawn at the start of row 1, which is index 17.
    EXPECT_EQ(drawn.Pixels[size_t(1 * drawn.Width + 0)], spec.Glyphs[0].Pixels[0]);

    // Without --decoder the charset goes to "Glyphs", which refuses --text instead of ignoring it.
    r = RunCliProgram({"export", charsets, "LECF/LFLF/CHAR", "--text", "AB", "-o", text});
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find("\"Glyphs\" draws no sample text"), std::string::npos) << r.Err;
}

TEST_F(CliFonts, NUTGlyphsExportAsTheirCodecsDecodeThem)
{
    const std::string font = scratch.File("font.nut");
    const TGlyphSpec glyph = CountingGlyph(0, 6, 5, 8);
    // Here --image 1 picks the second glyph, the one stored with 44, so its pixels are the ones
    // compared.
    WriteFile(font, NutFont({{CountingGlyph(0, 2, 2, 8), 21}, {glyph, 44}}));
    const std::string out = scratch.File("g.png");
    const CliResult r = RunCliProgram({"export", font, "ANIM", "--decoder", "Glyphs", "--image", "1", "-o", out});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(readPng(out).Pixels, glyph.Pixels);
}

TEST_F(CliFonts, InspectGivesTheFontAndEachGlyph)
{
    const CliResult r = RunCliProgram({"inspect", charsets, "LECF/LFLF/CHAR", "--json"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Glyphs are listed by code, while "at" shows the order in the file. Glyph 65 has 35 pixels of
    // 2 bits, so 9 bytes, and with 4 bytes of header it runs from 449 to 462, where 66 starts.
    EXPECT_EQ(r.Out, "{\"decoder\":\"Glyphs\",\"format\":\"charset\",\"bits_per_pixel\":2,\"height\":9,\"codes\":100,"
                     "\"glyph_count\":3,\"transparent\":0,\"format_byte\":3,"
                     "\"colour_map\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],\"glyphs\":["
                     "{\"code\":32,\"width\":0,\"height\":7,\"x\":0,\"y\":0,\"at\":477},"
                     "{\"code\":65,\"width\":5,\"height\":7,\"x\":0,\"y\":1,\"at\":449},"
                     "{\"code\":66,\"width\":6,\"height\":7,\"x\":1,\"y\":1,\"at\":462}]}\n");
}
