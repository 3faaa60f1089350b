/*
 * Checks the dotted-line helpers and clsPicture by drawing into small images and reading the
 * pixels back. The line cases compare the set of coordinates that changed. The picture cases make
 * a bitmap with CreateDDB and then mask, recolour, replace or stretch it. A mask belongs to the
 * bitmap it was made from: masked drawing does nothing before CreateMask, and a new CreateDDB
 * drops the mask.
 */
#include "foundation/VantorError.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsPicture.h"
#include "ui/controls/mdlMsimg32.h"
#include "ui/ensureApplication.h"

#include <gtest/gtest.h>
#include <set>

using namespace vantor;

namespace {
// The pixels of an image that differ from its fill colour.
std::set<std::pair<int, int>> marked(const QImage &img, QRgb fill)
{
    // QImage::pixel reports RGB32 pixels with an alpha of 0xFF, so fill has to carry that byte
    // too, or every pixel would count as marked.
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != fill)
                out.insert({x, y});
    return out;
}
} // namespace

// A pixel is set where x + y is even, counted from the image's origin and not from the start of
// the line. The span includes the start and stops before start + length, in either direction: from
// x = 5 with length -3 it covers 5, 4 and 3, and on row 0 only 4 is set.
TEST(DottedLines, PixelsOfEvenParityOverTheSpan)
{
    struct Case {
        bool horizontal;
        int x, y, length;
        std::set<std::pair<int, int>> pixels;
    } cases[] = {
        {true, 0, 0, 5, {{0, 0}, {2, 0}, {4, 0}}},
        {true, 1, 0, 5, {{2, 0}, {4, 0}}},
        {true, 5, 0, -3, {{4, 0}}},
        {true, 3, 3, 0, {}},
        {true, 2, 1, 4, {{3, 1}, {5, 1}}},
        {false, 0, 0, 5, {{0, 0}, {0, 2}, {0, 4}}},
        {false, 1, 0, 4, {{1, 1}, {1, 3}}},
        {false, 2, 6, -4, {{2, 6}, {2, 4}}},
    };
    for (const Case &c : cases) {
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(0xFFFFFFFF);
        if (c.horizontal)
            DrawDottedLineH(&img, c.x, c.y, c.length, vbRGB(128, 128, 128));
        else
            DrawDottedLineV(&img, c.x, c.y, c.length, vbRGB(128, 128, 128));
        EXPECT_EQ(marked(img, 0xFFFFFFFF), c.pixels) << c.horizontal << " " << c.x << "," << c.y << " " << c.length;
    }
}

TEST(clsPicture, CreateFillLoadAndUnload)
{
    ensureApplication();
    clsPicture pic;
    EXPECT_EQ(pic.hDC(), nullptr);
    ASSERT_NE(pic.CreateDDB(4, 3, 0), nullptr);
    EXPECT_EQ(pic.hDC()->pixel(3, 2), qRgb(0, 0, 0)); // fill 0 leaves it black
    pic.CreateDDB(4, 3, vbRGB(0, 0, 1));
    EXPECT_EQ(pic.hDC()->pixel(0, 0), qRgb(0, 0, 1));
    EXPECT_TRUE(pic.hBmp());
    const QImage taken = pic.UnloadWithOutBmp();
    EXPECT_EQ(taken.size(), QSize(4, 3));
    EXPECT_EQ(pic.hDC(), nullptr);

    // A file that can't be loaded is reported by a null return, a failing resource by an
    // exception.
    EXPECT_EQ(pic.Load(QStringLiteral("/no/such/file.bmp")), nullptr);
    EXPECT_EQ(pic.hDC(), nullptr);
    EXPECT_THROW(pic.LoadRes(999, QStringLiteral("bmp")), VantorError);
}

