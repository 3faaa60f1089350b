// The free-transformation editor: the default rectangle of unset corners,
// handles dragged and stopped at the last convex position, typed corners
// and their refusal, grabbing versus panning, zoom by list and wheel, the
// default button, and the handle discs on the canvas.
#include "PropertyTestHelpers.h"
#include "VectorFixture.h"

#include "ui/NumberBoxTabbing.h"
#include "ui/controls/PictureBox.h"
#include "ui/properties/frmFreeTransformation.h"
#include "WaitFor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace vantor;

namespace {

using Corners = frmFreeTransformation::Corners;

class FreeTransformation : public VectorFixture {
protected:
    FreeTransformation()
    {
        source = vectorOf(addBox(1));
        editor.setInPropertyVector(source);
        editor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor, test::WaitBoundMs)) << "waited for the editor to show";
    }

    void press(QPoint at) { QTest::mousePress(editor.picCanvas(), Qt::LeftButton, {}, at); }
    void moveTo(QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), editor.picCanvas()->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor.picCanvas(), &move);
    }
    void release(QPoint at) { QTest::mouseRelease(editor.picCanvas(), Qt::LeftButton, {}, at); }
    void wheel(int delta, QWidget *over)
    {
        QWheelEvent event(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(over, &event);
    }
    QStringList boxes() const
    {
        QStringList texts;
        for (int i = 0; i < 4; ++i)
            texts << editor.txtX(i)->text() << editor.txtY(i)->text();
        return texts;
    }

    // How a typed corner value is accepted: the keys and the click a person uses.
    enum class Leave { Tab, Return, ClickElsewhere };
    void typeCorner(QLineEdit *box, const QString &text, Leave how, QLineEdit *clicked = nullptr)
    {
        if (vantor::testing::onXcb()) {
            QTest::mouseClick(box, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, test::WaitBoundMs));
            QCoreApplication::processEvents();
            vantor::testing::eraseAndType(box, text);
        } else {
            retypeBox(box, text);
        }
        switch (how) {
        case Leave::Tab: vantor::testing::pressTab(box); break;
        case Leave::Return: QTest::keyClick(box, Qt::Key_Return); break;
        case Leave::ClickElsewhere: QTest::mouseClick(clicked, Qt::LeftButton); break;
        }
        if (how != Leave::Return)
            ASSERT_TRUE(QTest::qWaitFor([&] { return !box->hasFocus(); }, test::WaitBoundMs));
    }

    // The sample as drawn on the canvas agrees with the quadrilateral of the
    // given corners (image pixels): red well inside it, never red well
    // outside; the edges, the handles and the outline of the untransformed
    // image are left out. Returns how many pixels disagree.
    int sampleDisagreements(const std::array<QPointF, 4> &corners) const
    {
        const QImage &canvas = editor.picCanvas()->image();
        const int z = editor.zoom();
        const QPoint origin = editor.canvasPoint(0) - QPoint(qRound(corners[0].x() * z), qRound(corners[0].y() * z));
        // Signed distance (pixels) from the inside of a convex, clockwise quadrilateral.
        auto inside = [&](QPointF p) {
            double least = 1e9;
            for (int i = 0; i < 4; ++i) {
                const QPointF a = corners[i] * z, b = corners[(i + 1) % 4] * z;
                const QPointF d = b - a;
                const double length = std::hypot(d.x(), d.y());
                least = std::min(least, (d.x() * (p.y() - a.y()) - d.y() * (p.x() - a.x())) / length);
            }
            return least;
        };
        int wrong = 0;
        for (int y = -20 * z; y <= 50 * z; ++y)
            for (int x = -20 * z; x <= 60 * z; ++x) {
                const QPoint at = origin + QPoint(x, y);
                if (!canvas.rect().contains(at))
                    continue;
                bool nearMark = false;
                for (int i = 0; i < 4; ++i)
                    nearMark |= (editor.canvasPoint(i) - at).manhattanLength() <= 6;
                const bool onOutline = ((x == 0 || x == 40 * z) && y >= 0 && y <= 30 * z) ||
                                       ((y == 0 || y == 30 * z) && x >= 0 && x <= 40 * z);
                if (nearMark || onOutline)
                    continue;
                const double d = inside(QPointF(x, y) + QPointF(0.5, 0.5));
                if (d > 1.5 && !isRed(canvas, at.x(), at.y()))
                    ++wrong;
                if (d < -1.5 && isRed(canvas, at.x(), at.y()))
                    ++wrong;
            }
        return wrong;
    }

    // Typed corners, each accepted in its own way, with a drag between
    // them: after each the sample shows the corners just accepted.
    void theSampleFollowsEveryAcceptedCorner()
    {
        std::array<QPointF, 4> expected{QPointF(0, 0), QPointF(40, 0), QPointF(40, 30), QPointF(0, 30)};
        ASSERT_EQ(sampleDisagreements(expected), 0) << "as opened";
        struct Step {
            const char *what;
            int corner;
            bool isX;
            const char *text;
            Leave how;
            QPointF now;
        } steps[] = {
            {"the first value after opening, by Tab", 0, true, "10", Leave::Tab, QPointF(10, 0)},
            {"by Return", 0, false, "5", Leave::Return, QPointF(10, 5)},
            {"the first after a drag, by a click into another box", 3, true, "-8", Leave::ClickElsewhere,
             QPointF(-8, 30)},
            {"out of the image, by Tab", 1, false, "-6", Leave::Tab, QPointF(40, -6)},
        };
        int index = 0;
        for (const Step &s : steps) {
            SCOPED_TRACE(s.what);
            if (index++ == 2) {
                // The bottom-right handle dragged out by 6, 4 pixels.
                const QPoint br = editor.canvasPoint(2);
                press(br);
                moveTo(br + QPoint(6, 4));
                release(br + QPoint(6, 4));
                expected[2] = QPointF(46, 34);
                ASSERT_EQ(editor.corners()[2], (POINT{920, 680}));
                EXPECT_EQ(sampleDisagreements(expected), 0) << "after the drag";
            }
            QLineEdit *box = s.isX ? editor.txtX(s.corner) : editor.txtY(s.corner);
            typeCorner(box, QString::fromLatin1(s.text), s.how, editor.txtY((s.corner + 1) % 4));
            expected[s.corner] = s.now;
            ASSERT_EQ(editor.corners()[s.corner],
                      (POINT{qint32(s.now.x()) * 20, qint32(s.now.y()) * 20}));
            EXPECT_TRUE(sink->entries.empty());
            // At once: no other box has been left since.
            EXPECT_EQ(sampleDisagreements(expected), 0);
        }
    }

    std::shared_ptr<clsPropertyVector> source;
    frmFreeTransformation editor;
};

