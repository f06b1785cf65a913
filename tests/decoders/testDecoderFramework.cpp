// The decoder base and kinds, the manager, and what the registration table
// offers for blocks.
#include "decoderTestSupport.h"
#include "uBlockTypes.h"
#include "uDecoder.h"
#include "uDecoderMan.h"
#include "uDecoderTable.h"

#include <functional>
#include <memory>

using namespace dectest;
using namespace fixtures;

namespace {

// One row of the parameterised test below. Make is a factory and not a finished decoder, because a
// decoder is constructed from a context and the context exists only once the test body has opened
// its file.
struct TKindCase {
    const char *Label;
    std::function<std::unique_ptr<TDecoder>(const TDecoderContext &)> Make;
    int32_t Kind;
    const char *Name;
    bool CanDecode;
};

// Returns the decoder through its base type, so that one function signature serves every row of
// the table and the test calls the kinds as a caller holding a plain TDecoder would. T must be
// constructible from a context alone.
template <class T>
std::unique_ptr<TDecoder> make(const TDecoderContext &c)
{
    return std::make_unique<T>(c);
}

class KindDefaults : public testing::TestWithParam<TKindCase> {};

// Runs once for each row. The empty LECF chunk is there because the name and CanDecode calls take
// a block; a row's expectations are about the decoder kind itself, not about decoding anything.
TEST_P(KindDefaults, KindNumberNameAndCanDecode)
{
    TOpenFile file("kinds.bin", Chunk("LECF", {}));
    const TKindCase &c = GetParam();
    std::unique_ptr<TDecoder> decoder = c.Make(file.Context());
    TBlock &block = file.At({0});
    EXPECT_EQ(decoder->GetKindNumber(), c.Kind);
    EXPECT_EQ(decoder->GetDisplayName(block), c.Name);
    EXPECT_EQ(decoder->CanDecode(file.Path(), block), c.CanDecode);
}

// The lambda turns Label into the test's name. Label is separate from Name because googletest
// wants suffixes that are unique and made of letters, digits and underscores, while Name must
// match the decoder's own spelling, such as the lower-case "text". Costume is the one kind here
// that answers false to CanDecode.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, KindDefaults,
    testing::Values(TKindCase{"Base", make<TDecoder>, -1, "null", true},
                    TKindCase{"Image", make<TImageDecoder>, 1, "Image", true},
                    TKindCase{"Text", make<TTextDecoder>, 2, "text", true},
                    TKindCase{"Palette", make<TPaletteDecoder>, 5, "Palette", true},
                    TKindCase{"Video", make<TVideoDecoder>, 7, "Video", true},
                    TKindCase{"Binary", make<TBinaryDecoder>, 8, "Binary", true},
                    TKindCase{"Boxes", make<TBoxDecoder>, 9, "Boxes", true},
                    TKindCase{"Room", make<TRoomDecoder>, 10, "Room", true},
                    TKindCase{"Costume", make<TCostumeDecoder>, 11, "Costume", false}),
    [](const testing::TestParamInfo<TKindCase> &info) { return std::string(info.param.Label); });

TEST(KindDefaults, OperationsOfTheKinds)
{
    TOpenFile file("kinds.bin", Chunk("LECF", {}));
    TDecoderContext &ctx = file.Context();
    TBlock &block = file.At({0});
    const std::string &name = file.Path();

    TImageDecoder image(ctx);
    // Starts with non-zero fields that add up to 15, so the zero sum checked below shows that
    // GetImageInfo overwrote the record instead of leaving it alone.
    TImageInfo info{1, 2, 3, 4, 5};
    image.GetImageInfo(name, block, info, 0);
    EXPECT_EQ(image.GetImageCount(name, block), 0);
    EXPECT_EQ(info.X + info.Y + info.Width + info.Height + info.BitsPerPixel, 0);

    TTextDecoder text(ctx);
    EXPECT_EQ(text.GetHighlighting(name, block), 0);

    TVideoDecoder video(ctx);
    // Both video records are seeded with non-zero values for the same reason. After the calls
    // Reserved is 1 while the frame's width and height are 0, so a frame record is not simply
    // cleared.
    TVideoInfo vinfo{9, 12, 8, 2, 22050, 16};
    video.GetVideoInfo(0, vinfo);
    TFrameInfo frame{7, 7, 7};
    video.GetFrameInfo(0, 0, frame);
    EXPECT_EQ(video.Open(name, block), 0);
    EXPECT_EQ(vinfo.FrameCount, 0);
    EXPECT_EQ(vinfo.BitsPerPixel, 0);
    EXPECT_EQ(frame.Reserved, 1);
    EXPECT_EQ(frame.Width, 0);
    EXPECT_EQ(frame.Height, 0);

    TRoomDecoder room(ctx);
    // The room and costume kinds answer -1 to Open, whereas the video kind above answers 0; code
    // that changes one default must not assume that they agree.
    EXPECT_EQ(room.Open(name, block), -1);
    EXPECT_EQ(room.GetPaletteName(0, 3), "Palette 3");

    TCostumeDecoder costume(ctx);
    TCostumeInfo cinfo{1, 2, 3};
    costume.GetCostumeInfo(0, cinfo);
    EXPECT_EQ(costume.Open(name, block), -1);
    EXPECT_EQ(cinfo.AnimationCount + cinfo.CelCount + cinfo.PaletteSize, 0);

    TPaletteDecoder palette(ctx);
    TPaletteBuffer buffer;
    // A marker value in every byte: the count at the end must equal the whole buffer size, which
    // proves that the base palette kind writes no byte of the caller's buffer.
    buffer.fill(0xAB);
    palette.DecodePalette(name, block, buffer, 0);
    EXPECT_EQ(palette.GetPaletteCount(name, block), 0);
    EXPECT_EQ(palette.GetColourCount(name, block, 0), 0);
    EXPECT_EQ(palette.GetPaletteName(name, block, 12), "Palette 12");
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAB), kPaletteBufferSize);
}

