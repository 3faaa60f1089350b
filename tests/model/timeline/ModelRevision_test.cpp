// Every change of the model that can change what a frame compiles to or
// how it draws moves ModelRevision: each setter of the model's classes, the
// changes of the layer and symbol lists, loading, copying into an object,
// the span lists (through SpanFramesRevision) and the non-const accessors
// that hand out a part to change. What only shows where a layer's rows were
// drawn (with their folder lines), the drag on the timeline, the selected
// span and the undo history do not reach a frame and are not asked here.
#include "model/timeline/ModelRevision.h"

#include "foundation/VantorError.h"
#include "foundation/clsCSV.h"
#include "model/library/Scale9Setting.h"
#include "model/library/clsButtonMatrix.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsFontObject.h"
#include "model/library/clsMovie.h"
#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertyMovieEmp.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/FilterValues.h"
#include "model/timeline/TimelineSymbol.h"
#include "model/timeline/clsEdgingTable.h"
#include "model/timeline/clsEffectData.h"
#include "model/timeline/clsEffectElement.h"
#include "model/timeline/clsEffectParam.h"
#include "model/timeline/clsFilterBevel.h"
#include "model/timeline/clsFilterBlur.h"
#include "model/timeline/clsFilterColorMatrix.h"
#include "model/timeline/clsFilterConvolution.h"
#include "model/timeline/clsFilterData.h"
#include "model/timeline/clsFilterDropShadow.h"
#include "model/timeline/clsFilterEditColor.h"
#include "model/timeline/clsFilterGlow.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjMovie.h"
#include "model/timeline/clsObjSound.h"
#include "model/timeline/clsObjVector.h"
#include "model/timeline/clsScriptData.h"
#include "model/timeline/clsTweenPointData.h"
#include "model/timeline/SpanFramesRevision.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace vantor;

namespace {

// One question to the model: a name for the failure message and a function that makes one change
// and answers whether the revision moved.
struct Row {
    const char *what;
    // Builds its own objects on each call, so rows share no model object and their order does not
    // matter.
    std::function<bool()> steps;
};

// The object is made before the number is read: only the call is asked.
// A setter may refuse the plain value given; it steps before it looks.
#define STEPS(Class, call)                                                                                             \
    Row                                                                                                                \
    {                                                                                                                  \
        #Class "::" #call, [] {                                                                                         \
            auto o = std::make_shared<Class>();                                                                        \
            const quint64 before = ModelRevision::Current();                                                           \
            try {                                                                                                      \
                o->call;                                                                                               \
            } catch (const VantorError &) {                                                                            \
            }                                                                                                          \
            return ModelRevision::Current() != before;                                                                 \
        }                                                                                                              \
    }

