// Drawing walk boxes without a window: colours, alphas and order, the
// pixels a box covers, and a whole box block.
#include "decoderBoxes.h"
#include "decoderTestSupport.h"
#include "uBoxDrawing.h"
#include "uErrors.h"
#include "uRoomPicture.h"

using namespace dectest;
using namespace fixtures;

namespace {

// Checks box drawing from the single steps up to a whole block. Colours and drawing order are
// tested as plain values, then fills and outlines on small pictures pixel by pixel, and last a box
// block inside a room, where size, order, colours and blending have to work together. This helper
// makes the upright boxes for the single steps, with corners running clockwise from the upper
// left.
TBoxRecord rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t flags = 0)
{
    TBoxRecord box;
    box.P1X = left, box.P1Y = top, box.P2X = right, box.P2Y = top;
    box.P3X = right, box.P3Y = bottom, box.P4X = left, box.P4Y = bottom;
    box.Flags = flags;
    return box;
}

} // namespace

TEST(BoxDrawing, ColoursAndAlphasFollowTheFlags)
{
    // Being selected turns a box red whatever its flags. Otherwise 0x20 gives green, and 0x20 with
    // 0x40 gives black. 0x80 leaves the colour alone and lowers the alphas: in the box viewer the
    // fill goes from 0x32 to 0x0F and the outline from 0xFF to 0x7F.
    struct {
        int32_t Flags;
        bool Selected;
        TArgb Fill, Outline;  // box viewer
        TArgb RoomFill;       // room viewer
    } cases[] = {
        {0x00, false, 0x320000FF, 0xFF0000FF, 0x7F0000FF},
        {0x20, false, 0x32007F00, 0xFF007F00, 0x7F007F00},
        {0x60, false, 0x32000000, 0xFF000000, 0x7F000000},
        {0x80, false, 0x0F0000FF, 0x7F0000FF, 0x640000FF},
        {0xE0, true, 0x0FFF0000, 0x7FFF0000, 0x64FF0000},
        {0x40, true, 0x32FF0000, 0xFFFF0000, 0x7FFF0000},
    };
    for (const auto &c : cases) {
        const TBoxRecord box = rectangle(0, 0, 1, 1, c.Flags);
        EXPECT_EQ(BoxFillColour(box, c.Selected, kBoxViewerAlphas), c.Fill) << c.Flags;
        EXPECT_EQ(BoxOutlineColour(box, c.Selected, kBoxViewerAlphas), c.Outline) << c.Flags;
        EXPECT_EQ(BoxFillColour(box, c.Selected, kRoomViewerAlphas), c.RoomFill) << c.Flags;
    }
    EXPECT_EQ(BoxOutlineColour(rectangle(0, 0, 1, 1, 0x80), false, kRoomViewerAlphas), 0xC80000FFu);
}

TEST(BoxDrawing, SelectedBoxComesLast)
{
    EXPECT_EQ(BoxDrawingOrder(4, 1), (std::vector<int32_t>{0, 2, 3, 1}));
    EXPECT_EQ(BoxDrawingOrder(3, 0), (std::vector<int32_t>{1, 2, 0}));
    // A selected index beyond the last box moves nothing.
    EXPECT_EQ(BoxDrawingOrder(3, 7), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(BoxDrawingOrder(0, 0).empty());
}

TEST(BoxDrawing, FillCoversPixelCentresInsideAndOutlineTheEdges)
{
    TArgbImage fill(10, 6, kTransparent), outline(10, 6, kTransparent);
    FillBox(fill, rectangle(2, 1, 6, 4), 0xFF112233u);
    OutlineBox(outline, rectangle(2, 1, 6, 4), 0xFF445566u);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) {
            // Pixel 5 has its centre at 5.5, inside the right edge at 6; pixel 6 has its centre at
            // 6.5, outside. The fill is therefore 4 x 3 pixels.
            const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
            EXPECT_EQ(fill.At(x, y), inside ? 0xFF112233u : kTransparent) << x << ", " << y;
            // The outline runs through the corner coordinates themselves, so column 6 and row 4
            // belong to it though the fill stops before them.
            const bool edge = x >= 2 && x <= 6 && y >= 1 && y <= 4 && (x == 2 || x == 6 || y == 1 || y == 4);
            EXPECT_EQ(outline.At(x, y), edge ? 0xFF445566u : kTransparent) << x << ", " << y;
        }
}

