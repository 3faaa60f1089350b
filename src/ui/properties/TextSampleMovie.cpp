/*
 * Builds a one-frame SWF from a text definition and saves it. The stage size, version and font
 * table are set first, then one of three sets of tags is added (dynamic text, plain static text,
 * or a shape with text fitted to it), and a single placement of the text shared by all three comes
 * last. That placement takes its character from movie.DefineID, so each branch has to leave the
 * text as the latest definition.
 */
#include "ui/properties/TextSampleMovie.h"

#include "foundation/AppFolder.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagCSMTextSettings.h"
#include "swf/clsSWFTagDefineEditText.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagDefineSprite.h"
#include "swf/clsSWFTagDefineText.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/format/SWFTwips.h"

namespace vantor {

namespace {
constexpr float SampleFrameRate = 24.0f;
// Higher depths are drawn on top in a SWF, so the text covers the shape.
constexpr int ShapeDepth = 256;
constexpr int TextDepth = 257;
constexpr int ShapeAlpha = 64; // a quarter of 256, the opaque value
constexpr int TextID = 2;
constexpr int FirstCsmVersion = 8;
constexpr int FirstUnicodeVersion = 5;
} // namespace

QString TextSamplePath() { return writablePath(QStringLiteral("textEdit.swf")); }

void WriteTextSample(const QString &hostPath, clsPropertyText &scratch, const SymbolPtr &shape, float scaleX,
                     float scaleY, int width, int height, int version)
{
    clsSWFAdmin movie;
    movie.SetDimension(0, width * SwfTwipsPerPixel, 0, height * SwfTwipsPerPixel, 0);
    movie.FrameRate = SampleFrameRate;
    movie.Ver = version;

    auto fonts = std::make_shared<clsFontAdmin>();
    // Version 4 sets this flag and version 5 clears it; it is set before SetOutLine takes in the
    // text.
    fonts->setblSJis(version < FirstUnicodeVersion);
    fonts->SetOutLine(scratch);
    movie.FontAdmin = fonts;
    movie.InitSWF();

    // Null without a shape, or when the shape holds no vector property; a static text is then
    // written unfitted. A dynamic text ignores the shape.
    const auto vector = shape ? shape->PropertyAs<clsPropertyVector>() : nullptr;
    if (scratch.blDynamic()) {
        movie.AddTag(1, movie.GetNewEditText(scratch), true);
        if (version >= FirstCsmVersion)
            movie.AddTag(1, movie.GetNewCSMTextSettings(TextID, scratch), true);
    } else if (!vector) {
        movie.AddTag(1, movie.GetNewText(2, scratch), true);
        if (version >= FirstCsmVersion)
            movie.AddTag(1, movie.GetNewCSMTextSettings(TextID, scratch), true);
    } else {
        movie.AddTag(1, movie.GetNewShape(2, vector->inVector2(false)), true);
        auto place = std::make_shared<clsSWFTagPlaceObject>();
        // Read before the fitted text is made, while DefineID still names the shape.
        place->PlaceID = movie.DefineID;
        place->depth = ShapeDepth;
        place->SetColorAlpha(ShapeAlpha);
        place->SetMatrix(scaleX, scaleY, 0, 0, 0, 0, 0, 0, 0);
        movie.AddPlaceObj(1, place);
        // This changes the caller's scratch definition, which still refers to the shape after the
        // call.
        scratch.setFitShapeSymbol(shape);
        movie.AddTag(1, movie.GetNewFitText(1, 2, scratch), true);
    }
    auto text = std::make_shared<clsSWFTagPlaceObject>();
    text->PlaceID = movie.DefineID;
    text->depth = TextDepth;
    movie.AddPlaceObj(1, text);
    movie.SaveWorkFile(hostPath);
}

} // namespace vantor
