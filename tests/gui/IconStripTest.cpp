/*
 * Checks that the icon strip gives drawn 16 by 16 images at single and double pixel ratio, and
 * null images for indexes outside it.
 */
#include "resources/IconStrip.h"
#include "FrameTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

TEST(IconStrip, ImagesByIndexAtAnyPixelRatio) {
    test::EnsureApplication();
    const IconStrip& strip = IconStrip::Instance();
    for (int index : {8, 10, 11, 12, 16, 17, 18}) {
        for (qreal ratio : {1.0, 2.0}) {
            const QPixmap image = strip.Image(index, ratio);
            ASSERT_FALSE(image.isNull()) << index;
            // At ratio 2 the image holds 32 by 32 pixels but still measures 16 by 16 in layout
            // units.
            EXPECT_EQ(image.size(), QSize(16, 16) * ratio) << index;
            EXPECT_EQ(image.deviceIndependentSize(), QSizeF(16, 16)) << index;
            // Drawn, not empty.
            const QImage pixels = image.toImage();
            int opaque = 0;
            for (int y = 0; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x)
                    opaque += qAlpha(pixels.pixel(x, y)) > 0;
            // More than one row's worth of pixels must show: over 16 of 256, or over 32 of 1024.
            EXPECT_GT(opaque, pixels.width()) << index;
        }
    }
    // The states differ from one another (10 unchanged, 11 changed).
    EXPECT_NE(strip.Image(10).toImage(), strip.Image(11).toImage());
    // kCount is the first index past the end.
    for (int outside : {-1, IconStrip::kCount, 255})
        EXPECT_TRUE(strip.Image(outside).isNull()) << outside;
}

} // namespace
} // namespace marlinde