TEST_F(FreeTransformation, UnsetCornersOpenAsTheImageRectangleWithHandleDiscs)
{
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("自由変形"));
    EXPECT_EQ(boxes(), (QStringList{"0", "0", "40", "0", "40", "30", "0", "30"}));
    EXPECT_EQ(editor.corners(), frmFreeTransformation::DefaultCorners(40, 30));
    // The scroll bars reach 1024 pixels left and right of the image, 768 above and below.
    EXPECT_EQ(editor.hscCanvas()->minimum(), -1024);
    EXPECT_EQ(editor.hscCanvas()->maximum(), 40 + 1024);
    EXPECT_EQ(editor.vscCanvas()->minimum(), -768);
    EXPECT_EQ(editor.vscCanvas()->maximum(), 30 + 768);
    // Scroll values 0 centre the image; the handles are five-pixel discs,
    // white inside and grey at the rim, and the image lies red between them.
    const QImage &canvas = editor.picCanvas()->image();
    const QPoint tl = editor.canvasPoint(0), br = editor.canvasPoint(2);
    EXPECT_EQ(br - tl, QPoint(40, 30));
    EXPECT_NEAR(tl.x() + 20, canvas.width() / 2, 1);
    EXPECT_EQ(canvas.pixelColor(tl), QColor(Qt::white));
    EXPECT_EQ(canvas.pixelColor(tl + QPoint(-2, 0)), QColor(170, 170, 170));
    EXPECT_EQ(canvas.pixelColor(tl + QPoint(0, 2)), QColor(170, 170, 170));
    EXPECT_EQ(canvas.pixelColor(tl + QPoint(-4, -4)), QColor(224, 224, 224));
    EXPECT_TRUE(isRed(canvas, tl.x() + 20, tl.y() + 15));
    saveShot(&editor, QStringLiteral("frmFreeTransformation_100"));
}

TEST_F(FreeTransformation, TheSampleFollowsEveryTypedCornerAtOnce)
{
    theSampleFollowsEveryAcceptedCorner();
    saveShot(&editor, QStringLiteral("frmFreeTransformation_typed"));
    // At 300 % the sample still lies on the handles.
    chooseEntry(editor.cboScale(), 2);
    EXPECT_EQ(editor.zoom(), 3);
    EXPECT_EQ(sampleDisagreements({QPointF(10, 5), QPointF(40, -6), QPointF(46, 34), QPointF(-8, 30)}), 0);
    saveShot(&editor, QStringLiteral("frmFreeTransformation_typed_300"));
}

