// The records and copies of the simple definitions: bitmap, sound, movie,
// empty movie, link, symbol folder, frame sequence.
#include "LibraryRecord.h"

#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertyMovieEmp.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::test;

// Checks simple library definitions by reading comma-separated records into objects, saving them
// again and copying one definition into another. loadedDefinition and savedDefinition handle the
// record side, and a mangled cell is expected to throw VantorError. CopyTo works through a shared
// base pointer: a target of the right kind is filled in place, and an empty pointer receives a new
// object. The expectations after a copy also pin down what stays behind, because several
// definitions keep some of the target's own values. Each test builds its own objects, so the order
// of the tests does not matter.
TEST(PropertyBmp, DefaultsAndTheShadingReset)
{
    clsPropertyBmp b;
    EXPECT_EQ(b.ShadingType(), 1);
    EXPECT_EQ(b.ShadingNum(), 100);
    EXPECT_EQ(b.JpegQuality(), 70);
    EXPECT_FALSE(b.blToumei());
    EXPECT_FALSE(b.blShading());
    b.setShadingType(2);
    EXPECT_EQ(b.ShadingNum(), 1);
    b.setShadingNum(7);
    // Setting the type it already has keeps the 7. A real change resets the amount: to 1 when
    // going to type 2, to 100 when going back to type 1.
    b.setShadingType(2);
    EXPECT_EQ(b.ShadingNum(), 7);
    b.setShadingType(1);
    EXPECT_EQ(b.ShadingNum(), 100);

    // The low byte is red, so 0xAB336699 gives red 0x99, green 0x66 and blue 0x33. The top byte
    // 0xAB is dropped from the colour read back.
    b.setToumeiColor(qint32(0xAB336699));
    EXPECT_EQ(b.ToumeiColorRed(), 0x99);
    EXPECT_EQ(b.ToumeiColorGreen(), 0x66);
    EXPECT_EQ(b.ToumeiColorBlue(), 0x33);
    EXPECT_EQ(b.ToumeiColor(), 0x336699);

    b.setBufAlpha(QByteArray("\x01\x02", 2));
    EXPECT_TRUE(b.HasAlphaTbl());
    // Assigning an empty buffer does not withdraw the alpha table flag; ClearImageData does, and
    // it empties the buffer too.
    b.setBufAlpha(QByteArray());
    EXPECT_TRUE(b.HasAlphaTbl());
    b.ClearImageData();
    EXPECT_FALSE(b.HasAlphaTbl());
    EXPECT_TRUE(b.bufAlpha().isEmpty());
}

TEST(PropertyBmp, RecordRoundTrip)
{
    // cells is the record read and resaved the one expected back. They differ in the last case
    // alone, where the unknown code XX is read as type 1 and so written as CR.
    struct Case {
        const char *cells;
        qint32 kind, amount;
        const char *resaved;
    } cases[] = {
        {"True,1,2,3,True,BL,5,True,40", 2, 5, "True,1,2,3,True,BL,5,True,40"},
        {"False,0,0,0,False,CR,250,False,70", 1, 250, "False,0,0,0,False,CR,250,False,70"},
        {"False,0,0,0,False,XX,9,False,70", 1, 9, "False,0,0,0,False,CR,9,False,70"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cells);
        auto b = loadedDefinition<clsPropertyBmp>(QString::fromUtf8(c.cells));
        EXPECT_EQ(b->ShadingType(), c.kind);
        EXPECT_EQ(b->ShadingNum(), c.amount);
        EXPECT_EQ(savedDefinition(*b), QString::fromUtf8(c.resaved));
    }
    // Type 3 has no code of its own and is saved as CR. The amount is set after the type so that a
    // reset on the type change cannot overwrite the 12.
    clsPropertyBmp odd;
    odd.setShadingType(3);
    odd.setShadingNum(12);
    EXPECT_EQ(savedDefinition(odd), QStringLiteral("False,0,0,0,False,CR,12,False,70"));
    // 256 is one more than a byte can hold, and the column refuses it instead of wrapping to 0.
    EXPECT_THROW(loadedDefinition<clsPropertyBmp>(QStringLiteral("False,256,0,0,False,CR,1,False,70")), VantorError);
    EXPECT_THROW(loadedDefinition<clsPropertyBmp>(QStringLiteral("maybe,0,0,0,False,CR,1,False,70")), VantorError);
}

