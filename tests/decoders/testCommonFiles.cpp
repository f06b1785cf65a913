// Bundle entries that are ordinary files: told by their first bytes (TGA by
// name and header), saved as they are, pictures read with their opacity
// (TGA by our reader, the others by Qt's readers in the Qt image module),
// each frame of a GIF, hostile headers refused, and the real bundle of 91
// TGA pictures.
#include "decoderTestSupport.h"
#include "ffmpegPictureOracle.h"

#include "decoderCommonFile.h"
#include "decoderCommonImage.h"
#include "decoderPlainText.h"
#include "uDecodedImage.h"
#include "uPngWriter.h"
#include "uQtImageModule.h"
#include "uStreams.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using dectest::TOpenFile;
using fixtures::Bytes;

// Taking the array by reference keeps the literal's whole length, which a const char * would lose
// at the first zero byte: "RIFF\x24\x00\x00\x00WAVEfmt " has N = 17 and gives 16 bytes.
template <size_t N>
Bytes text(const char (&s)[N])
{
    return Bytes(s, s + N - 1);  // zero bytes included, the final one not
}

// Numbers are stored lowest byte first: a file of 70 bytes, pixels from byte 54, an info header of
// 40. The 18 bytes stop just before the width and height, so the kind can be told but no picture
// can be read.
Bytes bmpHeaderOnly() { return Bytes{'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0}; }

// A GIF of two 1 x 1 frames, white then black.
Bytes twoFrameGif()
{
    // The screen is 1 x 1, and 0x80 announces a shared table of two colours: number 0 is white,
    // number 1 black.
    Bytes gif = text("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00");
    // Each frame: its place and size, then its one pixel packed with codes
    // of 3 bits: clear, the colour, end.
    for (uint8_t packed : {0x44, 0x4C}) {
        // Codes fill each byte from its lowest bit. 0x44 gives 4 (clear), then 0 (white), and its
        // top two bits join the lowest bit of the following 1 to make 5 (end). 0x4C differs only
        // in the middle code, which is 1 (black).
        const Bytes frame = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, packed, 1, 0};
        gif.insert(gif.end(), frame.begin(), frame.end());
    }
    gif.push_back(0x3B);
    return gif;
}

// A test calls open() before anything else, because entry() and path() go through file_, which is
// null until then. Entries are numbered from 0 in the order given to open().
class CommonFiles : public ::testing::Test {
protected:
    // One bundle of entries, listed.
    void open(const std::vector<fixtures::BundleEntry> &entries)
    {
        file_ = std::make_unique<TOpenFile>("common.lab", fixtures::LongNameBundle(entries, false));
        count_ = int(entries.size());
    }
    TBlock &entry(int n) { return file_->At({0, n}); }
    const std::string &path() const { return file_->Path(); }

    std::unique_ptr<TOpenFile> file_;
    int count_ = 0;
};

} // namespace

