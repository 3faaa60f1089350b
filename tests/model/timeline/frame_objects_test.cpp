// Frame objects (background, label, action, sound) and the folder object:
// colours, timeline texts, sample conversions, comparisons and records.
#include "RecordText.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjSound.h"

#include "foundation/CsvCellReader.h"
#include "foundation/VantorError.h"

#include <gtest/gtest.h>

using namespace vantor;
using vantor::test::recordOf;
using vantor::test::tableOf;

TEST(FrameObjects, BackgroundColourForms)
{
    // The record holds red, green and blue as three decimal cells; a new background is white,
    // 16777215 = 0xFFFFFF.
    clsObjBackGround bg;
    EXPECT_EQ(bg.eType(), 1);
    EXPECT_EQ(bg.BackColor(), 16777215);
    EXPECT_EQ(recordOf(bg), QStringLiteral("255,255,255\r\n"));

    // Red sits in the lowest byte, so 255 is pure red. The reversed form swaps red and blue: the
    // same colour reads 255 * 65536 = 16711680, and setting 255 through it lands in blue, hence
    // 0xFF0000 on reading back.
    bg.setBackColor(255);
    EXPECT_EQ(bg.BackColorRed(), 255);
    EXPECT_EQ(bg.BackColorBlue(), 0);
    EXPECT_EQ(bg.BackColorRev(), 16711680);
    bg.setBackColorRev(255);
    EXPECT_EQ(bg.BackColorBlue(), 255);
    EXPECT_EQ(bg.BackColorRed(), 0);
    EXPECT_EQ(bg.BackColor(), 0xFF0000);
    // The top byte 0x7F is dropped on setting. What is left, 0x010203, is blue 1, green 2 and red
    // 3, and the record writes red first.
    bg.setBackColor(qint32(0x7F010203));
    EXPECT_EQ(bg.BackColor(), 0x010203);
    EXPECT_EQ(bg.Copy()->BackColor(), 0x010203);
    EXPECT_EQ(recordOf(bg), QStringLiteral("3,2,1\r\n"));

    // The fourth cell shows that Load reads three cells and stops on the third, so a caller that
    // reads on has to step past blue itself.
    clsCSV csv = tableOf(QStringLiteral("10,20,30,next\r\n"));
    clsObjBackGround back;
    back.Load(csv);
    EXPECT_EQ(back.BackColor(), 10 + 20 * 256 + 30 * 65536);
    EXPECT_EQ(csv.X(), 2); // the cursor stays on the blue cell

    // 256 is one more than a colour byte holds. Load throws here, where setBackColor drops surplus
    // high bits.
    clsCSV bad = tableOf(QStringLiteral("10,256,0\r\n"));
    EXPECT_THROW(back.Load(bad), VantorError);
}

TEST(FrameObjects, LabelTextCompareAndRecord)
{
    clsObjFrameLabel label;
    label.setLabelName(QStringLiteral("start"));
    label.setBlAnchor(true);
    // The anchor shows as a mark in the timeline text only; the record keeps the bare name and the
    // flag in cells of their own.
    EXPECT_EQ(label.TimeLineText(), QStringLiteral("▼start"));
    EXPECT_EQ(recordOf(label), QStringLiteral("start,True\r\n"));

    clsObjFrameLabel a, upperA, anchorA;
    a.setLabelName(QStringLiteral("a"));
    upperA.setLabelName(QStringLiteral("A"));
    anchorA.setLabelName(QStringLiteral("a"));
    anchorA.setBlAnchor(true);
    // Compare looks at the name with its case and leaves the anchor flag out, so two labels can
    // compare equal and still save different records.
    EXPECT_FALSE(a.Compare(upperA));
    EXPECT_TRUE(a.Compare(anchorA));
    EXPECT_EQ(a.TimeLineText(), QStringLiteral("a"));
    EXPECT_TRUE(anchorA.Copy()->blAnchor());

    // A record that ends after the name leaves the flag as it was, false on a new label. The
    // second load, on the same object, shows that -1 reads as true.
    clsCSV csv = tableOf(QStringLiteral("only\r\n"));
    clsObjFrameLabel nameOnly;
    nameOnly.Load(csv);
    EXPECT_EQ(nameOnly.LabelName(), QStringLiteral("only"));
    EXPECT_FALSE(nameOnly.blAnchor());
    clsCSV withFlag = tableOf(QStringLiteral("x,-1\r\n"));
    nameOnly.Load(withFlag);
    EXPECT_TRUE(nameOnly.blAnchor());
}