// The empty braces become the zero, false, empty or null value of whatever type the setter takes,
// so a new setter needs just one more line. The stringized call is also the row's name.
std::vector<Row> setterRows()
{
    // Many of these values are what a new object already holds: a fresh clsButtonMatrix has
    // translation 0 and is given 0 again. The revision has to move all the same, so a setter that
    // returns early on an equal value before stepping fails its row.
    return {
        STEPS(Scale9Setting, setOn({})),
        STEPS(Scale9Setting, setRect({})),
        STEPS(clsButtonMatrix, setTranslatePosX({})),
        STEPS(clsButtonMatrix, setTranslatePosY({})),
        STEPS(clsButtonMatrix, setTranslatePos({})),
        STEPS(clsFontAdmin, setblSJis({})),
        STEPS(clsFontAdmin, SetOutLine({})),
        STEPS(clsFontObject, setAuthorFrame({})),
        STEPS(clsFontObject, setblSJis({})),
        STEPS(clsMovie, setWidth({})),
        STEPS(clsMovie, setHeight({})),
        STEPS(clsPropertyBmp, setBufBmp({})),
        STEPS(clsPropertyBmp, setBufAlpha({})),
        STEPS(clsPropertyBmp, setblToumei({})),
        STEPS(clsPropertyBmp, setToumeiColor({})),
        STEPS(clsPropertyBmp, setToumeiColorRed({})),
        STEPS(clsPropertyBmp, setToumeiColorGreen({})),
        STEPS(clsPropertyBmp, setToumeiColorBlue({})),
        STEPS(clsPropertyBmp, setblShading({})),
        STEPS(clsPropertyBmp, setShadingType({})),
        STEPS(clsPropertyBmp, setShadingNum({})),
        STEPS(clsPropertyBmp, setblJpeg({})),
        STEPS(clsPropertyBmp, setblJpegComp({})),
        STEPS(clsPropertyBmp, setJpegQuality({})),
        STEPS(clsPropertyBmp, setWidth({})),
        STEPS(clsPropertyBmp, setHeight({})),
        STEPS(clsPropertyBmp, setBitCount({})),
        STEPS(clsPropertyButton, setButtonName({})),
        STEPS(clsPropertyButton, setUpID({})),
        STEPS(clsPropertyButton, setDownID({})),
        STEPS(clsPropertyButton, setOverID({})),
        STEPS(clsPropertyButton, setHitTestID({})),
        STEPS(clsPropertyButton, setUpSymbol({})),
        STEPS(clsPropertyButton, setDownSymbol({})),
        STEPS(clsPropertyButton, setOverSymbol({})),
        STEPS(clsPropertyButton, setHitTestSymbol({})),
        STEPS(clsPropertyButton, setAutoHitTestSymbol({})),
        STEPS(clsPropertyButton, SetNewHitRect()),
        STEPS(clsPropertyButton, setblAutoHitTest({})),
        STEPS(clsPropertyButton, setbl9Scale({})),
        STEPS(clsPropertyButton, setMatrixUP({})),
        STEPS(clsPropertyButton, setMatrixDown({})),
        STEPS(clsPropertyButton, setMatrixOver({})),
        STEPS(clsPropertyButton, setScale9Rect({})),
        STEPS(clsPropertyClass, setClassName({})),
        STEPS(clsPropertyClass, setExtends({})),
        STEPS(clsPropertyKoma, setKomaName({})),
        STEPS(clsPropertyKoma, setKomas({})),
        STEPS(clsPropertyKoma, setWidth({})),
        STEPS(clsPropertyKoma, setHeight({})),
        STEPS(clsPropertyKoma, setDispCount({})),
        STEPS(clsPropertyKoma, SetSize()),
        STEPS(clsPropertyLinkSymbol, setSymbolName({})),
        STEPS(clsPropertyLinkSymbol, setURL({})),
        STEPS(clsPropertyLinkSymbol, setESymbolType({})),
        STEPS(clsPropertyLinkSymbol, setObjPropertyData({})),
        STEPS(clsPropertyLinkSymbol, setWidth({})),
        STEPS(clsPropertyLinkSymbol, setHeight({})),
        STEPS(clsPropertyMovie, setStartFrame({})),
        STEPS(clsPropertyMovie, setblSound({})),
        STEPS(clsPropertyMovie, setInMovie({})),
        STEPS(clsPropertyMovie, setblSmoothing({})),
        STEPS(clsPropertyMovieEmp, setWidth({})),
        STEPS(clsPropertyMovieEmp, setHeight({})),
        STEPS(clsPropertyMovieEmp, setMovieName({})),
        STEPS(clsPropertySound, setEFormat({})),
        STEPS(clsPropertySound, setESubFormat({})),
        STEPS(clsPropertySound, setSampleRate({})),
        STEPS(clsPropertySound, setBitRate({})),
        STEPS(clsPropertySound, setSamplesCount({})),
        STEPS(clsPropertySound, setFrames({})),
        STEPS(clsPropertySound, setbl16Bits({})),
        STEPS(clsPropertySound, setblStereo({})),
        STEPS(clsPropertySound, setTotalSec({})),
        STEPS(clsPropertySound, setStrTitle({})),
        STEPS(clsPropertySound, setStrInfo({})),
        STEPS(clsPropertySound, setWavFileNum({})),
        STEPS(clsPropertySound, setblWavRead({})),
        STEPS(clsPropertySprite, setSpriteName({})),
        STEPS(clsPropertySprite, setWidth({})),
        STEPS(clsPropertySprite, setHeight({})),
        STEPS(clsPropertySprite, setBaseX({})),
        STEPS(clsPropertySprite, setBaseY({})),
        STEPS(clsPropertySprite, setBasePoint({})),
        STEPS(clsPropertySprite, setbl9Scale({})),
        STEPS(clsPropertySprite, setScale9Rect({})),
        STEPS(clsPropertySymbolFolder, setFolderName({})),
        STEPS(clsPropertySymbolFolder, setLayerCount({})),
        STEPS(clsPropertySymbolFolder, setFolderDepth({})),
        STEPS(clsPropertySymbolFolder, setExpand({})),
        STEPS(clsPropertyText, setFontMap({})),
        STEPS(clsPropertyText, setInitialText({})),
        STEPS(clsPropertyText, setDefineText({})),
        STEPS(clsPropertyText, setFontName({})),
        STEPS(clsPropertyText, setFontSize({})),
        STEPS(clsPropertyText, setFontLeading({})),
        STEPS(clsPropertyText, setFontCharSpace({})),
        STEPS(clsPropertyText, setFontBold({})),
        STEPS(clsPropertyText, setFontItalic({})),
        STEPS(clsPropertyText, setAlignment({})),
        STEPS(clsPropertyText, setFontColor({})),
        STEPS(clsPropertyText, setFontColorRed({})),
        STEPS(clsPropertyText, setFontColorGreen({})),
        STEPS(clsPropertyText, setFontColorBlue({})),
        STEPS(clsPropertyText, setTextIndexes({})),
        STEPS(clsPropertyText, setWidth({})),
        STEPS(clsPropertyText, setHeight({})),
        STEPS(clsPropertyText, setblWordWrap({})),
        STEPS(clsPropertyText, setblAutoSize({})),
        STEPS(clsPropertyText, setblDynamic({})),
        STEPS(clsPropertyText, setVariableName({})),
        STEPS(clsPropertyText, setblInput({})),
        STEPS(clsPropertyText, setblSelect({})),
        STEPS(clsPropertyText, setblMultiLine({})),
        STEPS(clsPropertyText, setblBorder({})),
        STEPS(clsPropertyText, setblPassword({})),
        STEPS(clsPropertyText, setblHtml({})),
        STEPS(clsPropertyText, setblFlashType({})),
        STEPS(clsPropertyText, setThickness({})),
        STEPS(clsPropertyText, setSharpness({})),
        STEPS(clsPropertyText, setFitShapeSymbol({})),
        STEPS(clsPropertyText, setFitShapeScaleX({})),
        STEPS(clsPropertyText, setFitShapeScaleY({})),
        STEPS(clsPropertyText, setblFitAngle({})),
        STEPS(clsPropertyText, setblFitEven({})),
        STEPS(clsPropertyText, setblFitOpposite({})),
        STEPS(clsPropertyText, setEBasePos({})),
        STEPS(clsPropertyText, setInSprite({})),
        STEPS(clsPropertyText, setCharOutlines({})),
        STEPS(clsPropertyVector, setInVector({})),
        STEPS(clsPropertyVector, setMorphSymbol({})),
        STEPS(clsPropertyVector, setWidth({})),
        STEPS(clsPropertyVector, setHeight({})),
        STEPS(clsPropertyVector, setblDivide({})),
        STEPS(clsPropertyVector, setblFreeTrans({})),
        STEPS(clsPropertyVector, setblLineOption({})),
        STEPS(clsPropertyVector, setblNoLineScale({})),
        STEPS(clsPropertyVector, setblPixelHinting({})),
        STEPS(clsPropertyVector, setCapStyle({})),
        STEPS(clsPropertyVector, setJoinStyle({})),
        STEPS(clsPropertyVector, setMiterLimit({})),
        STEPS(clsSymbolData, setIndex({})),
        STEPS(clsSymbolData, setID({})),
        STEPS(clsSymbolData, setDefineID({})),
        STEPS(clsSymbolData, setDefineNum({})),
        STEPS(clsSymbolData, setblExport({})),
        STEPS(clsSymbolData, setblExportTop({})),
        STEPS(clsSymbolData, setObjectName({})),
        STEPS(clsSymbolData, setLinkClassName({})),
        STEPS(clsSymbolData, setPropertyData({})),
        STEPS(clsSymbolData, setFilePathName({})),
        STEPS(clsSymbolData, setParentFolder({})),
        STEPS(clsSymbolData, setEType({})),
        STEPS(filtervalues::FilterColor, setRgb({})),
        STEPS(filtervalues::FilterColor, setAlpha({})),
        STEPS(TimelineSymbolDefinition, setColLayer({})),
        STEPS(clsEdgingTable, setEdgingPointTbl({})),
        STEPS(clsEffectData, setTitle({})),
        STEPS(clsEffectData, setAuthor({})),
        STEPS(clsEffectData, setComment({})),
        STEPS(clsEffectData, setColLayer({})),
        STEPS(clsEffectData, setColPrm({})),
        STEPS(clsEffectData, setEndFrame({})),
        STEPS(clsEffectElement, setBlEffect({})),
        STEPS(clsEffectElement, setEffectType({})),
        STEPS(clsEffectElement, setEffectName({})),
        STEPS(clsEffectElement, setEffectInterval({})),
        STEPS(clsEffectElement, setEffectFrames({})),
        STEPS(clsEffectElement, setBlAllStop({})),
        STEPS(clsEffectElement, setBlApplyOne({})),
        STEPS(clsEffectElement, setApplyOneEnable({})),
        STEPS(clsEffectElement, setEfIntervalType({})),
        STEPS(clsEffectElement, setColEffectPrm({})),
        STEPS(clsEffectElement, setColEffectPrm2({})),
        STEPS(clsEffectElement, setColEffectPrm3({})),
        STEPS(clsEffectElement, SetNewColEffectPrm({})),
        STEPS(clsEffectParam, setName({})),
        STEPS(clsEffectParam, setName2({})),
        STEPS(clsEffectParam, setComment({})),
        STEPS(clsEffectParam, setDefValue({})),
        STEPS(clsEffectParam, setValue({})),
        STEPS(clsEffectParam, setParamType({})),
        STEPS(clsEffectParam, setParamElement({})),
        STEPS(clsEffectParam, setDefValueUnknown()),
        STEPS(clsFilterBevel, setShadowColor({})),
        STEPS(clsFilterBevel, setShadowColorA({})),
        STEPS(clsFilterBevel, setHighlightColor({})),
        STEPS(clsFilterBevel, setHighlightColorA({})),
        STEPS(clsFilterBevel, setBlOnTop({})),
        STEPS(clsFilterBlur, setBlurX({})),
        STEPS(clsFilterBlur, setBlurY({})),
        STEPS(clsFilterBlur, setPasses({})),
        STEPS(clsFilterColorMatrix, SetMatrixTbl({})),
        STEPS(clsFilterConvolution, SetMatrixTbl({})),
        STEPS(clsFilterConvolution, setDefaultColor({})),
        STEPS(clsFilterConvolution, setDefaultColorA({})),
        STEPS(clsFilterConvolution, setMatrixX({})),
        STEPS(clsFilterConvolution, setMatrixY({})),
        STEPS(clsFilterConvolution, setDivisor({})),
        STEPS(clsFilterConvolution, setBias({})),
        STEPS(clsFilterConvolution, setBlClamp({})),
        STEPS(clsFilterConvolution, setBlPreserveAlpha({})),
        STEPS(clsFilterData, setBlEditColor({})),
        STEPS(clsFilterData, setFltEditColor({})),
        STEPS(clsFilterData, setBlDropShadow({})),
        STEPS(clsFilterData, setFltDropShadow({})),
        STEPS(clsFilterData, setBlBlur({})),
        STEPS(clsFilterData, setFltBlur({})),
        STEPS(clsFilterData, setBlGlow({})),
        STEPS(clsFilterData, setFltGlow({})),
        STEPS(clsFilterData, setBlBevel({})),
        STEPS(clsFilterData, setFltBevel({})),
        STEPS(clsFilterData, setBlConvolution({})),
        STEPS(clsFilterData, setFltConvolution({})),
        STEPS(clsFilterData, setBlColorMatrix({})),
        STEPS(clsFilterData, setFltColorMatrix({})),
        STEPS(clsFilterDropShadow, setDropShadowColor({})),
        STEPS(clsFilterDropShadow, setDropShadowColorA({})),
        STEPS(clsFilterEditColor, setMultR({})),
        STEPS(clsFilterEditColor, setMultG({})),
        STEPS(clsFilterEditColor, setMultB({})),
        STEPS(clsFilterEditColor, setMultA({})),
        STEPS(clsFilterEditColor, setAddR({})),
        STEPS(clsFilterEditColor, setAddG({})),
        STEPS(clsFilterEditColor, setAddB({})),
        STEPS(clsFilterEditColor, setAddA({})),
        STEPS(clsFilterEditColor, SetDefault()),
        STEPS(clsFilterEditColor, setMultRGBA({})),
        STEPS(clsFilterEditColor, setAddRGBA({})),
        STEPS(clsFilterGlow, setGlowColor({})),
        STEPS(clsFilterGlow, setGlowColorA({})),
        STEPS(clsLayer, setInScript({})),
        STEPS(clsLayer, setEOnEvent({})),
        STEPS(clsLayer, setOnEventName({})),
        STEPS(clsLayer, setSelectObject({})),
        STEPS(clsLayer, setLayerName({})),
        STEPS(clsLayer, setInstanceName({})),
        STEPS(clsLayer, setClippingDepth({})),
        STEPS(clsLayer, setSymbolData({})),
        STEPS(clsLayer, setExpText({})),
        STEPS(clsLayer, setParentFolder({})),
        STEPS(clsLayerFolder, setFolderName({})),
        STEPS(clsLayerFolder, setComment({})),
        STEPS(clsLayerFolder, setLayerCount({})),
        STEPS(clsLayerFolder, setFolderDepth({})),
        STEPS(clsLayerFolder, setExpand({})),
        STEPS(clsLayerObjElement, setX({})),
        STEPS(clsLayerObjElement, setY({})),
        STEPS(clsLayerObjElement, setOffsetX({})),
        STEPS(clsLayerObjElement, setOffsetY({})),
        STEPS(clsLayerObjElement, setChkFixedRatio({})),
        STEPS(clsLayerObjElement, setScaleX({})),
        STEPS(clsLayerObjElement, setScaleY({})),
        STEPS(clsLayerObjElement, setBright({})),
        STEPS(clsLayerObjElement, setToumei({})),
        STEPS(clsLayerObjElement, setAngle({})),
        STEPS(clsLayerObjElement, setSkewX({})),
        STEPS(clsLayerObjElement, setSkewY({})),
        STEPS(clsLayerObjElement, setEdging({})),
        STEPS(clsLayerObjElement, setBlCustomEdging({})),
        STEPS(clsLayerObjElement, setEdgingAllMode({})),
        STEPS(clsLayerObjElement, setEdgingTblXY({})),
        STEPS(clsLayerObjElement, setEdgingTblPrm({})),
        STEPS(clsLayerObjElement, setEBlend({})),
        STEPS(clsLayerObjElement, setInFilter({})),
        STEPS(clsLayerObjElement, setPoint({})),
        STEPS(clsLayerObjElement, setOffset({})),
        STEPS(clsLayerObject, setObject({})),
        STEPS(clsLayerObject, setStartFrame({})),
        STEPS(clsLayerObject, setDispCount({})),
        STEPS(clsLayerObject, setEndFrame({})),
        STEPS(clsLayerObject, setBlTween({})),
        STEPS(clsLayerObject, setBlFixed({})),
        STEPS(clsLayerObject, setBlVisible({})),
        STEPS(clsLayerObject, setSymbolType({})),
        STEPS(clsObjBackGround, setBackColor({})),
        STEPS(clsObjBackGround, setBackColorRev({})),
        STEPS(clsObjBackGround, setBackColorRed({})),
        STEPS(clsObjBackGround, setBackColorGreen({})),
        STEPS(clsObjBackGround, setBackColorBlue({})),
        STEPS(clsObjFrameAction, setInScript({})),
        STEPS(clsObjFrameAction, setComment({})),
        STEPS(clsObjFrameAction, setEScriptMode({})),
        STEPS(clsObjFrameLabel, setLabelName({})),
        STEPS(clsObjFrameLabel, setBlAnchor({})),
        STEPS(clsObjMovie, setBlEmpty({})),
        STEPS(clsObjSound, setEEvent({})),
        STEPS(clsObjSound, setLoops({})),
        STEPS(clsObjSound, setStartTime({})),
        STEPS(clsObjSound, setStopTime({})),
        STEPS(clsObjSound, setVolumeL({})),
        STEPS(clsObjSound, setVolumeR({})),
        STEPS(clsObjSound, setFadeInTime({})),
        STEPS(clsObjSound, setFadeOutTime({})),
        STEPS(clsObjVector, setBlFreeTrans({})),
        STEPS(clsObjVector, setBlDivide({})),
        STEPS(clsScriptData, setScript({})),
        STEPS(clsScriptData, setEScriptMode({})),
        STEPS(clsScriptData, setTargetPath({})),
        STEPS(clsScriptData, setNPrm1({})),
        STEPS(clsScriptData, setNPrm2({})),
        STEPS(clsScriptData, setStrPrm1({})),
        STEPS(clsScriptData, setStrPrm2({})),
        STEPS(clsTweenPointData, setPointType({})),
        STEPS(clsTweenPointData, setX({})),
        STEPS(clsTweenPointData, setY({})),
        STEPS(clsTweenPointData, setPointXY({})),
    };
}

