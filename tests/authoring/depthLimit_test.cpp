// A movie's placements take depths 1 to 65535, the default order counting
// down from 16383: a timeline of more placed layers than that is refused
// before a movie is made, naming the limit, the timeline and the first
// layer that has no depth, in either order and inside a sprite.
#include "AuthoringFixture.h"

#include "authoring/mdlSWFAuthoring.h"
#include "foundation/SettingKeys.h"
#include "foundation/VantorError.h"
#include "model/library/clsPropertySprite.h"

using namespace vantor;
using namespace vantor::authoringtest;

namespace {

class DepthLimit : public AuthoringTest {
protected:
    void TearDown() override
    {
        SetFlgTopToBottom(true);
        AuthoringTest::TearDown();
    }
    // count bitmap layers, the layer i named "l<i>".
    static LayerCollection bitmapLayers(const SymbolPtr &bitmap, qint32 count)
    {
        LayerCollection layers;
        for (qint32 i = 1; i <= count; ++i) {
            auto layer = layerOf(bitmap, {{1, 1}});
            layer->setLayerName(QStringLiteral("l%1").arg(i));
            layers.Add(layer);
        }
        return layers;
    }
    // The message of the refused run, or empty when a movie was made.
    static QString refusal(const SymbolCollection &library, const LayerCollection &layers)
    {
        try {
            MakeSWFBytes(2000, 2000, 12, library, layers, nullptr, nullptr, false, 0xFFFFFF, nullptr, false, false);
        } catch (const VantorError &e) {
            EXPECT_EQ(e.number(), ErrNo::Overflow);
            return e.description();
        }
        return QString();
    }
};

TEST_F(DepthLimit, MoreLayersThanDepthsAreRefusedNamingTheLimit)
{
    auto bitmap = definedBitmap(1);
    SymbolCollection library;
    library.Add(bitmap);
    EXPECT_EQ(refusal(library, bitmapLayers(bitmap, 16383)), QString());
    EXPECT_EQ(refusal(library, bitmapLayers(bitmap, 16384)),
              QStringLiteral("レイヤーが多すぎて、SWFの深度が足りません。\r\n置けるのは深度16383から1までの16383個です。\r\n"
                             "メインタイムラインのレイヤー「l16384」から先は置けません。"));
    // Counting up from 257, the format's largest depth is the limit.
    SetFlgTopToBottom(false);
    EXPECT_EQ(refusal(library, bitmapLayers(bitmap, 65535 - 257 + 1)), QString());
    EXPECT_EQ(refusal(library, bitmapLayers(bitmap, 65535 - 257 + 2)),
              QStringLiteral("レイヤーが多すぎて、SWFの深度が足りません。\r\n置けるのは深度257から65535までです。\r\n"
                             "メインタイムラインのレイヤー「l1」から先は置けません。"));
}

TEST_F(DepthLimit, ASpritesTimelineIsNamed)
{
    auto bitmap = definedBitmap(1);
    auto sprite = newSymbol(SymbolTypeCode::Sprite, 2);
    sprite->PropertyAs<clsPropertySprite>()->setSpriteName(QStringLiteral("星"));
    sprite->PropertyData()->setColLayer(std::make_shared<LayerCollection>(bitmapLayers(bitmap, 16384)));
    SymbolCollection library;
    library.Add(bitmap);
    library.Add(sprite);
    EXPECT_EQ(refusal(library, layersOf({layerOf(sprite, {{1, 1}})})),
              QStringLiteral("レイヤーが多すぎて、SWFの深度が足りません。\r\n置けるのは深度16383から1までの16383個です。\r\n"
                             "「") + sprite->Value() + QStringLiteral("」のタイムラインのレイヤー「l16384」から先は置けません。"));
    sprite->PropertyData()->colLayer()->Clear();
}

} // namespace