TEST(BoxDrawing, HalfSeeThroughOutlineIsBlendedOncePerPixel)
{
    TArgbImage picture(8, 8, kOpaqueWhite);
    // Alpha 127 makes double drawing visible: a pixel blended once for each edge would come out
    // stronger at the corners.
    OutlineBox(picture, rectangle(1, 1, 5, 5), WithAlpha(0xFF0000FFu, 127));
    // Corners are where two edges meet; they look like the rest of the edge.
    EXPECT_EQ(picture.At(1, 1), picture.At(3, 1));
    EXPECT_EQ(picture.At(5, 5), picture.At(5, 3));
    EXPECT_EQ(picture.At(3, 1), BlendOver(kOpaqueWhite, WithAlpha(0xFF0000FFu, 127)));
}

TEST(BoxDrawing, BoxesFarOutsideThePictureAreCut)
{
    TArgbImage picture(16, 16, kOpaqueWhite);
    TBoxRecord huge = rectangle(-32000, -32000, 32000, 32000);
    FillBox(picture, huge, 0xFF000000u);
    OutlineBox(picture, huge, 0xFFFF0000u);
    // The fill covers all 16 x 16 pixels, while the edges lie far outside, so no red may show.
    EXPECT_EQ(picture.Pixels, std::vector<TArgb>(256, 0xFF000000u));
    // Coordinates count as 16-bit whole numbers.
    TBoxRecord wrapped = rectangle(65536 + 2, 2, 65536 + 4, 4);
    // 65538 does not fit in 16 bits and wraps to 65538 - 65536 = 2.
    EXPECT_EQ(BoxCorners(wrapped)[0].X, 2);
}

TEST(BoxDrawing, BoxBlockIsDrawnAsTheBoxViewerDrawsIt)
{
    auto record = [](int16_t l, int16_t t, int16_t r, int16_t b, uint8_t flags) {
        return Concat({U16LE(uint16_t(l)), U16LE(uint16_t(t)), U16LE(uint16_t(r)), U16LE(uint16_t(t)),
                       U16LE(uint16_t(r)), U16LE(uint16_t(b)), U16LE(uint16_t(l)), U16LE(uint16_t(b)),
                       Bytes{0, flags}, U16LE(0)});
    };
    const Bytes boxes = Concat({U16LE(3), record(0, 0, 10, 10, 0x40), record(5, 5, 20, 15, 0x80),
                                record(-100, -100, -90, -90, 0)});
    // The first room's header sets the picture to 24 x 16. The second room has a box block but no
    // header, for the error case at the end.
    TOpenFile file("boxes.bin", Concat({Chunk("ROOM", Concat({Chunk("RMHD", Concat({U16LE(24), U16LE(16), U16LE(0)})),
                                                               Chunk("BOXD", boxes)})),
                                        Chunk("ROOM", Chunk("BOXD", U16LE(0)))}));
    TNewBoxDecoder decoder(file.Context());
    const TArgbImage picture = DrawBoxBlock(decoder, file.Path(), file.At({0, 1}));
    ASSERT_EQ(picture.Width, 24);
    ASSERT_EQ(picture.Height, 16);
    const TArgb red = BlendOver(kOpaqueWhite, 0x32FF0000u);    // box 0, selected, drawn last
    const TArgb faint = BlendOver(kOpaqueWhite, 0x0F0000FFu);  // box 1 with the faint flag
    EXPECT_EQ(picture.At(3, 3), red);
    // Both boxes cover this pixel. Box 1 is blended onto white first and the selected box 0 onto
    // that result; the other order would give another colour.
    EXPECT_EQ(picture.At(7, 7), BlendOver(faint, 0x32FF0000u));  // box 0 over box 1
    EXPECT_EQ(picture.At(15, 12), faint);
    EXPECT_EQ(picture.At(22, 2), kOpaqueWhite);
    // Column 10 is box 0's right edge, outside its fill, and the outline is opaque, so the pure
    // colour shows.
    EXPECT_EQ(picture.At(10, 3), 0xFFFF0000u);  // box 0's outline

    // A box block outside a room has nowhere to be drawn.
    ExpectError<EDelvorinError>([&] { DrawBoxBlock(decoder, file.Path(), file.At({1, 0})); },
                                "Block \"RMHD\" not found");
}