TEST(PropertyBmp, CopyTakesTheSettingsNotTheImage)
{
    clsPropertyBmp source;
    source.setShadingNum(250);
    source.setblToumei(true);
    source.setWidth(30);
    source.setBufBmp(QByteArray("src"));
    auto target = std::make_shared<clsPropertyBmp>();
    // The target starts with another type and amount on purpose. A copy that used the setters with
    // the amount first would lose the 250, since the change from type 2 to 1 resets it to 100.
    target->setShadingType(2);
    target->setShadingNum(4);
    target->setBufBmp(QByteArray("own"));
    target->setblJpeg(true);
    // CopyTo needs a variable of the base pointer type because it may fill that variable in. Here
    // it must leave the pointer on the same object.
    SymbolDefinitionPtr t = target;
    source.CopyTo(t);
    EXPECT_EQ(t, target);
    EXPECT_EQ(target->ShadingType(), 1);
    EXPECT_EQ(target->ShadingNum(), 250);
    EXPECT_TRUE(target->blToumei());
    EXPECT_EQ(target->Width(), 30);
    EXPECT_EQ(target->bufBmp(), QByteArray("own"));
    EXPECT_TRUE(target->blJpeg());

    // An empty pointer gets a new bitmap definition, while a pointer to another kind of definition
    // throws and is not converted.
    SymbolDefinitionPtr none;
    source.CopyTo(none);
    ASSERT_TRUE(std::dynamic_pointer_cast<clsPropertyBmp>(none));
    SymbolDefinitionPtr wrong = std::make_shared<clsPropertySound>();
    EXPECT_THROW(source.CopyTo(wrong), VantorError);
}

TEST(PropertySound, NamesRecordAndCopy)
{
    const char *formats[] = {"Raw", "ADPCM", "MP3", "Uncompressed", "", "", "Nellymoser"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(clsPropertySound::FormatName(i), QString::fromUtf8(formats[i]));
    // Midi lies outside the run from 0 to 6, so it is checked apart from the loop.
    EXPECT_EQ(clsPropertySound::FormatName(15), QStringLiteral("Midi"));
    // A null QString compares equal to an empty one, so this accepts either for an unknown format.
    EXPECT_EQ(clsPropertySound::FormatName(-1), QString());
    const char *subs[] = {"SMF", "MFi", "SMAF", "MP3", "Riff WAVE", "Riff MP3", "PCM", "ADPCM", ""};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(clsPropertySound::SubFormatName(i), QString::fromUtf8(subs[i]));

    clsPropertySound fresh;
    EXPECT_TRUE(fresh.bl16Bits());
    EXPECT_FALSE(fresh.blStereo());
    EXPECT_TRUE(fresh.blWavRead());
    // The record of a sound is this single flag. An empty record leaves the flag at its default of
    // true, and 0 is accepted as false.
    EXPECT_EQ(savedDefinition(fresh), QStringLiteral("True"));
    EXPECT_TRUE(loadedDefinition<clsPropertySound>(QString())->blWavRead());
    EXPECT_FALSE(loadedDefinition<clsPropertySound>(QStringLiteral("False"))->blWavRead());
    EXPECT_FALSE(loadedDefinition<clsPropertySound>(QStringLiteral("0"))->blWavRead());
    EXPECT_THROW(loadedDefinition<clsPropertySound>(QStringLiteral("nope")), VantorError);

    // The three flags are set opposite to the defaults checked above, so a copy that skipped one
    // would fail. The copy carries far more than the record, which holds blWavRead alone.
    clsPropertySound s;
    s.setEFormat(2);
    s.setESubFormat(3);
    s.setSampleRate(44100);
    s.setBitRate(128);
    s.setbl16Bits(false);
    s.setblStereo(true);
    s.setSamplesCount(5);
    s.setFrames(6);
    s.setTotalSec(7);
    s.setStrTitle(QStringLiteral("t"));
    s.setStrInfo(QStringLiteral("i"));
    s.setblWavRead(false);
    s.setWavFileNum(3);
    auto target = std::make_shared<clsPropertySound>();
    target->setStrTitle(QStringLiteral("old"));
    SymbolDefinitionPtr t = target;
    s.CopyTo(t);
    EXPECT_EQ(target->eFormat(), 2);
    EXPECT_EQ(target->eSubFormat(), 3);
    EXPECT_EQ(target->sampleRate(), 44100);
    EXPECT_EQ(target->BitRate(), 128);
    EXPECT_FALSE(target->bl16Bits());
    EXPECT_TRUE(target->blStereo());
    EXPECT_EQ(target->SamplesCount(), 5);
    EXPECT_EQ(target->Frames(), 6);
    EXPECT_EQ(target->TotalSec(), 7);
    EXPECT_EQ(target->strTitle(), QStringLiteral("t"));
    EXPECT_EQ(target->strInfo(), QStringLiteral("i"));
    EXPECT_FALSE(target->blWavRead());
    EXPECT_EQ(target->WavFileNum(), 3);
}

TEST(PropertyMovie, RecordsAndSharedReader)
{
    clsPropertyMovie m;
    EXPECT_EQ(savedDefinition(m), QStringLiteral("1,True,False"));
    auto back = loadedDefinition<clsPropertyMovie>(QStringLiteral("12,False,True"));
    EXPECT_EQ(back->StartFrame(), 12);
    EXPECT_FALSE(back->blSound());
    EXPECT_TRUE(back->blSmoothing());
    EXPECT_EQ(savedDefinition(*back), QStringLiteral("12,False,True"));
    // The facts need a reader.
    EXPECT_THROW(back->FrameCount(), VantorError);

    // The copy shares this reader rather than getting one of its own, so both definitions refer to
    // the same clsMovie.
    auto reader = std::make_shared<clsMovie>();
    back->setInMovie(reader);
    SymbolDefinitionPtr copy;
    back->CopyTo(copy);
    auto c = std::dynamic_pointer_cast<clsPropertyMovie>(copy);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->inMovie(), reader);
    EXPECT_EQ(c->StartFrame(), 12);
    EXPECT_FALSE(c->blSound());
    // Smoothing does not travel with the copy: the source was loaded with True, yet the new
    // definition has the default False.
    EXPECT_FALSE(c->blSmoothing());

    clsPropertyMovieEmp e;
    EXPECT_EQ(savedDefinition(e), QStringLiteral(",0,0"));
    auto eb = loadedDefinition<clsPropertyMovieEmp>(QStringLiteral("名前,320,240"));
    EXPECT_EQ(eb->MovieName(), QStringLiteral("名前"));
    EXPECT_EQ(savedDefinition(*eb), QStringLiteral("名前,320,240"));
    // Starting from an empty pointer makes CopyTo create the definition, whose saved record then
    // shows that the name and both numbers came across.
    SymbolDefinitionPtr ec;
    eb->CopyTo(ec);
    EXPECT_EQ(savedDefinition(*ec), QStringLiteral("名前,320,240"));
}

