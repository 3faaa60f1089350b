// A shape definition's body kept from one movie to the next: the kept bytes
// are the bytes written afresh, at every version, for every definition that
// shares them; a body naming a bitmap is written afresh every time.
#include "SWFTestUtil.h"
#include "import/vector/clsVectorData2.h"
#include "swf/ShapeBodyBytes.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTFillBmpClippedTiled.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTagDefineBitsLossless.h"
#include "swf/clsSWFTagDefineShape.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {

std::shared_ptr<clsSWFTFillStyle> solidFill(quint32 argb)
{
    auto f = std::make_shared<clsSWFTFillStyle>();
    f->setFillMode(0);
    f->body<clsSWFTFillSolid>().SolidColor = argb;
    return f;
}

std::shared_ptr<clsSWFTFillStyle> gradientFill()
{
    auto f = std::make_shared<clsSWFTFillStyle>();
    f->setFillMode(1);
    auto &g = f->body<clsSWFTFillLinearRadial>();
    g.ColorTbl = {0xFF0000FFu, 0x80FF0000u};
    g.ColorPosTbl = {0, 255};
    g.GradAngle = 30;
    return f;
}

// A solid and a gradient fill, a plain and a gradient-filled line, a
// triangle of each fill with a curve; with a bitmap, a third fill shows it.
std::shared_ptr<clsVectorData2> shapeData(int ver, const SWFTagPtr &bitmap = nullptr)
{
    auto d = std::make_shared<clsVectorData2>();
    d->Ver = ver;
    const auto gradient = gradientFill();
    d->colFillStyles->Add(solidFill(0xFF336699u));
    d->colFillStyles->Add(gradient);
    if (bitmap) {
        auto shown = std::make_shared<clsSWFTFillStyle>();
        shown->setFillMode(5);
        shown->body<clsSWFTFillBmpClippedTiled>().objBitmap = bitmap;
        d->colFillStyles->Add(shown);
    }
    d->colLineStyles->Add(clsSWFTLineStyle::Make(20, 0xFF000000u, 0, 0, 0, false, false, false, false, 256, nullptr));
    d->colLineStyles->Add(clsSWFTLineStyle::Make(80, 0, 1, 2, 1, true, false, false, false, 512, gradient));
    auto &r = *d->inSWFTShapeRecords;
    const int lines = d->colLineStyles->Count();
    for (int i = 1; i <= d->colFillStyles->Count(); ++i) {
        const int x = 1200 * i;
        r.SetFill1(i);
        r.SetLine(i <= lines ? i : 0);
        r.LineWidth = i <= lines ? d->colLineStyles->Item(i)->GetLineWidth(ver) : 0;
        r.MovePenTo(x, 900);
        r.DrawLineTo(x + 500, 0);
        r.DrawCurveTo(x + 1100, 300, x + 1000, 900);
        r.DrawLineHTo(x);
    }
    return d;
}

QByteArray writtenTag(clsSWFTag &tag)
{
    mdlSWFTag out;
    tag.Save(out);
    return out.bytes();
}

// The tag as written by a definition that keeps no body.
QByteArray fresh(clsSWFAdmin &movie, const std::shared_ptr<clsVectorData2> &data, int id)
{
    auto t = movie.GetNewShape(3, data);
    t->setID(id);
    t->IncPlaceCnt();
    return writtenTag(*t);
}

} // namespace

TEST(ShapeBodyBytes, KeptBodiesWriteTheBytesWrittenAfresh)
{
    const struct {
        int target, ver;
    } cases[] = {{6, 3}, {7, 4}, {8, 3}, {8, 4}};
    for (const auto &c : cases) {
        TargetVersion tv(c.target);
        clsSWFAdmin movie;
        const auto data = shapeData(c.ver);
        const auto body = std::make_shared<ShapeBodyBytes>();
        // Two definitions of the same parts (two movies) share the body.
        for (const int id : {7, 300}) {
            auto t = movie.GetNewShape(3, data);
            t->setID(id);
            t->IncPlaceCnt();
            t->KeptBody = body;
            const QByteArray expected = fresh(movie, data, id);
            EXPECT_EQ(writtenTag(*t), expected) << c.target << "/" << c.ver << " id " << id << ", first";
            EXPECT_EQ(writtenTag(*t), expected) << c.target << "/" << c.ver << " id " << id << ", kept";
        }
    }
}

TEST(ShapeBodyBytes, AnotherVersionWritesTheBodyAfresh)
{
    const auto data = shapeData(4);
    const auto body = std::make_shared<ShapeBodyBytes>();
    for (const int target : {8, 7, 8, 6}) {
        TargetVersion tv(target);
        clsSWFAdmin movie;
        auto t = movie.GetNewShape(3, data);
        t->setID(5);
        t->IncPlaceCnt();
        t->KeptBody = body;
        EXPECT_EQ(writtenTag(*t), fresh(movie, data, 5)) << target;
    }
}

TEST(ShapeBodyBytes, ABodyNamingABitmapFollowsTheBitmapsID)
{
    TargetVersion tv(8);
    clsSWFAdmin movie;
    auto bitmap = std::make_shared<clsSWFTagDefineBitsLossless>();
    const auto data = shapeData(3, bitmap);
    EXPECT_FALSE(ShapeBodyBytes::Keepable(*data->colFillStyles, *data->colLineStyles));
    EXPECT_TRUE(ShapeBodyBytes::Keepable(*shapeData(3)->colFillStyles, *shapeData(3)->colLineStyles));
    const auto body = std::make_shared<ShapeBodyBytes>();
    for (const int bitmapID : {2, 9}) {
        bitmap->setID(bitmapID);
        auto t = movie.GetNewShape(3, data);
        t->setID(4);
        t->IncPlaceCnt();
        t->KeptBody = body;
        const QByteArray written = writtenTag(*t);
        EXPECT_EQ(written, fresh(movie, data, 4)) << bitmapID;
        // The bitmap's ID follows the fill's type byte in the style array.
        EXPECT_TRUE(written.contains(QByteArray::fromHex("4" "1") + char(bitmapID) + char(0))) << bitmapID;
    }
}
