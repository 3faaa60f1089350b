// The movie dialog over the FLV fixture (eleven frames, key frames at 0, 1
// and 6, MP3 sound): the facts, the key-frame and seek bars with their
// thumbnails, a typed start frame, the close box, several movies.
#include "PropertyFixture.h"
#include "PropertyTestHelpers.h"

#include "foundation/AppFolder.h"
#include "model/library/clsMovie.h"
#include "model/library/clsPropertyMovie.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/properties/MovieFactsText.h"
#include "ui/properties/SymbolPropertyCommand.h"
#include "ui/properties/TriCheckBox.h"
#include "ui/properties/frmPropertyMovie.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vantor;

// Times come in milliseconds: 75500 is one minute and 15500 ms, and below a minute the "m" part is
// left out. Frame rates are rounded to two places without closing zeros, so 23.976 gives "23.98"
// and 30.0 gives "30".
TEST(MovieFactsText, TimesAndFrameRates)
{
    EXPECT_EQ(MovieTimeText(75500), QStringLiteral("1m 15.500s"));
    EXPECT_EQ(MovieTimeText(1050), QStringLiteral("1.050s"));
    EXPECT_EQ(FrameRateText(29.97f), QStringLiteral("29.97"));
    EXPECT_EQ(FrameRateText(30.0f), QStringLiteral("30"));
    EXPECT_EQ(FrameRateText(12.5f), QStringLiteral("12.5"));
    EXPECT_EQ(FrameRateText(23.976f), QStringLiteral("23.98"));
}

namespace {

// The movie definition of a symbol, used by the callers without a null check.
std::shared_ptr<clsPropertyMovie> movieOf(const SymbolPtr &s) { return s->PropertyAs<clsPropertyMovie>(); }

// Every pixel of the box's drawing has the button-face colour.
bool isEmptyBox(PictureBox *box)
{
    const QImage &image = box->image();
    const QRgb face = toRgb(SysColor(15));
    // Stops at the first pixel that differs. An image without pixels counts as empty, since the
    // loops do not run.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != face)
                return false;
    return true;
}

// Loads the FLV file once per test and hands the same reader to the movies a test adds. Frames
// count from 0 in the key-frame table and from 1 in the start frame, so the expected values often
// differ by one.
class MovieDialog : public PropertyFixture {
protected:
    MovieDialog()
    {
        reader = std::make_shared<clsMovie>();
        // The result is only noted here, because a fatal assertion cannot be used in a
        // constructor. The tests assert it first, before they rely on the reader.
        loaded = reader->LoadFromFile(toStoredPath(file()));
    }
    static QString file() { return QStringLiteral(VANTOR_TEST_DATA "/flv/h263_mp3.flv"); }
    // Adds a movie that already has its reader, so the symbol does not depend on a load of its
    // own. start counts from 1.
    SymbolPtr addMovie(qint32 id, qint32 start)
    {
        SymbolPtr s = addSymbol(SymbolTypeCode::Movie, id);
        s->setFilePathName(toStoredPath(file()));
        movieOf(s)->setInMovie(reader);
        movieOf(s)->setStartFrame(start);
        return s;
    }
    bool open(const std::function<void(frmPropertyMovie &)> &action, qint32 from = 1, qint32 to = 1)
    {
        // The cast throws if another kind of dialog opens, so a message box or a wrong property
        // dialog does not pass unnoticed.
        answerModal([&](QDialog &d) { action(dynamic_cast<frmPropertyMovie &>(d)); });
        return RunSymbolPropertyCommand(main, main.mainWidget(), from, to);
    }

    std::shared_ptr<clsMovie> reader;
    bool loaded = false;
};

} // namespace

