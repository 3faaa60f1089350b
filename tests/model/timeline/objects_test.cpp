// The seven placed object classes: type codes, own members, copies between
// kinds and their records after the element's.
#include "RecordFixture.h"
#include "model/timeline/clsObjBitmap.h"
#include "model/timeline/clsObjButton.h"
#include "model/timeline/clsObjKoma.h"
#include "model/timeline/clsObjMovie.h"
#include "model/timeline/clsObjSprite.h"
#include "model/timeline/clsObjText.h"
#include "model/timeline/clsObjVector.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vantor;
using vantor::test::newFilterSetCells;
using vantor::test::recordOf;
using vantor::test::tableOf;

namespace {
const QString kElementRows =
    "0,0,0,0,True,10000,10000,0,100,0,0,0,0,XY,False,0,0\r\n0," + newFilterSetCells() + ",0";
}

TEST(PlacedObjects, TypeCodesCopiesAndPlainRecords)
{
    struct Case {
        std::function<std::shared_ptr<clsLayerObjElement>()> make;
        qint32 type;
        QString ownCells;
    };
    const Case cases[] = {
        {[] { return std::make_shared<clsObjBitmap>(); }, 3, ""},
        {[] { return std::make_shared<clsObjText>(); }, 4, ",False,in,True,0,Left,False,20,"},
        {[] { return std::make_shared<clsObjVector>(); }, 6, ",False,0,0,0,0,0,0,0,0,False"},
        {[] { return std::make_shared<clsObjSprite>(); }, 7, ",False,in,False,0,Left,False,20,"},
        {[] { return std::make_shared<clsObjMovie>(); }, 8, ""},
        {[] { return std::make_shared<clsObjButton>(); }, 11, ""},
        {[] { return std::make_shared<clsObjKoma>(); }, 12, ""},
    };
    for (const Case &c : cases) {
        auto obj = c.make();
        EXPECT_EQ(obj->eType(), c.type);
        obj->setX(3);
        auto copy = obj->Copy();
        EXPECT_EQ(copy->eType(), c.type);
        EXPECT_NE(copy, obj);
        EXPECT_TRUE(copy->Compare(*obj));
        obj->setX(0);
        const QString text = recordOf(*obj);
        EXPECT_EQ(text, kElementRows + c.ownCells + "\r\n") << c.type;
        auto back = c.make();
        clsCSV csv = tableOf(text);
        back->Load(csv);
        EXPECT_TRUE(back->Compare(*obj, true, true)) << c.type;
        EXPECT_EQ(recordOf(*back), text) << c.type;
    }
}

TEST(PlacedObjects, EffectElementOfTextAndSprite)
{
    clsObjText text;
    EXPECT_TRUE(text.inEfElement().ApplyOneEnable());
    EXPECT_TRUE(text.inEfElement().blApplyOne());
    EXPECT_EQ(&text.inEfElement(), &text.inEfElement());
    clsObjSprite sprite;
    EXPECT_FALSE(sprite.inEfElement().ApplyOneEnable());
    EXPECT_FALSE(sprite.inEfElement().blApplyOne());

    text.inEfElement().setBlEffect(true);
    text.inEfElement().setEffectName("wave");
    auto copy = text.Copy();
    auto &copied = static_cast<clsObjText &>(*copy).inEfElement();
    EXPECT_NE(&copied, &text.inEfElement());
    EXPECT_EQ(copied.EffectName(), "wave");
    EXPECT_TRUE(copy->Compare(text));
    copied.setEffectName("spin");
    EXPECT_FALSE(copy->Compare(text));

    // Into another kind: the element part only, no error.
    std::shared_ptr<clsLayerObjElement> plain = std::make_shared<clsLayerObjElement>();
    text.setX(9);
    text.CopyTo(plain);
    EXPECT_EQ(plain->X(), 9.0f);
    std::shared_ptr<clsLayerObjElement> asSprite = std::make_shared<clsObjSprite>();
    text.CopyTo(asSprite);
    EXPECT_EQ(static_cast<clsObjSprite &>(*asSprite).inEfElement().EffectName(), "");

    // A record that ends after the element keeps the effect as created.
    clsCSV csv = tableOf(kElementRows + "\r\n");
    clsObjText loaded;
    loaded.Load(csv);
    EXPECT_TRUE(loaded.inEfElement().blApplyOne());
    EXPECT_FALSE(loaded.inEfElement().blEffect());
}

TEST(PlacedObjects, MovieEmptyFlag)
{
    clsObjMovie movie;
    movie.setBlEmpty(true);
    EXPECT_EQ(movie.eType(), 9);
    EXPECT_EQ(movie.Copy()->eType(), 9);
    clsObjMovie other;
    EXPECT_TRUE(movie.Compare(other));
    EXPECT_EQ(recordOf(movie), kElementRows + "\r\n");
}

TEST(PlacedObjects, VectorFreeTransformation)
{
    clsObjVector v;
    v.setBlFreeTrans(true);
    v.setFreeTransPoint(1, POINT{2000, 0});
    v.setFreeTransPoint(3, POINT{0, 2000});
    EXPECT_FALSE(v.blFreeTransEx()); // corners 0 and 2 unset
    v.setFreeTransPoint(2, POINT{0, 1});
    EXPECT_TRUE(v.blFreeTransEx());
    v.setBlFreeTrans(false);
    EXPECT_FALSE(v.blFreeTransEx());
    v.setBlFreeTrans(true);
    v.setBlDivide(true);

    auto copy = v.Copy();
    auto &cv = static_cast<clsObjVector &>(*copy);
    EXPECT_TRUE(cv.blDivide());
    EXPECT_EQ(cv.FreeTransPoint(2), (POINT{0, 1}));
    EXPECT_TRUE(copy->Compare(v));
    cv.setFreeTransPoint(3, POINT{1, 2000});
    EXPECT_FALSE(copy->Compare(v));

    const QString text = recordOf(v);
    EXPECT_EQ(text, kElementRows + ",True,0,0,2000,0,0,1,0,2000,True\r\n");
    clsCSV csv = tableOf(text);
    clsObjVector back;
    back.Load(csv);
    EXPECT_TRUE(back.Compare(v));

    // Nine cells and an empty tenth: corners read, divide kept.
    clsCSV nine = tableOf(kElementRows + ",True,1,2,3,4,5,6,7,8.5\r\n");
    clsObjVector partial;
    partial.Load(nine);
    EXPECT_EQ(partial.FreeTransPoint(3), (POINT{7, 8}));
    EXPECT_FALSE(partial.blDivide());
    EXPECT_TRUE(partial.blFreeTrans());
}
