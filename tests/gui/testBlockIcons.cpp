// The block type icons: one for every icon position the block types use,
// each different from the others, in both sizes.
#include "explorerTestSupport.h"

#include "uBlockIcons.h"
#include "uBlockTypes.h"

#include <QImage>
#include <QPixmap>

#include <set>

namespace {

// Adds nothing to the base fixture; it only gives these tests their own suite name.
class BlockIconsTest : public ExplorerGuiTest {};

TEST_F(BlockIconsTest, EveryPositionHasItsOwnPictureInBothSizes)
{
    // Holds one picture per position, in index order, all converted to the same format so that the
    // comparison further down depends on the pixels alone.
    std::vector<QImage> small;
    for (int index = 0; index < kBlockIconCount; ++index) {
        for (int size : {kSmallBlockIconSize, kBigBlockIconSize}) {
            const QPixmap pixmap = BlockIconPixmap(index, size);
            ASSERT_FALSE(pixmap.isNull()) << index;
            EXPECT_EQ(pixmap.size(), QSize(size, size));
            // Something is drawn: not every pixel is transparent.
            const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            // Both loop conditions test this flag, so the scan ends at the first pixel whose alpha
            // is not zero.
            bool drawn = false;
            for (int y = 0; y < size && !drawn; ++y)
                for (int x = 0; x < size && !drawn; ++x)
                    drawn = qAlpha(image.pixel(x, y)) != 0;
            EXPECT_TRUE(drawn) << index << " at " << size;
        }
        small.push_back(BlockIconPixmap(index).toImage().convertToFormat(QImage::Format_ARGB32));
        EXPECT_FALSE(BlockIconKind(index).isEmpty());
    }
    // Starting b at a + 1 compares each pair once and never a picture with itself.
    for (int a = 0; a < kBlockIconCount; ++a)
        for (int b = a + 1; b < kBlockIconCount; ++b)
            EXPECT_NE(small[size_t(a)], small[size_t(b)]) << "icons " << a << " and " << b << " look alike";
}

TEST_F(BlockIconsTest, TheBlockTypesUseOnlyExistingPositions)
{
    std::set<int> used;
    // Covers every value a uint8_t index can hold.
    for (int index = 0; index < 256; ++index) {
        const int image = BlockTypes().SpecByIndex(uint8_t(index))->ImageIndex;
        // -1 marks a type without a picture.
        if (image == -1)
            continue;
        EXPECT_FALSE(BlockIcon(image).isNull()) << "type " << index;
        used.insert(image);
    }
    // Types may share a position, and the set counts it once. An icon that no type uses would make
    // the set smaller than kBlockIconCount.
    EXPECT_EQ(int(used.size()), kBlockIconCount) << "every position stands for some block type";
    EXPECT_TRUE(BlockIconPixmap(-1).isNull());
    EXPECT_TRUE(BlockIconPixmap(kBlockIconCount).isNull());
    EXPECT_TRUE(BlockIcon(-1).isNull());
}

}  // namespace