// Opens on start frame 1 and compares the facts text line by line, then the state of the bars and
// pictures. OK without a change must leave the start frame at 1.
TEST_F(MovieDialog, ShowsTheFactsAndTheFirstSection)
{
    ASSERT_TRUE(loaded);
    // The reader's own table leaves out frame 0. The dialog puts it in front, which makes the
    // three sections 0, 1 and 6 checked further down.
    ASSERT_EQ(reader->GetKeyFrameTbl(), (QList<qint32>{1, 6}));
    SymbolPtr s = addMovie(1, 1);
    EXPECT_TRUE(open([&](frmPropertyMovie &dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("動画のプロパティ"));
        const QStringList lines = dlg.lblInfo()->text().split(QStringLiteral("\r\n"));
        // Guards the indexes up to 11 used below.
        ASSERT_GE(lines.size(), 12);
        EXPECT_EQ(lines[0], QStringLiteral("総再生時間    ：") + MovieTimeText(reader->EndTime()));
        EXPECT_TRUE(lines[0].endsWith(QLatin1Char('s')));
        EXPECT_EQ(lines[1], QString());
        EXPECT_EQ(lines[2], QStringLiteral("***** ビデオ情報 *****"));
        EXPECT_EQ(lines[3], QStringLiteral("フレームレート：") + FrameRateText(reader->FrameRate()) + QStringLiteral("fps"));
        EXPECT_EQ(lines[4], QStringLiteral("総フレーム数  ：11"));
        EXPECT_TRUE(lines[5].startsWith(QStringLiteral("ビデオ形式    ：")));
        EXPECT_EQ(lines[6], QStringLiteral("サイズ        ：幅[176] × 高さ[144]"));
        EXPECT_EQ(lines[8], QStringLiteral("***** オーディオ情報 *****"));
        EXPECT_EQ(lines[9], QStringLiteral("サンプルレート：22050Hz"));
        EXPECT_TRUE(lines[10].startsWith(QStringLiteral("総サンプル数  ：")));
        EXPECT_TRUE(lines[11].startsWith(QStringLiteral("音声形式      ：")));
        EXPECT_TRUE(lines[11].endsWith(QStringLiteral("(Mono)"))) << qPrintable(lines[11]);
        EXPECT_EQ(dlg.lblScriptData()->text(), reader->strScriptData());

        EXPECT_EQ(dlg.keyFrameTable(), (QList<qint32>{0, 1, 6}));
        // The bar's values are indexes into the table, so three key frames give a maximum of 2.
        EXPECT_EQ(dlg.keyFrameBar()->Max(), 2);
        EXPECT_EQ(dlg.keyFrameBar()->Value(), 0);
        // The first section runs from frame 0 to the key frame at 1 and holds one frame, so there
        // is nothing to seek.
        EXPECT_EQ(dlg.seekBar()->Max(), 0);
        EXPECT_EQ(dlg.txtStartFrame()->text(), QStringLiteral("1"));
        // The first section has no key frame before it.
        EXPECT_TRUE(isEmptyBox(dlg.picPrevious()));
        EXPECT_FALSE(isEmptyBox(dlg.picNext()));
        EXPECT_FALSE(isEmptyBox(dlg.picMovie()));
        EXPECT_EQ(dlg.chkPlaySound()->value(), TriCheckBox::Unchecked);
        EXPECT_TRUE(dlg.chkPlaySound()->isEnabled());
        saveShot(&dlg, QStringLiteral("frmPropertyMovie"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_EQ(movieOf(s)->StartFrame(), 1);
}

// Typed 9 is frame 8 counted from 0. The last key frame not after it is 6, at index 2, and the
// seek offset is 8 - 6 = 2.
TEST_F(MovieDialog, ATypedStartFrameMovesTheBarOnceAndSetsTheSeekOffset)
{
    ASSERT_TRUE(loaded);
    SymbolPtr s = addMovie(1, 1);
    EXPECT_TRUE(open([&](frmPropertyMovie &dlg) {
        const int before = dlg.sectionsShown();
        int changes = 0;
        // Counts the bar's Change signals from here on. The typed entry must move the bar without
        // one, or the section would be shown a second time.
        QObject::connect(dlg.keyFrameBar(), &clsLScrollBar::Change, &dlg, [&] { ++changes; });
        retypeBox(dlg.txtStartFrame(), QStringLiteral("9"));
        // The entry takes effect when the box is left.
        leaveBox(dlg.txtStartFrame());
        EXPECT_EQ(dlg.sectionsShown(), before + 1);
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(dlg.keyFrameIndex(), 2);
        EXPECT_EQ(dlg.keyFrameBar()->Value(), 2);
        EXPECT_EQ(dlg.seekBar()->Value(), 2);
        // The last section: the seek bar runs to the last frame, no next key frame.
        EXPECT_EQ(dlg.seekBar()->Max(), 4);
        EXPECT_TRUE(isEmptyBox(dlg.picNext()));
        EXPECT_FALSE(isEmptyBox(dlg.picPrevious()));
        EXPECT_EQ(dlg.txtStartFrame()->text(), QStringLiteral("9"));
        // The seek bar stepped on with clicks on its arrow writes the start frame.
        EXPECT_TRUE(stepLongBarTo(dlg.seekBar(), 4));
        // Key frame 6 plus offset 4, counted from 1.
        EXPECT_EQ(dlg.txtStartFrame()->text(), QStringLiteral("11"));
        // Beyond the frame count the box refuses.
        retypeBox(dlg.txtStartFrame(), QStringLiteral("12"));
        leaveBox(dlg.txtStartFrame());
        // The refused 12 is replaced by the value that stood there before.
        EXPECT_EQ(dlg.txtStartFrame()->text(), QStringLiteral("11"));
        // The key-frame bar moved back to the first section starts it there.
        EXPECT_TRUE(stepLongBarTo(dlg.keyFrameBar(), 0));
        EXPECT_EQ(dlg.txtStartFrame()->text(), QStringLiteral("1"));
        EXPECT_TRUE(isEmptyBox(dlg.picTemp()));
        EXPECT_TRUE(dlg.lblKeyFrame()->text().isEmpty());
        // The key frame at index 1 is frame 1, stored as start frame 2.
        EXPECT_TRUE(stepLongBarTo(dlg.keyFrameBar(), 1));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_EQ(movieOf(s)->StartFrame(), 2);
}

// The bar has two stages. While dragged it only shows the key frame under the thumb, and the
// release is what changes the section and the start frame.
TEST_F(MovieDialog, DraggingTheKeyFrameBarShowsTheKeyFrameUnderTheThumb)
{
    ASSERT_TRUE(loaded);
    SymbolPtr s = addMovie(1, 1);
    EXPECT_TRUE(open([&](frmPropertyMovie &dlg) {
        clsLScrollBar *bar = dlg.keyFrameBar();
        PictureBox *box = dlg.picLScKeyFrame();
        const int y = box->height() / 2;
        // Pressed in the middle of the thumb, so that the press takes hold of it and does not
        // count as a click beside it. The events go to the picture box that carries the bar.
        const QPoint thumb(bar->thumbX() + bar->thumbSize() / 2, y);
        const QPoint end(box->width() - 1, y);
        QTest::mousePress(box, Qt::LeftButton, {}, thumb);
        // Built by hand to state that the left button is held during the move. For a move the
        // first button argument is NoButton and the second lists the buttons that are down.
        QMouseEvent move(QEvent::MouseMove, QPointF(end), box->mapToGlobal(QPointF(end)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &move);
        // While dragged: the key frame under the thumb, the section unchanged.
        EXPECT_EQ(bar->Value(), 2);
        // Key frame 6, counted from 1.
        EXPECT_EQ(dlg.lblKeyFrame()->text(), QStringLiteral("7"));
        EXPECT_FALSE(isEmptyBox(dlg.picTemp()));
        // Both the section and the start frame are still those from the opening.
        EXPECT_EQ(dlg.keyFrameIndex(), 0);
        EXPECT_EQ(dlg.txtStartFrame()->text(), QStringLiteral("1"));
        QTest::mouseRelease(box, Qt::LeftButton, {}, end);
        // Let go: the section of that key frame, the drag picture gone.
        EXPECT_EQ(dlg.keyFrameIndex(), 2);
        EXPECT_EQ(dlg.txtStartFrame()->text(), QStringLiteral("7"));
        // The new start is the key frame itself, so the offset within the section is 0.
        EXPECT_EQ(dlg.seekBar()->Value(), 0);
        EXPECT_TRUE(isEmptyBox(dlg.picTemp()));
        EXPECT_TRUE(dlg.lblKeyFrame()->text().isEmpty());
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_EQ(movieOf(s)->StartFrame(), 7);
}

// The smoothing tick is changed before the window is closed, so the flag still being false
// afterwards shows that the change was dropped.
TEST_F(MovieDialog, TheCloseBoxCountsAsCancel)
{
    ASSERT_TRUE(loaded);
    SymbolPtr s = addMovie(1, 3);
    movieOf(s)->setblSmoothing(false);
    EXPECT_FALSE(open([&](frmPropertyMovie &dlg) {
        clickCheck(dlg.chkSmoothing());
        EXPECT_EQ(dlg.chkSmoothing()->value(), TriCheckBox::Checked);
        dlg.close();
        EXPECT_TRUE(dlg.blCancel());
    }));
    EXPECT_FALSE(stillOpen);
    EXPECT_FALSE(movieOf(s)->blSmoothing());
    EXPECT_EQ(main.count(QStringLiteral("DispDataTbl")), 0) << "no refresh after a cancel";
}

// The start frames differ and the sound flags agree. Only smoothing is changed in the dialog, and
// OK may write nothing else.
TEST_F(MovieDialog, SeveralMoviesOfOneFileKeepTheirStartFrames)
{
    ASSERT_TRUE(loaded);
    SymbolPtr a = addMovie(1, 10);
    SymbolPtr b = addMovie(2, 3);
    movieOf(a)->setblSound(true);
    movieOf(b)->setblSound(true);
    EXPECT_TRUE(open(
        [&](frmPropertyMovie &dlg) {
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("動画のプロパティ-複数選択"));
            // 10 and 3 have no common value, so the box is empty, and an empty box leaves the
            // stored start frames alone.
            EXPECT_TRUE(dlg.txtStartFrame()->text().isEmpty());
            EXPECT_EQ(dlg.keyFrameIndex(), 0);
            // Unticked although both movies have blSound set: this box does not mirror that flag,
            // and OK leaves the flag as it was.
            EXPECT_EQ(dlg.chkPlaySound()->value(), TriCheckBox::Unchecked);
            EXPECT_FALSE(dlg.txtID()->isEnabled());
            clickCheck(dlg.chkSmoothing());
            QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        },
        1, 2));
    EXPECT_EQ(movieOf(a)->StartFrame(), 10);
    EXPECT_EQ(movieOf(b)->StartFrame(), 3);
    EXPECT_TRUE(movieOf(a)->blSound());
    EXPECT_TRUE(movieOf(a)->blSmoothing());
    EXPECT_TRUE(movieOf(b)->blSmoothing());
}
