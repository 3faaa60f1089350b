/*
 * Loads the layer icons once and checks the four pictures as a set: 13 by 13 pixels, an alpha
 * channel in each, and no two alike.
 */
#include "foundation/LayerIconPictures.h"

#include <gtest/gtest.h>

using namespace vantor;

TEST(LayerIconPictures, StartUpMakesFourDistinctPicturesOfTheRowSize)
{
    LoadLayerIconPictures();
    const auto &pictures = LayerIconPictures();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(pictures[i].size(), QSize(13, 13)) << i;
        EXPECT_TRUE(pictures[i].hasAlphaChannel()) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(pictures[i], pictures[j]) << i << " " << j;
    }
    // The shown eye is darker in its middle than the hidden one.
    EXPECT_LT(qGray(pictures[1].pixel(6, 6)), 64);
    // Pixel (6, 6) is the exact centre, since indices run from 0 to 12.
    EXPECT_EQ(qAlpha(pictures[0].pixel(6, 6)), 0);
}