TEST_F(FreeTransformation, XvfbTheSampleFollowsEveryTypedCornerAtOnce)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    vantor::testing::activate(editor);
    theSampleFollowsEveryAcceptedCorner();
    saveShot(&editor, QStringLiteral("frmFreeTransformation_typed_xvfb"));
}

TEST_F(FreeTransformation, ADraggedHandleStopsAtTheLastConvexPositionAndTheImageFollows)
{
    const QPoint tl = editor.canvasPoint(0);
    press(tl + QPoint(1, 1));
    moveTo(tl + QPoint(11, 6));
    EXPECT_EQ(editor.corners()[0], (POINT{200, 100}));
    EXPECT_EQ(editor.txtX(0)->text(), QStringLiteral("10"));
    // Across the diagonal from the top-right to the bottom-left corner: refused.
    moveTo(tl + QPoint(36, 31));
    EXPECT_EQ(editor.corners()[0], (POINT{200, 100}));
    release(tl + QPoint(36, 31));
    // The preview was rebuilt: the top-left of the image is no longer drawn.
    const QImage &canvas = editor.picCanvas()->image();
    EXPECT_FALSE(isRed(canvas, tl.x() + 3, tl.y() + 3));
    EXPECT_TRUE(isRed(canvas, tl.x() + 30, tl.y() + 25));
    saveShot(&editor, QStringLiteral("frmFreeTransformation_dragged"));
    chooseEntry(editor.cboScale(), 4);
    saveShot(&editor, QStringLiteral("frmFreeTransformation_dragged_500"));
    chooseEntry(editor.cboScale(), 0);
    // The source is written only by OK.
    EXPECT_EQ(source->CornerPoint(0), (POINT{0, 0}));
    QTest::mouseClick(editor.cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(editor.blCancel());
    EXPECT_EQ(source->CornerPoint(0), (POINT{200, 100}));
    EXPECT_EQ(source->CornerPoint(2), (POINT{800, 600}));
}

TEST_F(FreeTransformation, APressWithinTwoPixelsGrabsThreePixelsAwayPans)
{
    const QPoint tl = editor.canvasPoint(0);
    // Three pixels off: the view pans and the corner stays.
    press(tl + QPoint(-3, 0));
    moveTo(tl + QPoint(-13, 0));
    EXPECT_EQ(editor.corners()[0], (POINT{0, 0}));
    EXPECT_EQ(editor.hscCanvas()->value(), 10);
    release(tl + QPoint(-13, 0));
    // Two pixels off: grabbed, and it moves by what the mouse moves.
    const QPoint now = editor.canvasPoint(0);
    press(now + QPoint(-2, 2));
    moveTo(now + QPoint(-2 + 4, 2 + 5));
    release(now + QPoint(-2 + 4, 2 + 5));
    EXPECT_EQ(editor.corners()[0], (POINT{80, 100}));
}

TEST_F(FreeTransformation, ZoomByListAndWheelAndADragAtTwoHundredPercent)
{
    // The wheel over another control does not zoom; over the canvas forward
    // at 100% does nothing, back zooms in; at 500% back does nothing.
    wheel(-120, editor.txtX(0));
    EXPECT_EQ(editor.cboScale()->currentIndex(), 0);
    wheel(120, editor.picCanvas());
    EXPECT_EQ(editor.cboScale()->currentIndex(), 0);
    wheel(-120, editor.picCanvas());
    EXPECT_EQ(editor.cboScale()->currentIndex(), 1);
    EXPECT_EQ(editor.zoom(), 2);
    EXPECT_EQ(editor.canvasPoint(2) - editor.canvasPoint(0), QPoint(80, 60));
    saveShot(&editor, QStringLiteral("frmFreeTransformation_200"));

    const QPoint br = editor.canvasPoint(2);
    press(br);
    moveTo(br + QPoint(2, 0));
    release(br + QPoint(2, 0));
    EXPECT_EQ(editor.corners()[2], (POINT{820, 600}));

    chooseEntry(editor.cboScale(), 4);
    wheel(-120, editor.picCanvas());
    EXPECT_EQ(editor.cboScale()->currentIndex(), 4);
    wheel(240, editor.picCanvas());
    EXPECT_EQ(editor.cboScale()->currentIndex(), 2);
}

TEST_F(FreeTransformation, TypedCornersAreWholePixelsAndANonConvexOneIsRefused)
{
    retypeBox(editor.txtX(0), QStringLiteral("12.5"));
    leaveBox(editor.txtX(0));
    EXPECT_EQ(editor.corners()[0].x, 240);
    EXPECT_EQ(editor.txtX(0)->text(), QStringLiteral("12"));
    retypeBox(editor.txtX(0), QStringLiteral("13.5"));
    leaveBox(editor.txtX(0));
    EXPECT_EQ(editor.corners()[0].x, 280);
    EXPECT_TRUE(sink->entries.empty());

    retypeBox(editor.txtX(0), QStringLiteral("100"));
    leaveBox(editor.txtX(0));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("範囲外の数値が入力されました。"));
    EXPECT_EQ(sink->entries[0].title, QStringLiteral("入力値不正"));
    EXPECT_EQ(sink->entries[0].style, Msg::Exclamation);
    EXPECT_EQ(editor.txtX(0)->text(), QStringLiteral("14"));
    EXPECT_EQ(editor.corners()[0].x, 280);
    EXPECT_EQ(editor.focusWidget(), editor.txtX(0));

    // "デフォルト値" and OK write the untransformed rectangle.
    QTest::mouseClick(editor.cmdDefault(), Qt::LeftButton);
    EXPECT_EQ(editor.txtX(0)->text(), QStringLiteral("0"));
    QTest::mouseClick(editor.cmdOK(), Qt::LeftButton);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(source->CornerPoint(i), frmFreeTransformation::DefaultCorners(40, 30)[i]);
}

