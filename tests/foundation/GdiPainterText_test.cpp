// Texts drawn by the painter: the first drawing of a text in a font and
// every later one (put down from what the first left) give the pixels that
// Qt's own aliased drawing gives (kept here as the reference), at any place,
// in any clip, box, colour, font and picture resolution; a font changed in
// place draws with what the font is now; measures are the font's own.
#include "foundation/GdiPainter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>

using namespace vantor;

namespace {

class GdiPainterText : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (QCoreApplication::instance())
            return;
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_foundation";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    static void TearDownTestSuite() { app.reset(); }
    static std::unique_ptr<QGuiApplication> app;
};
std::unique_ptr<QGuiApplication> GdiPainterText::app;

// A ground that is not one colour, so that a pixel drawn where the
// reference leaves the ground shows whatever colour the text has.
QImage ground(int w = 160, int h = 48, int dotsPerMeter = 3780)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 11) & 0xFF, 0x80 | ((x + y) & 0x3F)));
    return image;
}

// The reference drawings: Qt's aliased text, clipped as the painter clips.
void referenceTextOut(QImage &image, const QRect &clip, int x, int y, const QString &text, const QFont &font,
                      VbColor color)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setClipRect(clip & image.rect());
    QFont f = font;
    f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    p.setPen(QColor::fromRgb(toRgb(color)));
    p.drawText(QPoint(x, y + QFontMetrics(f).ascent()), text);
}

void referenceCentred(QImage &image, const QRect &clip, int l, int t, int r, int b, const QString &text,
                      const QFont &font, VbColor color)
{
    if (r <= l || b <= t)
        return;
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    const QRect box(QPoint(l, t), QPoint(r - 1, b - 1));
    p.setClipRect(box & clip & image.rect());
    QFont f = font;
    f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    p.setPen(QColor::fromRgb(toRgb(color)));
    p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
}

