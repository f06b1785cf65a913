// The 12-bit codecs of bundle pieces (4, 5, 6 and their interleaved forms
// 10, 11, 12): a 12-bit sound cut into pieces that each start where the
// one before ended in a triple, stored as planes, unpacks to the samples
// of the same sound stored plainly.
#include "decoderiMUSE.h"
#include "soundTestSupport.h"
#include "uBundleCodecs.h"

using namespace dectest;
using namespace soundfix;

namespace {

constexpr size_t kPiece = 0x2000;

// The piece stored by the codec for where it starts in a triple: the
// planes, the sums taken off, packed by the window packer.
Bytes storedPiece(const Bytes &piece, int codec)
{
    const int phase = (codec - 4) % 6;
    return WindowPacked(Differences(TwelveBitPlanes(piece, phase, codec >= 10), 2));
}

struct TTwelveBitCase {
    const char *Name;
    int Codecs[3];  // for pieces starting at a triple's start, middle byte, last byte
};

void PrintTo(const TTwelveBitCase &c, std::ostream *out)
{
    *out << c.Name;
}

class iMUSETwelveBit : public testing::TestWithParam<TTwelveBitCase> {};

} // namespace

TEST_P(iMUSETwelveBit, PiecesUnpackToTheSoundStoredPlainly)
{
    const TTwelveBitCase &c = GetParam();
    // Three whole pieces and one of 500 bytes, all of 3n + 2 bytes.
    const std::vector<int16_t> samples = Sine(16500, 97);
    Bytes data = Packed12(samples);
    Bytes file = ImuseFile(12, 22050, 2, data);
    data.resize(data.size() - (file.size() - 3 * kPiece - 500));
    file = ImuseFile(12, 22050, 2, data);
    ASSERT_EQ(file.size(), 3 * kPiece + 500);
    // Codec 4 gives a piece's last byte (the top nibbles of the sample it
    // ends with and of the one the next piece finishes) its low nibble
    // twice: the plain sound holds the same.
    for (size_t end = kPiece; end < file.size(); end += kPiece)
        if (c.Codecs[(end - kPiece) % 3] == 4)
            file[end - 1] = uint8_t((file[end - 1] & 0x0F) * 0x11);
    std::vector<CompPiece> pieces;
    for (size_t at = 0; at < file.size(); at += kPiece) {
        const int codec = c.Codecs[at % 3];
        const Bytes piece(file.begin() + std::ptrdiff_t(at), file.begin() + std::ptrdiff_t(std::min(file.size(), at + kPiece)));
        pieces.push_back({uint32_t(codec), storedPiece(piece, codec)});
    }
    TOpenFile open("TWELVE.BUN", fixtures::ShortNameBundle({{"PACKED.IMU", CompSound(pieces)}, {"PLAIN.IMU", file}}));
    TiMUSEDecoder decoder(open.Context());
    const TDecodedSound packed = decoder.DecodeSound(open.Path(), open.At({0, 0}), 0);
    const TDecodedSound plain = decoder.DecodeSound(open.Path(), open.At({0, 1}), 0);
    EXPECT_EQ(packed.SourceBits, 12);
    EXPECT_EQ(packed.Channels, 2);
    ASSERT_GT(plain.Samples.size(), 16000u);
    EXPECT_EQ(packed.Samples, plain.Samples);
    EXPECT_TRUE(open.Warnings().empty()) << open.Warnings().front();
}

INSTANTIATE_TEST_SUITE_P(Codecs, iMUSETwelveBit,
                         testing::Values(TTwelveBitCase{"Planes", {4, 5, 6}}, TTwelveBitCase{"Interleaved", {10, 11, 12}},
                                         TTwelveBitCase{"Mixed", {10, 5, 12}}),
                         [](const testing::TestParamInfo<TTwelveBitCase> &info) { return std::string(info.param.Name); });

TEST(iMUSETwelveBitPiece, EdgesOfAPieceComeFromWhereEachCodecKeepsThem)
{
    // 3n + 2 bytes: the last triple is cut after its middle byte.
    const Bytes piece = {0x11, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0x5A};
    struct TCase {
        int Codec;
        Bytes Expected;
    };
    const TCase cases[] = {
        {4, {0x11, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xAA}},  // the last top byte's nibble
        {10, piece},
        {5, piece},
        {11, piece},
        {6, piece},
        {12, piece},
    };
    for (const TCase &c : cases) {
        const std::optional<std::vector<uint8_t>> unpacked = UnpackBundlePiece(c.Codec, storedPiece(piece, c.Codec));
        ASSERT_TRUE(unpacked.has_value()) << c.Codec;
        EXPECT_EQ(*unpacked, c.Expected) << "codec " << c.Codec;
    }
}

TEST(iMUSETwelveBitPiece, DamagedPiecesUnpackAsFarAsTheyGo)
{
    for (int codec : {4, 5, 6, 10, 11, 12})
        for (const Bytes &damaged : {Bytes{}, Bytes{0x01}, Bytes{0xFF, 0xFF, 0x00}, Bytes(40, 0x00)}) {
            const std::optional<std::vector<uint8_t>> unpacked = UnpackBundlePiece(codec, damaged);
            ASSERT_TRUE(unpacked.has_value());
            EXPECT_LE(unpacked->size(), kSoundPieceSize) << codec;
        }
}