TEST(clsPicture, ANewBitmapOverAnOldOneIsClearedAndLeavesCopiesOfTheOldAsTheyWere)
{
    ensureApplication();
    struct Case {
        const char *name;
        int width, height; // of the second bitmap, the first being 5 x 4
        VbColor fill;
        bool copyHeld;
    } cases[] = {
        {"the same size, black", 5, 4, 0, false},
        {"the same size, filled", 5, 4, vbRGB(0, 0x80, 0xFF), false},
        {"the same size, a copy of the old held", 5, 4, vbRGB(9, 9, 9), true},
        {"another size", 3, 6, vbRGB(1, 2, 3), false},
    };
    for (const Case &c : cases) {
        clsPicture pic;
        pic.CreateDDB(5, 4, vbRGB(200, 100, 50));
        pic.hDC()->setPixel(2, 2, qRgb(1, 1, 1));
        pic.CreateMask(vbRGB(200, 100, 50));
        ASSERT_NE(pic.Mask(), nullptr) << c.name;
        // QImage shares its pixels between copies, so this one still refers to the picture's own
        // data when CreateDDB runs; oldPixels is a deep copy to compare against. Where no copy is
        // held, both are null images and compare equal.
        const QImage old = c.copyHeld ? *pic.hDC() : QImage();
        const QImage oldPixels = old.copy();
        QImage *made = pic.CreateDDB(c.width, c.height, c.fill);
        ASSERT_EQ(made, pic.hDC()) << c.name;
        EXPECT_TRUE(pic.hBmp()) << c.name;
        EXPECT_EQ(pic.Mask(), nullptr) << c.name;
        QImage want(c.width, c.height, QImage::Format_RGB32);
        want.fill(toRgb(c.fill) | 0xFF000000);
        EXPECT_EQ(*made, want) << c.name;
        EXPECT_EQ(old, oldPixels) << c.name;
    }
}

TEST(clsPicture, MaskedDrawingShowsTheTargetUnderTheMaskColour)
{
    ensureApplication();
    clsPicture pic;
    pic.CreateDDB(2, 1, vbRGB(255, 0, 255));
    pic.hDC()->setPixel(1, 0, qRgb(10, 20, 30));
    QImage target(4, 1, QImage::Format_RGB32);
    target.fill(qRgb(1, 2, 3));
    pic.MaskDraw2(&target, 0, 0, 2, 1, 0, 0); // no mask: nothing drawn
    EXPECT_EQ(target.pixel(1, 0), qRgb(1, 2, 3));

    pic.CreateMask(vbRGB(255, 0, 255));
    pic.MaskDraw2(&target, 1, 0, 2, 1, 0, 0);
    EXPECT_EQ(target.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(target.pixel(1, 0), qRgb(1, 2, 3)); // magenta: the target shows
    EXPECT_EQ(target.pixel(2, 0), qRgb(10, 20, 30));

    pic.ChangeColor(vbRGB(10, 20, 30), vbRGB(0, 255, 0));
    EXPECT_EQ(pic.hDC()->pixel(1, 0), qRgb(0, 255, 0));
}

TEST(clsPicture, StretchDrawFitsAndCentresWithoutEnlarging)
{
    ensureApplication();
    struct Case {
        int pw, ph;
        QRect drawn;
    } cases[] = {{100, 50, QRect(0, 10, 40, 20)}, {20, 10, QRect(10, 15, 20, 10)}, {50, 100, QRect(10, 0, 20, 40)}};
    for (const Case &c : cases) {
        PictureBox box;
        box.setScaleMode(PictureBox::Scale::Pixels);
        box.resize(40, 40);
        box.setBackColor(vbRGB(255, 255, 255));
        clsPicture pic;
        pic.CreateDDB(c.pw, c.ph, vbRGB(255, 0, 0));
        // Width and height of -1 take the whole 40 x 40 box. The 100 x 50 picture shrinks by 0.4
        // to 40 x 20 and gets a top margin of (40 - 20) / 2 = 10; the 20 x 10 one keeps its size.
        pic.StretchDraw(&box, 0, 0, -1, -1, false);
        QRect got;
        for (auto [x, y] : marked(box.image(), 0xFFFFFFFF))
            got |= QRect(x, y, 1, 1);
        EXPECT_EQ(got, c.drawn) << c.pw << "x" << c.ph;
    }
}