// A label read from a reader's cells reads as one read from the table:
// the name, then the flag (an empty or missing cell keeps the flag it had).
TEST(FrameObjects, ALabelReadFromCellsReadsAsFromTheTable)
{
    // (the flag's cell is taken when it holds a flag)
    const struct {
        const char *text;
        // The cursor's X after loading: 2 when the flag's cell was read, 1 when the cursor stays
        // at an empty or missing flag. A quoted empty cell counts as empty too.
        qint32 cellsTaken;
    } cases[] = {{"a,True", 2}, {"a,False", 2}, {"a,", 1},         {"a", 1},           {"a,1", 2},
                 {"a,0", 2},    {"\"a,b\",True", 2}, {",True", 2}, {"a,\"\"", 1}};
    for (const auto [text, cellsTaken] : cases) {
        // Both earlier flags are tried because a kept flag and one reset to false look the same
        // when it was false before.
        for (bool before : {false, true}) {
            clsCSV byTable = tableOf(QString::fromLatin1(text) + QStringLiteral("\r\n"));
            clsObjFrameLabel fromTable;
            fromTable.setBlAnchor(before);
            fromTable.Load(byTable);

            // A second table from the same text, since loading moves the cursor of the first.
            clsCSV byCells = tableOf(QString::fromLatin1(text) + QStringLiteral("\r\n"));
            clsObjFrameLabel fromCells;
            fromCells.setBlAnchor(before);
            {
                // The block ends the reader's life before byCells.X() is read, so the position is
                // checked once the reader is gone.
                CsvCellReader cells(byCells);
                fromCells.Load(cells);
            }
            EXPECT_EQ(fromCells.LabelName(), fromTable.LabelName()) << text;
            EXPECT_EQ(fromCells.blAnchor(), fromTable.blAnchor()) << text << " " << before;
            EXPECT_EQ(byCells.X(), cellsTaken) << text;
        }
    }
    clsCSV bad = tableOf(QStringLiteral("a,maybe\r\n"));
    clsObjFrameLabel label;
    {
        CsvCellReader cells(bad);
        EXPECT_THROW(label.Load(cells), VantorError);
    }
    // The name was taken and the cursor stands on the bad cell, not past it.
    EXPECT_EQ(bad.X(), 1);
}

TEST(FrameObjects, ALabelKeepsAnyNameAndItsAnchorFlagApart)
{
    // Names of every start, the noncharacter U+FFFF among them, with and
    // without the anchor, set in either order, copied and saved.
    const QString odd = QString(QChar(0xFFFF)) + QStringLiteral("A");
    // "▼a" starts with the very mark that the timeline text puts before an anchored label. A flag
    // worked out from the text would go wrong on it.
    for (const QString &name : {QString(), QStringLiteral("x"), odd, QString(QChar(0xFFFF)),
                                QStringLiteral("▼a")}) {
        for (bool anchor : {false, true}) {
            clsObjFrameLabel label;
            label.setBlAnchor(anchor);
            label.setLabelName(name);
            EXPECT_EQ(label.LabelName(), name);
            EXPECT_EQ(label.blAnchor(), anchor);
            // Flipping the flag and back must neither add a mark to the name nor strip one from
            // it.
            label.setBlAnchor(!anchor);
            label.setBlAnchor(anchor);
            EXPECT_EQ(label.LabelName(), name);
            const auto copy = label.Copy();
            EXPECT_EQ(copy->LabelName(), name);
            EXPECT_EQ(copy->blAnchor(), anchor);
            // An anchored "▼a" therefore reads "▼▼a".
            EXPECT_EQ(label.TimeLineText(), (anchor ? QStringLiteral("▼") : QString()) + name);
            clsObjFrameLabel plain;
            plain.setLabelName(name);
            // The plain label has no anchor, so this holds for both flags only because Compare
            // ignores it.
            EXPECT_TRUE(label.Compare(plain));
            if (name.contains(QChar(0xFFFF)))
                continue; // a project's text has no such character
            clsCSV csv = tableOf(recordOf(label));
            clsObjFrameLabel read;
            read.Load(csv);
            EXPECT_EQ(read.LabelName(), name);
            EXPECT_EQ(read.blAnchor(), anchor);
        }
    }
}