TEST(ImageRecords, BufferSizesRoundRowsDownAndRejectNonsense)
{
    // Row is the whole bytes in width times depth: 10 pixels of 1 bit give 10 / 8 = 1 byte, and 3
    // pixels of 4 bits give 12 / 8 = 1. A negative width makes both results 0, but a negative
    // height leaves the row at 4 and zeroes only the total. The last case needs 64 bits: 262144 *
    // 65536 is 2 to the power of 34, hence the cast before the multiplication.
    struct {
        TImageInfo Info;
        int64_t Row, Total;
    } cases[] = {
        {{0, 0, 10, 3, 8}, 10, 30},  {{0, 0, 10, 3, 1}, 1, 3},   {{0, 0, 16, 2, 16}, 32, 64},
        {{0, 0, 3, 5, 4}, 1, 5},     {{0, 0, -4, 5, 8}, 0, 0},   {{0, 0, 4, -5, 8}, 4, 0},
        {{0, 0, 4, 5, 0}, 0, 0},     {{0, 0, 65536, 65536, 32}, 262144, int64_t(262144) * 65536},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ImageRowBytes(c.Info), c.Row) << c.Info.Width << "x" << c.Info.Height;
        EXPECT_EQ(ImageBufferSize(c.Info), c.Total) << c.Info.Width << "x" << c.Info.Height;
    }
}

// ---- the manager ---------------------------------------------------------------

class NamedDecoder : public TTextDecoder {
public:
    // Carries a name chosen by the test, so that decoders of one kind can be told apart by what
    // the manager reports for them.
    NamedDecoder(const TDecoderContext &c, std::string name) : TTextDecoder(c), name_(std::move(name)) {}
    std::string GetDisplayName(TBlock &) override { return name_; }

private:
    std::string name_;
};

TEST(DecoderMan, EnumeratesPerTypeInRegistrationOrder)
{
    TOpenFile file("man.bin", Chunk("LECF", {}));
    // The manager hands back the address of the object it was given, as the next test checks, so
    // the decoders are declared before it and outlive it.
    NamedDecoder a(file.Context(), "A"), b(file.Context(), "B"), c(file.Context(), "C");
    TDecoderMan man;
    // Numbers run across the whole manager, not per type: b is 1 although it is the first decoder
    // registered for btLSCR alone. The third call lists its types the other way round to show that
    // this order has no effect on the lists below.
    EXPECT_EQ(man.RegisterDecoder(a, {btSCRP, btLSCR}), 0);
    EXPECT_EQ(man.RegisterDecoder(b, {btLSCR}), 1);
    EXPECT_EQ(man.RegisterDecoder(c, {btLSCR, btSCRP}), 2);

    struct {
        uint8_t Type;
        std::vector<int32_t> Numbers;
    } cases[] = {{btSCRP, {0, 2}}, {btLSCR, {0, 1, 2}}, {btLECF, {}}, {btUnknown, {}}};
    for (const auto &c : cases) {
        TBlock block;
        // Setting Spec is enough for the lookup, so these blocks need no file behind them. btSCRP
        // gives 0 and 2, skipping b, and types without a decoder give an empty list.
        block.Spec = BlockTypes().SpecByIndex(c.Type);
        EXPECT_EQ(man.DecodersFor(block), c.Numbers) << block.Spec->Tag;
        std::vector<int32_t> seen;
        // The callback route must deliver the same numbers in the same order as the returned list.
        man.EnumDecoders(block, [&seen](int32_t n) { seen.push_back(n); });
        EXPECT_EQ(seen, c.Numbers);
    }
}