// The table is kept by hand. A setter added to a model class is not covered until it gets a row
// here, and if it forgets to step, a frame compiled before the change could go on being used.
TEST(ModelRevision, EverySetterOfTheModelStepsIt)
{
    // EXPECT goes on after a failure, so one run names all setters that do not step. Only a
    // VantorError is caught inside a row; another exception leaves the loop and fails the test
    // before the remaining rows are asked.
    for (const Row &row : setterRows())
        EXPECT_TRUE(row.steps()) << row.what;
}

// A call that may refuse its empty input still steps before it reads.
#define STEPS_TRYING(Class, call)                                                                                      \
    Row                                                                                                                \
    {                                                                                                                  \
        #Class "::" #call, [] {                                                                                        \
            auto o = std::make_shared<Class>();                                                                        \
            clsCSV csv;                                                                                                \
            const quint64 before = ModelRevision::Current();                                                           \
            try {                                                                                                      \
                o->call;                                                                                               \
            } catch (...) {                                                                                            \
            }                                                                                                          \
            return ModelRevision::Current() != before;                                                                 \
        }                                                                                                              \
    }

// A change that is not a setter, each family once: the lists, the span
// operations, copying into an object, loading, the parts handed out to change.
std::vector<Row> changeRows()
{
    // Gives a row a fresh layer with spans added at frames 5 and 9. Adding them steps the revision
    // too, so a row has to call this before it starts to measure.
    const auto layerWithSpans = [] {
        auto layer = std::make_shared<clsLayer>();
        layer->Add(5);
        layer->Add(9);
        return layer;
    };
    // Measures a single change: takes the number, runs the change and compares. It asks whether
    // the number differs and not by how much, so an operation built from several stepping calls
    // passes as well.
    const auto steps = [](const std::function<void()> &change) {
        // Read here and not when the row begins. If the setup were inside the measured part, its
        // own Add would move the number and the row would pass without the change under test.
        const quint64 before = ModelRevision::Current();
        change();
        return ModelRevision::Current() != before;
    };
    // The rows capture by value because they outlive this function: the vector is returned, and
    // references to the two helpers would dangle by the time the test calls them.
    return {
        {"LayerCollection::Add", [=] {
             LayerCollection list;
             // The inner function may borrow the list by reference, since steps runs it at once,
             // before the row returns.
             return steps([&] { list.Add(std::make_shared<clsLayer>()); });
         }},
        {"LayerCollection::Remove", [=] {
             LayerCollection list;
             list.Add(std::make_shared<clsLayer>());
             // Positions count from 1, so this takes out the one layer added before.
             return steps([&] { list.Remove(1); });
         }},
        {"LayerCollection::Replace", [=] {
             LayerCollection list;
             list.Add(std::make_shared<clsLayer>());
             // The new layer is as plain as the old one. Putting another object in the slot counts
             // as a change even when the contents look alike.
             return steps([&] { list.Replace(1, std::make_shared<clsLayer>()); });
         }},
        {"LayerCollection::Clear", [=] {
             LayerCollection list;
             // The list is filled first, so the row asks about a clear that really takes something
             // away.
             list.Add(std::make_shared<clsLayer>());
             return steps([&] { list.Clear(); });
         }},
        {"LayerCollection::operator=", [=] {
             LayerCollection list, other;
             // Filling the other list steps the revision as well, so it is done before the
             // measurement; what is left to measure is the assignment alone.
             other.Add(std::make_shared<clsLayer>());
             return steps([&] { list = other; });
         }},
        {"SymbolCollection::Add", [=] {
             SymbolCollection list;
             return steps([&] { list.Add(std::make_shared<clsSymbolData>()); });
         }},
        {"SymbolCollection::Remove by key", [=] {
             SymbolCollection list;
             // The key given here is what the removal below goes by; the symbol itself carries no
             // such name.
             list.Add(std::make_shared<clsSymbolData>(), QStringLiteral("a"));
             return steps([&] { list.Remove(QStringLiteral("a")); });
         }},
        {"SpanFramesRevision::Step", [=] { return steps([] { SpanFramesRevision::Step(); }); }},
        {"clsLayer::Add", [=] {
             // The span rows rest on the one above: the span lists report through
             // SpanFramesRevision, so a step there has to move the model's number too.
             auto layer = layerWithSpans();
             return steps([&] { layer->Add(20); });
         }},
        {"clsLayer::Remove", [=] {
             auto layer = layerWithSpans();
             // The argument is a position in the span list and not a frame: no span was added at
             // frame 1.
             return steps([&] { layer->Remove(1); });
         }},
        {"clsLayer::ShiftRight", [=] {
             auto layer = layerWithSpans();
             // Moving spans changes their frames without a row's own call to setStartFrame or
             // setEndFrame, so the shift is asked separately from those setters.
             return steps([&] { layer->ShiftRight(2, 3); });
         }},
        {"clsLayer::ShiftLeft", [=] {
             auto layer = layerWithSpans();
             // The opposite shift gets a row of its own, since a step in one direction says
             // nothing about the other.
             return steps([&] { layer->ShiftLeft(2, 3); });
         }},
        {"clsLayer::RemoveRange", [=] {
             auto layer = layerWithSpans();
             // The bounds 4 and 6 enclose the span start at 5 and leave the one at 9 outside, so
             // the removal has something to act on while part of the layer remains.
             return steps([&] { layer->RemoveRange(4, 6, false); });
         }},
        {"clsLayer::ChangeStartFrame", [=] {
             auto layer = layerWithSpans();
             return steps([&] { layer->ChangeStartFrame(2, 20); });
         }},
        {"clsLayer::SetObjCollection", [=] {
             // Both layers hold spans at the same frames, 5 and 9. Taking over an equal list still
             // has to step, because the span objects behind it are others.
             auto layer = layerWithSpans(), other = layerWithSpans();
             return steps([&] { layer->SetObjCollection(other->Spans()); });
         }},
        {"clsLayer::CopyTo", [=] {
             auto layer = layerWithSpans();
             // The target exists before the measurement, as it would when a layer of the model is
             // overwritten. Copying into an object steps, while Copy, which makes a new one, does
             // not.
             auto dest = std::make_shared<clsLayer>();
             return steps([&] { layer->CopyTo(dest); });
         }},
        {"clsLayer::setEOnEvent", [=] {
             auto layer = std::make_shared<clsLayer>();
             // The table of setters passes only the empty value, so this repeats the question with
             // a value that is not zero, in case the two take different paths.
             return steps([&] { layer->setEOnEvent(1024); });
         }},
        {"clsLayer::setClippingDepth", [=] {
             auto layer = std::make_shared<clsLayer>();
             // Again a value other than the empty one of the setter table: here the depth goes to
             // 1.
             return steps([&] { layer->setClippingDepth(1); });
         }},
        {"clsLayer::setParentFolder", [=] {
             auto layer = std::make_shared<clsLayer>(), folder = std::make_shared<clsLayer>();
             // The setter table passes null, which takes a layer out of a folder; this row covers
             // the other way, putting it into one.
             return steps([&] { layer->setParentFolder(folder); });
         }},
        {"clsLayer::setVisible", [=] {
             auto layer = std::make_shared<clsLayer>();
             // setVisible takes two values and has no entry in the table of setters, so this row
             // is where it gets asked.
             return steps([&] { layer->setVisible(true, false); });
         }},
        {"clsLayerObject::CopyTo", [=] {
             auto layer = layerWithSpans();
             // The target is the second span of the same layer, so the copy writes into an object
             // that is already part of a layer.
             auto dest = layer->Object(2);
             return steps([&] { layer->Object(1)->CopyTo(dest, true); });
         }},
        {"clsLayerObjElement::CopyTo", [=] {
             auto from = std::make_shared<clsLayerObjElement>();
             std::shared_ptr<clsLayerObjElement> dest = std::make_shared<clsLayerObjElement>();
             return steps([&] { from->CopyTo(dest); });
         }},
        {"clsLayerObjElement::TPCopyTo", [=] {
             clsLayerObjElement from, dest;
             // Neither element has been given a tween point. The copy steps even so, because it
             // replaces the target's list whatever the source holds.
             return steps([&] { from.TPCopyTo(dest); });
         }},
        {"clsLayerObjElement::Addtp", [=] {
             clsLayerObjElement e;
             return steps([&] { e.Addtp(std::make_shared<clsTweenPointData>()); });
         }},
        {"clsLayerObjElement::Removetp", [=] {
             clsLayerObjElement e;
             // One point is added ahead of the measurement so that the removal has a target and
             // its step cannot be mistaken for that of Addtp.
             e.Addtp(std::make_shared<clsTweenPointData>());
             return steps([&] { e.Removetp(1); });
         }},
        {"clsLayerObjElement::Cleartp", [=] {
             clsLayerObjElement e;
             // Nothing was added before, and the call still has to step: it does not first look
             // whether there is anything to clear.
             return steps([&] { e.Cleartp(); });
         }},
        {"clsLayerObjElement::colTweenPoint (to change)", [=] {
             clsLayerObjElement e;
             // The call changes nothing itself, yet it counts as a change. On a non-const element
             // it hands out the list to be altered, and later edits through that list could go
             // unseen. Code that only reads should go through a const element, or it makes frames
             // compile again for nothing.
             return steps([&] { e.colTweenPoint(); });
         }},
        {"clsLayerObjElement::setPoint", [=] {
             clsLayerObjElement e;
             // The setter table sets the empty point; here both coordinates take new values.
             return steps([&] { e.setPoint(PointF{1, 2}); });
         }},
        {"clsFilterData::CopyTo", [=] {
             clsFilterData from;
             std::shared_ptr<clsFilterData> dest = std::make_shared<clsFilterData>();
             // Source and target are both new and alike, so the step cannot depend on finding a
             // difference between them.
             return steps([&] { from.CopyTo(dest); });
         }},
        {"clsFilterEditColor::CopyTo", [=] {
             clsFilterEditColor from;
             std::shared_ptr<clsFilterEditColor> dest = std::make_shared<clsFilterEditColor>();
             // The colour filter is asked apart from the filter set that can hold it, because it
             // is also copied on its own, as in the button states.
             return steps([&] { from.CopyTo(dest); });
         }},
        {"clsSymbolData::setEType", [=] {
             clsSymbolData s;
             // Setting the type does more than store a number, as it also gives the symbol a
             // definition of the matching kind; the setter table covers only the empty value.
             return steps([&] { s.setEType(SymbolTypeCode::Vector); });
         }},
        {"SymbolDefinition::CopyTo", [=] {
             clsSymbolData s;
             // The type has to be set first: it provides the text definition that PropertyAs
             // returns below. Without it there would be nothing to copy from.
             s.setEType(SymbolTypeCode::Text);
             // Left null, so CopyTo has to make the target itself. This covers the path that the
             // rows with an existing target do not take.
             std::shared_ptr<SymbolDefinition> dest;
             return steps([&] { s.PropertyAs<clsPropertyText>()->CopyTo(dest); });
         }},
        {"clsFontAdmin::CinFontObject", [=] {
             clsFontAdmin fonts;
             // The name has not been asked for before, so the call has to register a new font
             // object, and a font that joins the list can change what a text compiles to.
             return steps([&] { fonts.CinFontObject(QStringLiteral("Face_")); });
         }},
        STEPS_TRYING(clsLayer, Load(csv)),
        STEPS_TRYING(clsLayerObject, Load(csv)),
        STEPS_TRYING(clsLayerObjElement, Load(csv)),
        STEPS_TRYING(clsFilterData, Load(csv)),
        STEPS_TRYING(clsPropertyText, Load(csv)),
        STEPS_TRYING(clsPropertyBmp, Load(csv)),
        STEPS_TRYING(clsPropertyVector, Load(csv)),
        STEPS_TRYING(clsPropertySprite, Load(csv)),
        STEPS_TRYING(clsPropertyButton, Load(csv)),
        STEPS_TRYING(clsObjBackGround, Load(csv)),
    };
}