TEST(FrameObjects, ActionTextCompareCopyAndRecord)
{
    clsObjFrameAction action;
    EXPECT_EQ(action.eType(), 10);
    EXPECT_EQ(action.eScriptMode(), -1);
    EXPECT_EQ(action.TimeLineText(), QString());
    action.setEScriptMode(0);
    EXPECT_EQ(action.TimeLineText(), QStringLiteral("再生"));
    // A comment takes the place of the script mode's text; without one the mode decides, and mode
    // -1 gives an empty text.
    action.setComment(QStringLiteral("メモ"));
    EXPECT_EQ(action.TimeLineText(), QStringLiteral("メモ"));

    // The copy has a script object of its own. If the two shared it, the mode set on the copy
    // would change the original as well.
    auto copy = action.Copy();
    EXPECT_TRUE(copy->Compare(action));
    EXPECT_NE(copy->inScript(), action.inScript());
    copy->inScript()->setEScriptMode(1);
    EXPECT_FALSE(copy->Compare(action));
    EXPECT_EQ(action.eScriptMode(), 0);

    const QString text = recordOf(action);
    EXPECT_EQ(text, QStringLiteral("メモ,,0,0,0,,,\r\n"));
    clsCSV csv = tableOf(text);
    clsObjFrameAction back;
    back.Load(csv);
    EXPECT_TRUE(back.Compare(action));
    // The record has eight cells, 0 to 7, so the cursor ends past the last one, unlike the
    // background's, which stays on its last cell.
    EXPECT_EQ(csv.X(), 8);
}

TEST(FrameObjects, SoundTextsAndSamples)
{
    clsObjSound sound;
    EXPECT_EQ(recordOf(sound), QStringLiteral("0,1,100,100,0,-1,0,0\r\n"));
    // Events 0 and 2 play, 1 and 3 stop, and 2 and 3 are the streaming pair. The loop count shows
    // on a playing event above one loop, not on the stop event 1. An unknown event such as 7 gives
    // no text and neither property.
    struct Case {
        qint32 event, loops;
        const char16_t *text;
        bool streaming, play;
    } cases[] = {
        {0, 1, u"＞", false, true},      {0, 0, u"＞", false, true},          {0, 3, u"＞[×3]", false, true},
        {1, 3, u"□", false, false},      {2, 1, u"＞Streaming", true, true}, {3, 1, u"□Streaming", true, false},
        {7, 1, u"", false, false},
    };
    for (const auto &c : cases) {
        sound.setEEvent(c.event);
        sound.setLoops(c.loops);
        EXPECT_EQ(sound.TimeLineText(), QString::fromUtf16(c.text)) << c.event << "/" << c.loops;
        EXPECT_EQ(sound.blStreaming(), c.streaming);
        EXPECT_EQ(sound.blPlay(), c.play);
    }

    clsObjSound s;
    EXPECT_EQ(s.StopSample(44100), -1);
    // Times are hundredths of a second: 150 * 44100 / 100 = 66150 samples.
    s.setStartTime(150);
    EXPECT_EQ(s.StartSample(44100), 66150);
    // A stop at 100 lies before the start at 150 and gives -1, the same answer as a stop time that
    // was not set.
    s.setStopTime(100);
    EXPECT_EQ(s.StopSample(44100), -1);
    s.setStopTime(200);
    EXPECT_EQ(s.StopSample(44100), 88200);
    s.setFadeInTime(1);
    EXPECT_EQ(s.FadeInSample(22050), 220); // 220.5 to even
    // The two halves round in opposite directions, 220.5 down and 661.5 up, so neither cutting off
    // nor rounding halves up would pass both checks.
    s.setFadeInTime(3);
    EXPECT_EQ(s.FadeInSample(22050), 662); // 661.5 to even
    s.setFadeOutTime(2);
    EXPECT_EQ(s.FadeOutSample(22050), 441);
}

