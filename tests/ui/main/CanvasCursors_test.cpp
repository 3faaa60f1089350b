#include "ui/ensureApplication.h"
#include "ui/main/CanvasCursors.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace vantor;

TEST(CanvasCursors, FourMonochromePointersWithTheirHotSpots)
{
    ensureApplication();
    struct Case {
        int id;
        QPoint hot;
    } cases[] = {{101, {5, 13}}, {102, {15, 15}}, {103, {0, 0}}, {104, {2, 3}}};
    QImage sheet(4 * 34, 34, QImage::Format_ARGB32);
    sheet.fill(QColor(0, 128, 128));
    int column = 0;
    for (const Case &c : cases) {
        const QImage pic = CanvasCursors::Picture(c.id);
        ASSERT_EQ(pic.size(), QSize(32, 32)) << c.id;
        int black = 0, white = 0, other = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb p = pic.pixel(x, y);
                if (qAlpha(p) < 128)
                    continue;
                if (qGray(p) < 64)
                    ++black;
                else if (qGray(p) > 192)
                    ++white;
                else
                    ++other;
            }
        EXPECT_GT(black, 10) << c.id;
        EXPECT_GT(white, 10) << c.id;
        const QCursor cursor = CanvasCursors::Cursor(c.id);
        EXPECT_EQ(cursor.hotSpot(), c.hot) << c.id;
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << c.id;
        // The pointer's tip is drawn where the hot spot is (or right beside it).
        bool near = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QPoint q = c.hot + QPoint(dx, dy);
                if (QRect(0, 0, 32, 32).contains(q) && qAlpha(pic.pixel(q)) >= 128)
                    near = true;
            }
        EXPECT_TRUE(near) << c.id;
        QPainter(&sheet).drawImage(1 + 34 * column++, 1, pic);
    }
    EXPECT_TRUE(CanvasCursors::Picture(99).isNull());
    EXPECT_EQ(CanvasCursors::Cursor(99).shape(), Qt::ArrowCursor);
    const QString folder = QStringLiteral(VANTOR_BINARY_DIR "/screenshots/main");
    QDir().mkpath(folder);
    sheet.scaled(sheet.size() * 4).save(folder + QStringLiteral("/canvas-cursors.png"));
}