QFont fontOf(int points, bool bold = false, bool italic = false)
{
    QFont f;
    f.setPointSize(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

const QString kTexts[] = {
    QStringLiteral("box.svg"), QStringLiteral("ﾍﾞｸﾀ"), QStringLiteral("名称"), QStringLiteral("1"),
    QStringLiteral("-"), QStringLiteral("Wgjpqy|"), QStringLiteral("[格納レイヤー数：3] [状態：開]"),
    QStringLiteral("  two  words  "), QStringLiteral("1200"),
};

struct Place {
    const char *name;
    int x, y;
    QRect clip; // null: the whole picture
};
const Place kPlaces[] = {
    {"at the corner", 0, 0, {}},
    {"inside", 5, 9, {}},
    {"cut by the clip", 7, 3, QRect(12, 6, 20, 9)},
    {"cut by the picture's right", 140, 20, {}},
    {"cut by the picture's bottom", 30, 40, {}},
    {"left of the picture", -6, 4, {}},
    {"above the picture", 4, -5, {}},
    {"clip missed", 4, 4, QRect(100, 40, 3, 3)},
};

const VbColor kColors[] = {vbRGB(0, 0, 0), vbRGB(0xCC, 0x20, 0x10), SysColor(8)};

TEST_F(GdiPainterText, TextAtAPointIsQtsAliasedTextTheFirstTimeAndEveryTimeAfter)
{
    const QFont fonts[] = {fontOf(9), fontOf(12, true), fontOf(10, false, true), fontOf(7)};
    for (const QFont &font : fonts)
        for (const QString &text : kTexts)
            for (const Place &place : kPlaces)
                for (const VbColor color : kColors) {
                    const QRect clip = place.clip.isNull() ? QRect(0, 0, 160, 48) : place.clip;
                    QImage want = ground();
                    referenceTextOut(want, clip, place.x, place.y, text, font, color);
                    for (int time = 1; time <= 2; ++time) {
                        QImage got = ground();
                        GdiPainter g(got);
                        g.setClip(clip);
                        g.textOut(place.x, place.y, text, font, color);
                        ASSERT_EQ(got, want) << qPrintable(text) << " " << place.name << " in "
                                             << qPrintable(font.toString()) << ", drawing " << time;
                    }
                }
}

TEST_F(GdiPainterText, CentredTextIsQtsAliasedTextInItsBoxTheFirstTimeAndEveryTimeAfter)
{
    struct Box {
        const char *name;
        int l, t, r, b;
        QRect clip;
    };
    const Box boxes[] = {
        {"wide, even", 10, 4, 60, 24, {}},
        {"odd both ways", 11, 5, 56, 26, {}},
        {"narrower than the text", 20, 2, 29, 19, {}},
        {"lower than the text", 3, 10, 90, 15, {}},
        {"at the corner", 0, 0, 49, 20, {}},
        {"cut by the clip", 10, 4, 70, 30, QRect(30, 0, 12, 48)},
        {"past the picture's edge", 130, 30, 190, 60, {}},
        {"from left of the picture", -20, 2, 30, 20, {}},
        {"empty", 10, 10, 10, 30, {}},
    };
    const QFont fonts[] = {fontOf(9), fontOf(11, true)};
    for (const QFont &font : fonts)
        for (const QString &text : kTexts)
            for (const Box &box : boxes) {
                const QRect clip = box.clip.isNull() ? QRect(0, 0, 160, 48) : box.clip;
                QImage want = ground();
                referenceCentred(want, clip, box.l, box.t, box.r, box.b, text, font, kColors[1]);
                for (int time = 1; time <= 2; ++time) {
                    QImage got = ground();
                    GdiPainter g(got);
                    g.setClip(clip);
                    g.centredText(box.l, box.t, box.r, box.b, text, font, kColors[1]);
                    ASSERT_EQ(got, want) << qPrintable(text) << " " << box.name << " in "
                                         << qPrintable(font.toString()) << ", drawing " << time;
                }
            }
}

TEST_F(GdiPainterText, TheSameBoxSizeElsewhereAndTheXorModeDrawTheSameText)
{
    const QFont font = fontOf(9);
    const QString text = QStringLiteral("ﾍﾞｸﾀ");
    QImage want = ground();
    referenceCentred(want, want.rect(), 10, 3, 59, 21, text, font, vbRGB(0, 0, 0));
    referenceCentred(want, want.rect(), 71, 20, 120, 38, text, font, vbRGB(0, 0, 0));
    referenceTextOut(want, want.rect(), 3, 30, text, font, vbRGB(0, 0, 0));
    QImage got = ground();
    GdiPainter g(got);
    g.setXor(true); // texts are drawn over, as Qt draws them, in either mode
    g.centredText(10, 3, 59, 21, text, font, vbRGB(0, 0, 0));
    g.centredText(71, 20, 120, 38, text, font, vbRGB(0, 0, 0));
    g.textOut(3, 30, text, font, vbRGB(0, 0, 0));
    EXPECT_EQ(got, want);
}

TEST_F(GdiPainterText, AFontChangedInPlaceOrAPictureOfAnotherResolutionDrawsWithWhatItIsNow)
{
    const QString text = QStringLiteral("名称 box");
    QFont font = fontOf(9);
    for (int points : {9, 14, 9}) {
        font.setPointSize(points);
        for (const int dots : {3780, 7560}) {
            QImage want = ground(160, 48, dots);
            referenceTextOut(want, want.rect(), 2, 2, text, font, vbRGB(0, 0, 0));
            referenceCentred(want, want.rect(), 0, 24, 100, 48, text, font, vbRGB(0, 0, 0));
            QImage got = ground(160, 48, dots);
            GdiPainter g(got);
            g.textOut(2, 2, text, font, vbRGB(0, 0, 0));
            g.centredText(0, 24, 100, 48, text, font, vbRGB(0, 0, 0));
            EXPECT_EQ(got, want) << points << " points at " << dots << " dots a metre";
        }
    }
}

TEST_F(GdiPainterText, TheLineHeightIsTheFontsOwn)
{
    QFont font = fontOf(9);
    for (const QFont &f : {fontOf(7), fontOf(9), fontOf(12, true), fontOf(20)})
        EXPECT_EQ(GdiPainter::textHeight(f), QFontMetrics(f).height()) << qPrintable(f.toString());
    EXPECT_EQ(GdiPainter::textHeight(font), QFontMetrics(font).height());
    font.setPointSize(30); // the same object, changed
    EXPECT_EQ(GdiPainter::textHeight(font), QFontMetrics(font).height());
}

TEST_F(GdiPainterText, TheAdvanceIsTheFontsOwnMeasureEveryTime)
{
    QFont font = fontOf(9);
    for (const QFont &f : {fontOf(9), fontOf(12, true), font})
        for (const QString &text : kTexts)
            for (int time = 1; time <= 2; ++time)
                EXPECT_EQ(GdiPainter::textWidth(text, f), QFontMetrics(f).horizontalAdvance(text))
                    << qPrintable(text) << " in " << qPrintable(f.toString()) << ", measure " << time;
    EXPECT_EQ(GdiPainter::textWidth(QString(), font), 0);
    font.setPointSize(24); // the same object, changed
    EXPECT_EQ(GdiPainter::textWidth(kTexts[0], font), QFontMetrics(font).horizontalAdvance(kTexts[0]));
}

TEST_F(GdiPainterText, TextsDrawnOnceThroughThePainterDrawSomething)
{
    // The comparisons above mean little where the faces draw nothing.
    QImage image = ground();
    const QImage before = image.copy();
    GdiPainter(image).textOut(2, 2, QStringLiteral("box.svg"), fontOf(12), vbRGB(0, 0, 0));
    EXPECT_NE(image, before);
}

} // namespace