TEST(DecoderMan, UnknownNumbersUnsetCallbacksAndTypelessBlocks)
{
    TOpenFile file("man.bin", Chunk("LECF", {}));
    NamedDecoder a(file.Context(), "A");
    TDecoderMan man;
    man.RegisterDecoder(a, {btSCRP});
    TBlock block;
    block.Spec = BlockTypes().SpecByIndex(btSCRP);

    EXPECT_EQ(man.GetDecoder(0), &a);
    EXPECT_EQ(man.GetDecoderKind(0), dkText);
    EXPECT_EQ(man.GetDecoderName(0, block), "A");
    // One below the first number, the first number not handed out (a single decoder is registered,
    // as 0) and one far beyond. Each gives a null decoder, kind -1 and an empty name instead of an
    // error.
    for (int32_t unknown : {-1, 1, 1000}) {
        EXPECT_EQ(man.GetDecoder(unknown), nullptr);
        EXPECT_EQ(man.GetDecoderKind(unknown), -1);
        EXPECT_EQ(man.GetDecoderName(unknown, block), "");
    }
    man.EnumDecoders(block, nullptr);  // nothing to call, nothing happens
    // Its Spec is never set, and the lookup must cope with that by finding no decoders.
    TBlock typeless;
    EXPECT_TRUE(man.DecodersFor(typeless).empty());
}

// ---- the registration table ---------------------------------------------------

// The display names of the decoders the informer would offer for a block.
std::vector<std::string> offered(TDecoderSet &set, const std::string &fileName, TBlock &block)
{
    std::vector<std::string> names;
    // Two filters in turn: the manager picks decoders by the block's type, then CanDecode judges
    // this file and block. Names come out in registration order, which the tests compare as well.
    for (int32_t n : set.Manager().DecodersFor(block)) {
        TDecoder *decoder = set.Manager().GetDecoder(n);
        if (decoder->CanDecode(fileName, block))
            names.push_back(decoder->GetDisplayName(block));
    }
    return names;
}

TEST(DecoderTable, RegisteredClassesKeepTheProgramOrder)
{
    const std::vector<std::string> order = {
        "TPlainTextDecoder", "TLuaDecompiler", "TLuaDecoder", "TSCUMMDecompiler", "TSCUMMDecoder",
        "TAKSQDisassembler", "TMCMPDecoder", "TBMDecoder", "TMMucusDecoder", "TMMucusOldDecoder",
        "TMMucusObjectDecoder", "TMMucusZPlaneDecoder", "TV1ImageDecoder", "TSCUMMRoomDecoder",
        "TV1RoomDecoder", "TNewBoxDecoder", "TV1BoxDecoder", "TSMUSH_CMIDecoder", "TAKOSCostumeDecoder",
        "TSimplePaletteDecoder", "TGZipDecoder",
        // Classes beyond the program's numbered rows come after them.
        "TClassicCostumeDecoder", "TFontGlyphDecoder", "TGlyphSheetDecoder", "TSCUMMFontDecoder",
        "TSoundListDecoder", "TCreativeVoiceDecoder", "TMIDIDecoder", "TWaveDecoder", "TiMUSEDecoder",
        "TSMUSHSoundDecoder", "TGameTextsDecoder", "TCommonFileDecoder", "TCommonImageDecoder"};
    size_t next = 0;
    for (const TDecoderRegistration &line : DecoderRegistrations()) {
        if (!line.Registered)
            continue;
        // Looks for the class from the current place onwards and never goes back. Names in the
        // list that the table lacks are passed over, but a class standing too early or too late
        // runs the search to the end and fails the assertion. Stepping past each match makes a
        // class registered twice fail too.
        while (next < order.size() && order[next] != line.ClassName)
            ++next;
        ASSERT_LT(next, order.size()) << line.ClassName << " is out of order or unknown";
        ++next;
    }
}

TEST(DecoderTable, NumbersFollowTheTableAndTheUnregisteredPaletteExists)
{
    TOpenFile file("table.bin", Chunk("LECF", {}));
    TDecoderSet set(file.Context());
    int32_t number = 0;
    for (const TDecoderRegistration &line : DecoderRegistrations()) {
        TDecoder *decoder = set.FindDecoder(line.ClassName);
        ASSERT_NE(decoder, nullptr) << line.ClassName;
        // Only registered lines use up a number, so the counter stays in step with the manager
        // while unregistered lines must still be found by class name.
        if (line.Registered) {
            EXPECT_EQ(set.Manager().GetDecoder(number++), decoder) << line.ClassName;
        }
    }
    EXPECT_EQ(set.Manager().DecoderCount(), number);
    ASSERT_NE(set.FindDecoder("TPalette16Decoder"), nullptr);
    // The set owns up to this decoder by name, yet none of the manager's numbers may lead to it.
    for (int32_t n = 0; n < number; ++n)
        EXPECT_NE(set.Manager().GetDecoder(n), set.FindDecoder("TPalette16Decoder"));
    EXPECT_EQ(set.FindDecoder("TNoSuchDecoder"), nullptr);
}