// This list is also kept by hand, with one row for each way of changing the model that is not a
// plain setter. A new list operation, copy or loader needs a row of its own. The loading rows
// catch whatever is thrown, since an empty table may fail in any manner; what counts is that the
// number moved before the failure, as a load that breaks off can leave the object partly changed.
TEST(ModelRevision, EveryOtherChangeOfTheModelStepsIt)
{
    for (const Row &row : changeRows())
        EXPECT_TRUE(row.steps()) << row.what;
}

// What reads the model moves nothing: a frame compiled from an unchanged
// model is not compiled again.
TEST(ModelRevision, ReadingTheModelLeavesIt)
{
    LayerCollection list;
    auto layer = std::make_shared<clsLayer>();
    // Done before the number is taken, as adding a span and then the layer both step it.
    layer->Add(5);
    list.Add(layer);
    // A const view of the same list, so the loop below goes through the const iterators.
    const LayerCollection &shown = list;
    // From here to the last check nothing may step, including the construction of the element on
    // the next line.
    const quint64 before = ModelRevision::Current();
    // Const on purpose: on a non-const element colTweenPoint counts as a change, and the test
    // would fail at its end.
    const clsLayerObjElement element;
    qint32 read = 0;
    for (const auto &l : shown)
        read += l->ObjectCount() + l->Object(1)->StartFrame() + l->SelectIndex();
    // Item and Spans are called here on objects that are not const, and they still have to count
    // as reading. Handing out a layer or its spans is therefore no change in itself, unlike
    // handing out the list of tween points.
    read += list.Item(1)->Spans().Count() + element.heldScaleX() + int(element.X()) + element.colTweenPoint().Count();
    // Picking a span does not change the frame.
    layer->SetSelectIndex(5);
    // Not a repeat of the line before: the two methods differ only in the case of their first
    // letter. One is given 5, the frame where the span was added, and the other 1, its position.
    layer->setSelectIndex(1);
    layer->SelNext();
    // A copy made anew is no change until it is put in the model.
    const auto copied = layer->Copy();
    const auto element2 = element.Copy();
    EXPECT_EQ(copied->ObjectCount(), layer->ObjectCount());
    EXPECT_NE(element2, nullptr);
    // The sum uses the results of all the reads, and the span start at frame 5 keeps it above
    // zero, so the loop is known to have reached the layer.
    EXPECT_GT(read, 0);
    // One comparison covers all calls since the number was taken. When it fails it does not say
    // which of them stepped; moving this check upward narrows it down.
    EXPECT_EQ(ModelRevision::Current(), before);
}

} // namespace