TEST(FrameObjects, SoundCompareAndRecords)
{
    // All eight values differ, so two cells swapped in the record would show.
    clsObjSound s;
    s.setEEvent(2);
    s.setLoops(4);
    s.setVolumeL(80);
    s.setVolumeR(60);
    s.setStartTime(10);
    s.setStopTime(500);
    s.setFadeInTime(20);
    s.setFadeOutTime(30);
    EXPECT_EQ(recordOf(s), QStringLiteral("2,4,80,60,10,500,20,30\r\n"));
    EXPECT_TRUE(s.Copy()->Compare(s));

    clsCSV csv = tableOf(recordOf(s));
    clsObjSound back;
    back.Load(csv);
    EXPECT_TRUE(back.Compare(s));

    // Only the last field differs, which proves that Compare reads as far as the fade-out time.
    clsObjSound other = s;
    other.setFadeOutTime(31);
    EXPECT_FALSE(other.Compare(s));

    // A record may end after the stop time; the fade times then stay at the 0 of a new sound.
    clsCSV six = tableOf(QStringLiteral("1,2,3,4,5,6\r\n"));
    clsObjSound short6;
    short6.Load(six);
    EXPECT_EQ(short6.StopTime(), 6);
    EXPECT_EQ(short6.FadeInTime(), 0);
    EXPECT_EQ(short6.FadeOutTime(), 0);

    // Here the eighth cell exists but is empty. That is not the same as a missing one: it is read
    // as a number and throws.
    clsCSV broken = tableOf(QStringLiteral("1,2,3,4,5,6,7,\r\n"));
    EXPECT_THROW(short6.Load(broken), VantorError);
}

TEST(FrameObjects, FolderRecordLeavesCursorOnComment)
{
    clsLayerFolder folder;
    EXPECT_EQ(folder.eType(), 16);
    EXPECT_TRUE(folder.Expand());
    folder.setFolderName(QStringLiteral("name"));
    folder.setLayerCount(3);
    folder.setExpand(false);
    folder.setComment(QStringLiteral("comment"));
    // The depth is not part of the record, and a copy starts again at 0, as the checks below show.
    folder.setFolderDepth(2);

    clsCSV csv;
    // Save leaves the cursor on the comment, cell 3 of row 0, without ending the line. The caller
    // has to call CrLf before the text is a whole record.
    folder.Save(csv);
    EXPECT_EQ(csv.X(), 3);
    EXPECT_EQ(csv.Y(), 0);
    csv.CrLf();
    EXPECT_EQ(csv.Text(), QStringLiteral("name,3,False,comment\r\n"));

    auto copy = folder.Copy();
    EXPECT_FALSE(copy->Expand());
    EXPECT_EQ(copy->LayerCount(), 3);
    EXPECT_EQ(copy->Comment(), QStringLiteral("comment"));
    EXPECT_EQ(copy->FolderDepth(), 0);

    clsCSV in = tableOf(csv.Text());
    clsLayerFolder back;
    back.Load(in);
    // Load stops on the comment as well, so reading and writing leave the cursor at the same
    // place.
    EXPECT_EQ(in.X(), 3);
    EXPECT_EQ(back.FolderName(), QStringLiteral("name"));
    EXPECT_EQ(back.LayerCount(), 3);
    EXPECT_FALSE(back.Expand());
    EXPECT_EQ(back.Comment(), QStringLiteral("comment"));

    // The layer count has to be a number.
    clsCSV bad = tableOf(QStringLiteral("n,x,True,\r\n"));
    EXPECT_THROW(back.Load(bad), VantorError);
}