TEST(DecoderTable, BundleEntriesOfferTextUnlessBinaryModel)
{
    const Bytes bundle = LongNameBundle({{"readme.txt", Text("hello\r\nworld")},
                                         {"model.3do", Concat({Text("LDOM"), Filled(12, 1)})},
                                         {"lines.3do", Text("section: header\n")},
                                         {"picture.bm", Concat({Text("BM  F"), Filled(123, 0)})}},
                                        false);
    TOpenFile file("entries.lab", bundle);
    TDecoderSet set(file.Context());
    // Entries 1 and 2 share the .3do ending, so their contents decide: the one starting with LDOM
    // is offered nothing, the readable one is offered as text.
    struct {
        int Entry;
        std::vector<std::string> Names;
    } cases[] = {{0, {"Text", "Text File"}}, {1, {}}, {2, {"Text"}}, {3, {"BM Image"}}};
    for (const auto &c : cases) {
        TBlock &entry = file.At({0, c.Entry});
        EXPECT_EQ(offered(set, file.Path(), entry), c.Names) << entry.Name;
    }
}

TEST(DecoderTable, ChunksOfferByTypeAndContents)
{
    // SMUSH chunks count only their contents: these AHDR are 802 and 800
    // bytes long in all.
    const Bytes data = Concat({Chunk("LECF", Chunk("LFLF", {})), ChunkContents("ANIM", ChunkContents("AHDR", Filled(794, 0))),
                               ChunkContents("ANIM", ChunkContents("AHDR", Filled(792, 0))), Chunk("CLUT", Filled(768, 0))});
    TOpenFile file("chunks.bin", data);
    TDecoderSet set(file.Context());
    // Path gives child indexes from the top level, so {1, 0} is the AHDR inside the first ANIM.
    // The two AHDR blocks differ by two bytes in size, and just the larger one is offered as a
    // palette.
    struct {
        std::initializer_list<int> Path;
        const char *Tag;
        std::vector<std::string> Names;
    } cases[] = {{{0}, "LECF", {"Texts"}},
                 {{1, 0}, "AHDR", {"Initial Video Palette"}},
                 {{2, 0}, "AHDR", {}},
                 {{3}, "CLUT", {"Palette"}}};
    for (const auto &c : cases) {
        TBlock &block = file.At(c.Path);
        // Checked before the offers, so that a path leading to the wrong block stops here instead
        // of showing up as a puzzling list of names.
        ASSERT_EQ(block.Spec->Tag, c.Tag);
        EXPECT_EQ(offered(set, file.Path(), block), c.Names) << c.Tag << " of " << block.Size << " bytes";
    }
}

TEST(DecoderTable, RoomPicturesOfferTheImageBeforeItsPlanes)
{
    const Bytes header = Chunk("RMHD", Concat({U16LE(8), U16LE(2), U16LE(0)}));
    const Bytes plane = Chunk("ZP01", Concat({U16LE(10), Bytes{0x82, 0xFF}}));
    const Bytes withPlanes = Chunk("RMIM", Chunk("IM00", Concat({Chunk("SMAP", Concat({U32LE(12), Bytes{1}, Filled(16, 3)})), plane})));
    const Bytes withoutPlanes = Chunk("RMIM", Chunk("IM00", Chunk("SMAP", Concat({U32LE(12), Bytes{1}, Filled(16, 3)}))));
    TOpenFile file("pictures.bin", Concat({Chunk("ROOM", Concat({header, withPlanes})), Chunk("ROOM", Concat({header, withoutPlanes})),
                                           Chunk("LFLF", Concat({header, withPlanes}))}));
    TDecoderSet set(file.Context());
    if (!set.FindDecoder("TMMucusDecoder"))
        GTEST_SKIP() << "the room image decoder is not registered yet";
    // The RMIM sits at index 1 in each parent, after RMHD. The first and last rows hold identical
    // picture bytes: inside ROOM the image is offered, inside LFLF it is not. The middle row drops
    // the ZP01 chunk and with it the plane offer.
    struct {
        std::initializer_list<int> Path;
        std::vector<std::string> Names;
    } cases[] = {{{0, 1}, {"Image", "ZPlane"}}, {{1, 1}, {"Image"}}, {{2, 1}, {"ZPlane"}}};
    for (const auto &c : cases) {
        TBlock &picture = file.At(c.Path);
        ASSERT_EQ(picture.Spec->Tag, "RMIM");
        EXPECT_EQ(offered(set, file.Path(), picture), c.Names) << picture.Parent->Spec->Tag << " at " << picture.Offset;
    }
}

} // namespace