TEST_F(FreeTransformation, XvfbARefusedCornerLeftByAClickComesBackAndIsNotRefusedAgain)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    vantor::testing::activate(editor);
    QTest::mouseClick(editor.txtX(0), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.txtX(0)->hasFocus(); }, 3000));
    vantor::testing::eraseAndType(editor.txtX(0), QStringLiteral("100"));
    // Left by a click into a box of another corner.
    QTest::mouseClick(editor.txtY(2), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink->entries.empty(); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.txtX(0)->hasFocus(); }, 3000));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("範囲外の数値が入力されました。"));
    EXPECT_EQ(editor.txtX(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(editor.corners()[0].x, 0);

    // Leaving again, by a click and by Tab, and OK raise no second message.
    QTest::mouseClick(editor.txtY(2), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.txtY(2)->hasFocus(); }, 3000));
    vantor::testing::pressBacktab(editor.txtY(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.txtY(2)->hasFocus(); }, 3000));
    QTest::mouseClick(editor.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(sink->entries.size(), 1u);
    EXPECT_FALSE(editor.blCancel());
    EXPECT_EQ(source->CornerPoint(0), (POINT{0, 0}));
    EXPECT_EQ(source->CornerPoint(2), frmFreeTransformation::DefaultCorners(40, 30)[2]);
}

TEST_F(FreeTransformation, XvfbTabAndShiftTabThroughTheCornerBoxes)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    vantor::testing::tabThroughNumberBoxes(editor, {{"txtX1", "5", "-40000"}, {"txtY3", "25", "40000"}}, *sink,
                                   "frmFreeTransformation");
    EXPECT_EQ(editor.corners()[0].x, 100);
    EXPECT_EQ(editor.corners()[2].y, 500);
}

TEST_F(FreeTransformation, CancelAndTheCloseBoxLeaveTheSourceAlone)
{
    retypeBox(editor.txtY(1), QStringLiteral("5"));
    leaveBox(editor.txtY(1));
    editor.close();
    EXPECT_TRUE(editor.blCancel());
    EXPECT_EQ(source->CornerPoint(1), (POINT{0, 0}));
}

TEST(FreeTransformationMove, OnlyConvexMovesAreAcceptedAtAnyScale)
{
    struct Case {
        Corners corners;
        int k;
        POINT p;
        bool accepted;
    };
    const Corners box = frmFreeTransformation::DefaultCorners(40, 30);
    // Far corners whose squares overflow 32 bits.
    const Corners huge = frmFreeTransformation::DefaultCorners(30000, 30000);
    const Case cases[] = {
        {box, 1, POINT{100, 100}, true},      // inward, short of the diagonal
        {box, 1, POINT{-500, -500}, true},    // outward
        {box, 1, POINT{400, 300}, false},     // on the other diagonal
        {box, 1, POINT{700, 500}, false},     // beyond it
        {box, 3, POINT{1000, 700}, true},     // bottom right outward
        {box, 2, POINT{-20, 0}, false},       // top right past the top-left corner
        {huge, 1, POINT{-600000, -600000}, true},
        {huge, 1, POINT{300000, 300000}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(frmFreeTransformation::IsConvexMove(c.corners, c.k, c.p), c.accepted)
            << "k " << c.k << " at " << c.p.x << "," << c.p.y;
}

} // namespace