TEST(PropertyLinkSymbol, InnerDefinitionFollowsTheLinkedType)
{
    clsPropertyLinkSymbol link;
    link.setESymbolType(4);
    auto text = link.objPropertyData();
    ASSERT_TRUE(std::dynamic_pointer_cast<clsPropertyText>(text));
    // Type 8 brings no inner definition here, so the text object made for type 4 stays in place.
    // eTypeEx reports the new 8, while TypeTextEx still gives the name for text.
    link.setESymbolType(8);
    EXPECT_EQ(link.objPropertyData(), text);
    EXPECT_EQ(link.eTypeEx(), 8);
    EXPECT_EQ(link.TypeTextEx(), QStringLiteral("ﾃｷｽﾄ"));
    // A link whose type was never set has no inner definition to name, so asking for its text
    // throws.
    EXPECT_THROW(clsPropertyLinkSymbol().TypeTextEx(), VantorError);
}

TEST(PropertyLinkSymbol, RecordCarriesTheInnerRecord)
{
    clsPropertyLinkSymbol link;
    link.setSymbolName(QStringLiteral("pic"));
    link.setURL(QStringLiteral("http://h/a.swf"));
    link.setWidth(10);
    link.setHeight(20);
    // The type must be set before the inner definition is used, because setting it is what creates
    // the bitmap that the next line casts to.
    link.setESymbolType(3);
    std::dynamic_pointer_cast<clsPropertyBmp>(link.objPropertyData())->setJpegQuality(55);
    // The link writes five columns of its own, ending with the type as a Japanese name, and then
    // appends the bitmap's nine. The 55 set above is therefore the last cell.
    const QString row = QStringLiteral("pic,http://h/a.swf,10,20,画像,False,0,0,0,False,CR,100,False,55");
    EXPECT_EQ(savedDefinition(link), row);
    auto back = loadedDefinition<clsPropertyLinkSymbol>(row);
    EXPECT_EQ(back->eSymbolType(), 3);
    EXPECT_EQ(std::dynamic_pointer_cast<clsPropertyBmp>(back->objPropertyData())->JpegQuality(), 55);
    EXPECT_EQ(savedDefinition(*back), row);

    // The type name is matched in half-width katakana, and the one cell after it is the whole
    // inner record.
    auto vector = loadedDefinition<clsPropertyLinkSymbol>(QStringLiteral("v,,0,0,ﾍﾞｸﾀ,True"));
    ASSERT_TRUE(std::dynamic_pointer_cast<clsPropertyVector>(vector->objPropertyData()));
    // A linked type without an inner record is a broken file.
    EXPECT_THROW(loadedDefinition<clsPropertyLinkSymbol>(QStringLiteral("x,,0,0,動画,1,True,False")), VantorError);
}