TEST_F(CommonFiles, EntriesAreToldByTheirFirstBytesAndTGAByNameAndHeader)
{
    Bytes bmp = bmpHeaderOnly();
    // Padded to the 70 bytes that its own header claims.
    bmp.resize(70, 0);
    Bytes binary = {'P', 'A', 'T', 'R', 2, 0, 0, 0, 1};
    // The last two TGA cases pull name and content apart: words named .tga count as text, while a
    // real TGA named .txt is of no kind, since neither the name nor the header is enough alone.
    const std::vector<fixtures::BundleEntry> entries = {
        {"arrow.tga", fixtures::TrueColourTga(2, 2)},
        {"picture.bin", text("\x89PNG\r\n\x1A\n....")},
        {"photo.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}},
        {"anim.gif", text("GIF89a......")},
        {"sound.wav", text("RIFF\x24\x00\x00\x00WAVEfmt ")},
        {"face.bmp", bmp},
        {"notes.dat", text("line one\r\nline two\tand a tab\n")},
        {"patch.lua.patchr", binary},
        {"notatga.tga", text("hello there, I am not a picture at all")},
        {"mislabelled.txt", fixtures::TrueColourTga(1, 1)},
    };
    open(entries);
    // Matched to the entries by position, so a new entry needs its format at the same place here.
    const TCommonFormat expected[] = {TCommonFormat::TGA,  TCommonFormat::PNG, TCommonFormat::JPEG,
                                      TCommonFormat::GIF,  TCommonFormat::WAV, TCommonFormat::BMP,
                                      TCommonFormat::Text, TCommonFormat::None, TCommonFormat::Text,
                                      TCommonFormat::None};
    TCommonFileDecoder decoder(file_->Context());
    for (int i = 0; i < count_; ++i)
        EXPECT_EQ(decoder.FormatOf(path(), entry(i)), expected[i]) << entries[size_t(i)].Name;

    // Chunks of the game's own files are not looked at as common files.
    TBlock chunk;
    // This block has the Spec of a listed entry and covers the bytes of the PNG, but is given no
    // name. Its bytes alone must not make it a PNG.
    chunk.Spec = entry(0).Spec;
    chunk.Offset = entry(1).Offset;
    chunk.Size = entry(1).Size;
    EXPECT_EQ(decoder.FormatOf(path(), chunk), TCommonFormat::None);
}

TEST_F(CommonFiles, AnEntrySavesAsItselfUnderItsKindsExtension)
{
    open({{"arrow.tga", fixtures::TrueColourTga(3, 2)}, {"readme", text("plain words\n")}, {"patch", {'P', 0, 1, 2}}});
    TCommonFileDecoder decoder(file_->Context());
    ASSERT_TRUE(decoder.CanDecode(path(), entry(0)));
    EXPECT_EQ(decoder.GetDisplayName(entry(0)), "TGA File");
    EXPECT_EQ(decoder.GetFileExtension(path(), entry(0)), ".tga");
    TMemoryStream saved;
    decoder.Decode(path(), entry(0), saved);
    // Compared with the bytes that went in, so any re-encoding on the way out would fail here.
    EXPECT_EQ(saved.Bytes(), fixtures::TrueColourTga(3, 2));

    ASSERT_TRUE(decoder.CanDecode(path(), entry(1)));
    EXPECT_EQ(decoder.GetDisplayName(entry(1)), "Text File");
    EXPECT_EQ(decoder.GetFileExtension(path(), entry(1)), ".txt");
    // An entry of no known type that reads as text is offered as text too.
    TPlainTextDecoder plain(file_->Context());
    EXPECT_TRUE(plain.CanDecode(path(), entry(1)));
    EXPECT_FALSE(plain.CanDecode(path(), entry(2))) << "bytes of no kind";
}

TEST_F(CommonFiles, PicturesAreReadWithTheirOpacity)
{
    // A PNG written by our own writer from a picture with see-through pixels.
    TDecodedImage source;
    source.Info = TImageInfo{0, 0, 2, 2, 32, true};
    // Two pixels of 4 bytes each.
    source.RowBytes = 8;
    // The fourth byte of each pixel is its opacity: 0, 255, 128, 255. The first pixel is wholly
    // see-through yet keeps the colour 1, 2, 3, which would be lost if colours were multiplied by
    // opacity on the way.
    source.Pixels = {1, 2, 3, 0, 4, 5, 6, 255, 7, 8, 9, 128, 10, 11, 12, 255};
    const std::string png = dectest::ScratchFolder() + "/own.png";
    WriteImagePng(png, source);
    std::ifstream in(png, std::ios::binary);
    const Bytes pngBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    open({{"arrow.tga", fixtures::TrueColourTga(3, 2)}, {"own.png", pngBytes}});
    TCommonImageDecoder decoder(file_->Context());
    ASSERT_TRUE(decoder.CanDecode(path(), entry(0)));
    EXPECT_EQ(decoder.GetDisplayName(entry(0)), "TGA Image");
    const TDecodedImage tga = DecodeImage(decoder, path(), entry(0), 0);
    ASSERT_EQ(tga.Info.Width, 3);
    ASSERT_EQ(tga.Info.Height, 2);
    EXPECT_TRUE(tga.Info.Alpha);
    // Pixel (x, y) is x, y, 9 with opacity 255, top row first, so the last one is 2, 1, 9, 255.
    // Only the first pixel has opacity 0.
    const Bytes expected = {0, 0, 9, 0, 1, 0, 9, 255, 2, 0, 9, 255, 0, 1, 9, 255, 1, 1, 9, 255, 2, 1, 9, 255};
    EXPECT_EQ(tga.Pixels, expected);

    ASSERT_TRUE(decoder.CanDecode(path(), entry(1)));
    EXPECT_EQ(decoder.GetDisplayName(entry(1)), "PNG Image");
    EXPECT_EQ(DecodeImage(decoder, path(), entry(1), 0).Pixels, source.Pixels) << "the round trip keeps opacity";
}

TEST_F(CommonFiles, HostileOrCutPicturesAreRefusedWithAnError)
{
    Bytes huge = fixtures::TrueColourTga(1, 1);
    // Width is in bytes 12 and 13, height in 14 and 15. At 4 bytes a pixel the claim comes to over
    // 17 billion bytes, from a file holding one pixel.
    huge[12] = huge[13] = huge[14] = huge[15] = 0xFF;  // 65535 x 65535 claimed
    Bytes cut = fixtures::TrueColourTga(40, 40);
    cut.resize(100);
    open({{"huge.tga", huge}, {"cut.tga", cut}});
    TCommonImageDecoder decoder(file_->Context());
    // A picture claiming 65535 x 65535 pixels is not offered, or refused.
    if (decoder.CanDecode(path(), entry(0))) {
        EXPECT_THROW(DecodeImage(decoder, path(), entry(0), 0), EDelvorinError);
    }
    // A cut picture shows what there is, and says so.
    ASSERT_TRUE(decoder.CanDecode(path(), entry(1)));
    const TDecodedImage shown = DecodeImage(decoder, path(), entry(1), 0);
    EXPECT_EQ(shown.Info.Width, 40);
    // Warnings are gathered for the whole file, so this also requires that the attempt on entry 0
    // added none.
    ASSERT_EQ(file_->Warnings().size(), 1u);
    EXPECT_NE(file_->Warnings()[0].find("\"cut.tga\" is cut short"), std::string::npos) << file_->Warnings()[0];
}

TEST_F(CommonFiles, EachFrameOfAGifIsAPicture)
{
    open({{"anim.gif", twoFrameGif()}});
    TCommonImageDecoder decoder(file_->Context());
    ASSERT_TRUE(decoder.CanDecode(path(), entry(0)));
    ASSERT_EQ(decoder.GetImageCount(path(), entry(0)), 2);
    EXPECT_EQ(DecodeImage(decoder, path(), entry(0), 0).Pixels, (Bytes{255, 255, 255, 255}));
    EXPECT_EQ(DecodeImage(decoder, path(), entry(0), 1).Pixels, (Bytes{0, 0, 0, 255}));
    TImageInfo info;
    // Caught by hand so that the message can be checked as well as the type. Frames count from 0,
    // so 2 is the first number past the end.
    try {
        decoder.GetImageInfo(path(), entry(0), info, 2);
        ADD_FAILURE() << "a third frame";
    } catch (const EDecoderError &e) {
        EXPECT_STREQ(e.what(), "Invalid index: 2");
    }
}

TEST(QtImageModule, SaysWhyItReadsNoPicture)
{
    const Bytes gif = twoFrameGif(), bmp = bmpHeaderOnly();
    std::vector<uint8_t> room(3);
    // File is a reference and Pixels a view, so gif, bmp and room must outlive the table.
    const struct {
        const Bytes &File;
        const char *Format;
        int32_t Number;
        std::span<uint8_t> Pixels;
        TPictureFault Fault;
    } cases[] = {
        {gif, "gif", 0, room, TPictureFault::WrongSize},  // 4 bytes of pixels, 3 of room
        {gif, "gif", 2, {}, TPictureFault::NoSuchPicture},
        {gif, "no-such-format", 0, {}, TPictureFault::NoReader},
        {bmp, "bmp", 0, {}, TPictureFault::Unreadable},
        {gif, "gif", 1, {}, TPictureFault::None},
    };
    for (const auto &c : cases) {
        // With an empty Pixels no room is judged: the last case passes none and still expects no
        // fault.
        const TPictureRead read = QtImageModule().ReadPicture(c.File, c.Format, c.Number, c.Pixels);
        EXPECT_EQ(read.Fault, c.Fault) << c.Format << " " << c.Number;
        EXPECT_EQ(read.Fault == TPictureFault::Unreadable, !read.Reason.empty()) << read.Reason;
    }
    EXPECT_EQ(room, std::vector<uint8_t>(3)) << "nothing written where there is no room";
}

TEST(CommonFilesRealData, EveryTGAOfTheAddOnBundleIsShown)
{
    if (!dectest::HaveSharedData("grim/mouse.lab"))
        GTEST_SKIP() << "grim/mouse.lab is missing";
    TOpenFile file(dectest::SharedData("grim/mouse.lab"));
    TCommonImageDecoder pictures(file.Context());
    TCommonFileDecoder raw(file.Context());
    TBlock &bundle = file.At({0});
    // The result is dropped. The call reaches into the bundle before the loop below counts its
    // children.
    file.At({0, 0});
    int shown = 0, compared = 0;
    for (int i = 0; i < bundle.Children.Count(); ++i) {
        TBlock &entry = *bundle.Children[i];
        // The length test comes first because size() - 4 would wrap around for a shorter name.
        const bool isTga = entry.Name.size() > 4 && entry.Name.substr(entry.Name.size() - 4) == ".tga";
        // Checked in both directions: an entry with another ending must be refused too.
        ASSERT_EQ(pictures.CanDecode(file.Path(), entry), isTga) << entry.Name;
        if (!isTga)
            continue;
        ++shown;
        const TDecodedImage image = DecodeImage(pictures, file.Path(), entry, 0);
        TMemoryStream saved;
        raw.Decode(file.Path(), entry, saved);
        const Bytes &tga = saved.Bytes();
        // The size the file's own header gives.
        ASSERT_EQ(image.Info.Width, tga[12] | tga[13] << 8) << entry.Name;
        ASSERT_EQ(image.Info.Height, tga[14] | tga[15] << 8) << entry.Name;
        // Some pixel for pixel against another reader.
        if (compared >= 12)
            continue;
        const std::string copy = dectest::ScratchFolder() + "/" + entry.Name;
        fixtures::WriteFile(copy, tga);
        const Bytes reference = dectest::DecodedByFFmpeg(copy, image.Pixels.size());
        // An entry without a reference does not use up one of the 12 comparisons, so the next one
        // is tried instead.
        if (reference.empty())
            continue;
        ++compared;
        EXPECT_TRUE(reference == image.Pixels) << entry.Name;
    }
    // Checked before the skip below, so the count of pictures is verified even without ffmpeg.
    EXPECT_EQ(shown, 91);
    if (compared == 0)
        GTEST_SKIP() << "ffmpeg is not there to compare with";
}
