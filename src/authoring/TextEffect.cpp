/*
 * Turns the text effect of one span into a sprite definition in the run's top-level movie and
 * answers its character ID. MakeTextEffect reads the effect's template, merges it into the span's
 * parameters, and finds or makes the work sprites to be animated: one per distinct letter, or one
 * for the whole object. The layer builders then fill a new sprite from these, and that sprite is
 * defined. Work sprites stay in EffectWorkSymbols and are found again through the symbol's
 * DefineID variant, so later spans of the symbol reuse them. Character numbers are taken from the
 * top movie meanwhile and handed back to the calling movie at the end.
 */
#include "authoring/TextEffect.h"

#include "authoring/DefineSymbols.h"
#include "authoring/EffectTimeline.h"
#include "authoring/mdlSWFAuthoring.h"
#include "foundation/AppFolder.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyText.h"
#include "model/timeline/LoadEffectFile.h"
#include "model/timeline/clsEffectData.h"
#include "model/timeline/clsEffectElement.h"
#include "model/timeline/clsLayer.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagCSMTextSettings.h"
#include "swf/clsSWFTagDefineText.h"
#include "swf/format/SWFTwips.h"
#include "swf/mdlSWFTag.h"

namespace vantor {

namespace {

// Created and seeded on the first call, then shared by later builds, so random orders continue one
// sequence instead of restarting with each span. Returning a reference lets SetEffectRandomSource
// replace the generator in place.
RandomSource &effectRandom()
{
    static RandomSource random = clockSeededRandom();
    return random;
}

bool isLineBreak(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// Types 0 and 1 keep their number and any other becomes 2. The result also indexes kFolders in
// effectTemplate, so it must stay within 0 to 2.
qint32 kindOf(const clsEffectElement &effect) { return effect.EffectType() == 0 ? 0 : effect.EffectType() == 1 ? 1 : 2; }

// The pointer is borrowed from the global owner and is null while that cache does not exist;
// effectTemplate then reads the file on each call.
EffectCache *cacheOf(qint32 kind)
{
    const auto &cache = kind == 0 ? EffectInCache : kind == 1 ? EffectOutCache : EffectLoopCache;
    return cache.get();
}

// The run's template of the effect, read on first use; none (after the
// reader's message) when it cannot be read.
std::shared_ptr<clsEffectData> effectTemplate(const clsEffectElement &effect)
{
    const qint32 kind = kindOf(effect);
    EffectCache *cache = cacheOf(kind);
    if (cache && cache->Contains(effect.EffectName()))
        return cache->Item(effect.EffectName());

    auto templ = std::make_shared<clsEffectData>();
    QString path = FindEffectFile(kind, effect.EffectName());
    if (path.isEmpty()) {
        // The reader reports the missing file as unreadable.
        static const char *const kFolders[] = {"in", "out", "loop"};
        path = toStoredPath(programFolder() + QStringLiteral("/effect/") + QLatin1String(kFolders[kind]));
    }
    if (!LoadEffectFile(path, *templ, kind, true))
        return nullptr;
    // The entry is filed under the title read from the file, while the lookup above goes by the
    // effect's name: a later span finds it when the two agree. An entry already filed under that
    // title is kept.
    if (cache && !cache->Contains(templ->Title()))
        cache->Add(templ, templ->Title());
    return templ;
}

// A sprite of one layer showing symbol in one frame, the element at (x, y).
SymbolPtr spriteShowing(const SymbolPtr &symbol, qint32 width, qint32 height, float x, float y)
{
    auto sprite = std::make_shared<clsSymbolData>();
    sprite->setEType(SymbolTypeCode::Sprite);
    const auto definition = sprite->PropertyAs<clsPropertySprite>();
    definition->setWidth(width);
    definition->setHeight(height);
    // Whole-number halves, so a width of 15 gives a base of 7. letterSprite rounds the same way
    // when it works out the element's position; the two must agree or letters sit off centre.
    definition->setBaseX(width / 2);
    definition->setBaseY(height / 2);
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(symbol);
    layer->Add(0);
    const auto element = layer->FastObject()->Element();
    element->setX(x);
    element->setY(y);
    definition->colLayer()->Add(layer);
    return sprite;
}

// The letter sprite of a letter text W twips wide at H twips: its centre on
// the sprite's base point.
SymbolPtr letterSprite(const SymbolPtr &letterText, qint32 W, qint32 H)
{
    const qint32 width = W / SwfTwipsPerPixel, height = H / SwfTwipsPerPixel;
    const qint32 baseX = width / 2, baseY = height / 2;
    // The base point less half the letter, in pixels: doubled so the halving stays whole.
    constexpr qint32 TwipsPerHalfLetterPixel = 2 * SwfTwipsPerPixel;
    // With 20 twips to the pixel, a letter 410 twips wide gives width 20 and baseX 10, and x = (10
    // * 40 - 410) / 40 = -0.25: the quarter pixel lost in the whole-number width is made up by the
    // element's position.
    return spriteShowing(letterText, width, height,
                         float(double(baseX * TwipsPerHalfLetterPixel - W) / TwipsPerHalfLetterPixel),
                         float(double(baseY * TwipsPerHalfLetterPixel - H) / TwipsPerHalfLetterPixel));
}

// Letter sprites for every distinct character of the text, defined into
// frame; answers the font map.
QString makeLetterSprites(clsPropertyText &text, qint32 frame)
{
    clsSWFAdmin &top = *CurrentSWFAdmin;
    const bool fitted = text.FitShapeSymbol() != nullptr;
    std::shared_ptr<SymbolDefinition> working;
    // Each letter is copied from this emptied working copy, so it inherits the text's formatting
    // but neither its characters nor its fitting shape, and the original text is left as it was.
    text.CopyTo(working);
    const auto workingText = std::static_pointer_cast<clsPropertyText>(working);
    workingText->setInitialText(QString());
    workingText->setFitShapeSymbol(nullptr);

    QString fontMap;
    qint32 letterNumber = -1;
    bool firstLayout = true;
    for (QChar c : text.InitialText()) {
        if (isLineBreak(c))
            continue;
        // Counts repeated letters too, because a fitted text has one layer per letter, not per
        // distinct character. In "AAB" the second A is skipped but counted, so B has number 2 and
        // is read from layer 3.
        ++letterNumber;
        if (fontMap.contains(c))
            continue;
        fontMap.append(c);

        SymbolPtr letterText;
        qint32 W = 0, H = 0;
        if (!fitted) {
            std::shared_ptr<SymbolDefinition> made;
            workingText->CopyTo(made);
            const auto letter = std::static_pointer_cast<clsPropertyText>(made);
            letter->setInitialText(QString(c));
            const auto tag = top.GetNewText(2, *letter);
            // Layout has to come before Width and FontSize are read below. The flag is true for
            // the first letter made in this call and false for the rest.
            tag->LayoutText(firstLayout);
            firstLayout = false;
            top.AddTag(frame, tag, true);
            // The letters keep the text's own anti-aliasing settings.
            if (TargetSWFVersion() >= 8)
                top.AddTag(frame, top.GetNewCSMTextSettings(tag->ID(), text), true);
            letterText = std::make_shared<clsSymbolData>();
            letterText->setEType(SymbolTypeCode::Text);
            letterText->setPropertyData(letter);
            letterText->setDefineID(tag->ID());
            W = tag->Width;
            H = tag->FontSize;
        } else {
            letterText = AsSymbolData(text.inSprite()->colLayer()->Item(letterNumber + 1)->SymbolData());
            if (const SymbolDefinition *definition = letterText ? letterText->PropertyData() : nullptr) {
                W = definition->Width();
                H = definition->height();
            }
        }
        const SymbolPtr sprite = letterSprite(letterText, W, H);
        // Added in the same order as the characters enter fontMap: the letter at index i of the
        // map is found i places after the first sprite. Adding anything else to the list inside
        // this loop would break that match.
        EffectWorkSymbols->Add(sprite);
        DefineSymbol(top, sprite, frame);
    }
    return fontMap;
}

qint32 letterCount(const QString &text)
{
    qint32 n = 0;
    for (QChar c : text)
        if (!isLineBreak(c))
            ++n;
    return n;
}

// A text along a shape animates the letters its writer made: one layer each.
bool fittedLettersReady(const clsPropertyText &text)
{
    // Guards the unchecked accesses of makeLetterSprites, which takes the layers of inSprite by
    // letter number. More layers than letters are accepted, fewer are not, and each layer needs a
    // symbol and a placed element.
    if (!text.FitShapeSymbol())
        return true;
    const auto &sprite = text.inSprite();
    if (!sprite || !sprite->colLayer() || sprite->colLayer()->Count() < letterCount(text.InitialText()))
        return false;
    for (const auto &layer : *sprite->colLayer())
        if (!AsSymbolData(layer->SymbolData()) || !layer->FastObject() || !layer->FastObject()->Element())
            return false;
    return true;
}

// Keeps the symbol's variant selection and the two movies' numbering in
// step whatever way the definition ends.
class VariantScope {
public:
    VariantScope(clsSymbolData &symbol, clsSWFAdmin &movie) : m_symbol(symbol), m_movie(movie) {}
    // Runs after the return value has been computed, so the effect sprite's ID is already taken
    // when the counter is copied back. Without that copy a nested movie would hand out numbers the
    // top movie has just used.
    ~VariantScope()
    {
        m_symbol.setDefineNum(0);
        m_movie.DefineID = CurrentSWFAdmin->DefineID;
        blEffectCompiling = false;
    }
    VariantScope(const VariantScope &) = delete;
    VariantScope &operator=(const VariantScope &) = delete;

private:
    clsSymbolData &m_symbol;
    clsSWFAdmin &m_movie;
};

} // namespace

void SetEffectRandomSource(RandomSource random)
{
    effectRandom() = random ? std::move(random) : clockSeededRandom();
}

qint32 MakeTextEffect(clsSWFAdmin &movie, const SymbolPtr &symbol, clsEffectElement &effect, qint32 startFrame,
                      qint32 length)
{
    if (!CurrentSWFAdmin || !EffectWorkSymbols || !symbol || effect.EffectName().isEmpty())
        return 0;
    const auto text = symbol->PropertyAs<clsPropertyText>();
    const auto animatedSprite = symbol->PropertyAs<clsPropertySprite>();
    if (!text && !animatedSprite)
        return 0;
    // A sprite is animated as a whole even when the effect asks for single letters, since only a
    // text has letters to split.
    const bool letters = effect.blApplyOne() && text;
    if (letters && !fittedLettersReady(*text))
        return 0;

    const auto templ = effectTemplate(effect);
    if (!templ)
        return 0;

    effect.setColEffectPrm3(*templ->colPrm());
    clsSWFAdmin &top = *CurrentSWFAdmin;
    // The top movie continues from the caller's numbering. The returns above happen before this
    // point and so leave both counters untouched; from here on, scope has to exist on every way
    // out.
    top.DefineID = movie.DefineID;
    VariantScope scope(*symbol, movie);

    const SymbolDefinition *definition = symbol->PropertyData();
    const qint32 width = definition->Width(), height = definition->height();
    // Definitions made for a nested movie go to MainDefineFrame. For the top movie the span's
    // start is capped at 2: a span starting at frame 1 defines in frame 1, one starting at frame 7
    // in frame 2.
    const qint32 frame = &movie != &top ? MainDefineFrame : (startFrame > 2 ? 2 : startFrame);

    // Selects which variant the DefineID calls below read and write, so it must come first. The
    // scope puts the selection back to 0.
    symbol->setDefineNum(letters ? 1 : 2);
    qint32 base = 0;
    QString fontMap;
    if (const qint32 stored = symbol->DefineID(); stored != 0) {
        base = stored - 1;
        if (letters)
            fontMap = text->FontMap();
    } else {
        // With 5 work symbols already present, base is 5 and 6 is stored, the position the first
        // new one will take. Zero stays free to mean "not made yet", and a later span gets base
        // back as 6 - 1.
        base = EffectWorkSymbols->Count();
        symbol->setDefineID(base + 1);
        if (letters) {
            fontMap = makeLetterSprites(*text, frame);
            text->setFontMap(fontMap);
        } else if (animatedSprite) {
            // A sprite can be animated directly and needs no wrapper, but it is still listed so
            // that base points to it.
            EffectWorkSymbols->Add(symbol);
        } else {
            const SymbolPtr wrapper = spriteShowing(symbol, width, height, 0, 0);
            EffectWorkSymbols->Add(wrapper);
            DefineSymbol(top, wrapper, frame);
        }
    }
    // Nothing to animate letter by letter: the plain text is placed.
    if (letters && fontMap.isEmpty())
        return 0;

    auto effectSymbol = std::make_shared<clsSymbolData>();
    effectSymbol->setEType(SymbolTypeCode::Sprite);
    const auto effectSprite = effectSymbol->PropertyAs<clsPropertySprite>();
    effectSprite->setWidth(width);
    effectSprite->setHeight(height);
    if (animatedSprite) {
        effectSprite->setBaseX(animatedSprite->baseX());
        effectSprite->setBaseY(animatedSprite->baseY());
    }

    EffectSpriteBuild build{effect,   *templ, letters ? text : nullptr, *effectSprite, width, height, base,
                            fontMap, effectRandom()};
    if (effect.EffectType() == 0 || effect.EffectType() == 1)
        MakeInOutEffectLayers(build, std::max(length, 1));
    else
        MakeLetterEffectSprite(build);

    // Set just around this definition; VariantScope clears it again once DefineSymbol has
    // returned.
    blEffectCompiling = true;
    blShowScriptError = true;
    return DefineSymbol(top, effectSymbol, frame);
}

} // namespace vantor