TEST(PropertyLinkSymbol, CopyReplacesTheInnerDefinition)
{
    clsPropertyLinkSymbol source;
    source.setSymbolName(QStringLiteral("s"));
    source.setESymbolType(4);
    std::dynamic_pointer_cast<clsPropertyText>(source.objPropertyData())->setFontSize(30);
    auto target = std::make_shared<clsPropertyLinkSymbol>();
    // The target begins with an inner definition of another kind, so the copy has to replace it
    // and cannot just fill it in.
    target->setESymbolType(6);
    auto oldInner = target->objPropertyData();
    SymbolDefinitionPtr t = target;
    source.CopyTo(t);
    EXPECT_EQ(target->SymbolName(), QStringLiteral("s"));
    auto inner = std::dynamic_pointer_cast<clsPropertyText>(target->objPropertyData());
    ASSERT_TRUE(inner);
    // The inner definition is duplicated, not shared, so later edits to one link's text leave the
    // other link alone.
    EXPECT_NE(inner, source.objPropertyData());
    EXPECT_EQ(inner->FontSize(), 30);
}

TEST(PropertySymbolFolder, RecordAndCopy)
{
    clsPropertySymbolFolder f;
    EXPECT_EQ(savedDefinition(f), QStringLiteral(",0,True"));
    auto back = loadedDefinition<clsPropertySymbolFolder>(QStringLiteral("画像集,3,False"));
    EXPECT_EQ(back->FolderName(), QStringLiteral("画像集"));
    EXPECT_EQ(back->LayerCount(), 3);
    EXPECT_FALSE(back->Expand());
    auto target = std::make_shared<clsPropertySymbolFolder>();
    // The depth is not part of the record, and the copy leaves the target's 4 untouched.
    target->setFolderDepth(4);
    SymbolDefinitionPtr t = target;
    back->CopyTo(t);
    EXPECT_EQ(savedDefinition(*target), QStringLiteral("画像集,3,False"));
    EXPECT_EQ(target->FolderDepth(), 4);
    EXPECT_THROW(loadedDefinition<clsPropertySymbolFolder>(QStringLiteral("a,x,True")), VantorError);
}

TEST(PropertyKoma, SizeRecordAndCopy)
{
    clsPropertyKoma k;
    EXPECT_EQ(k.DispCount(), 1);
    // With no pictures in the list the size comes out as 0 by 0.
    k.SetSize();
    EXPECT_EQ(k.Width(), 0);
    EXPECT_EQ(k.height(), 0);

    auto a = newSymbol(3), b = newSymbol(3), sound = newSymbol(5), movie = newSymbol(8);
    a->PropertyAs<clsPropertyBmp>()->setWidth(100);
    a->PropertyAs<clsPropertyBmp>()->setHeight(20);
    b->PropertyAs<clsPropertyBmp>()->setWidth(40);
    b->PropertyAs<clsPropertyBmp>()->setHeight(60);
    // A sound has no size and a movie without its reader none it can give.
    for (auto &s : {a, b, a, sound, movie})
        k.Komas()->Add(s);
    // Width and height are each the largest found, taken separately: 100 comes from a (100 by 20)
    // and 60 from b (40 by 60), so no single picture has the resulting size.
    k.SetSize();
    EXPECT_EQ(k.Width(), 100);
    EXPECT_EQ(k.height(), 60);

    k.setKomaName(QStringLiteral("anim"));
    k.setDispCount(3);
    // The record holds the name and the display count; the five pictures do not appear in it.
    EXPECT_EQ(savedDefinition(k), QStringLiteral("anim,3"));
    auto back = loadedDefinition<clsPropertyKoma>(QStringLiteral("anim,4"));
    EXPECT_EQ(back->DispCount(), 4);

    auto target = std::make_shared<clsPropertyKoma>();
    target->setDispCount(5);
    SymbolDefinitionPtr t = target;
    k.CopyTo(t);
    // The display count stays the target's own 5 although the source has 3, while the name is
    // taken over.
    EXPECT_EQ(target->DispCount(), 5);
    EXPECT_EQ(target->KomaName(), QStringLiteral("anim"));
    ASSERT_EQ(target->Komas()->Count(), 5);
    // The lists are separate objects but hold the same symbols. Item counts from 1, so Item(3) is
    // the second appearance of a; duplicates are kept.
    EXPECT_NE(target->Komas(), k.Komas());
    EXPECT_EQ(target->colKomas().size(), 5u);
    EXPECT_EQ(target->Komas()->Item(3), a);
    // Removing a picture from the source must not shorten the copy's list.
    k.Komas()->Remove(1);
    EXPECT_EQ(target->Komas()->Count(), 5);
}
