/*
 * Answers for the layer kinds that have no library symbol, and finds or makes the symbol a layer
 * refers to by its ID. One constant table maps each such kind to its stored ID, row colour and
 * texts, and PseudoSymbol reads it through the static lookups. New symbols go through a
 * replaceable set of services, shared by the whole process, which starts with the defaults.
 */
#include "model/timeline/TimelineSymbol.h"

#include "foundation/VantorError.h"
#include "model/timeline/SymbolTypeCode.h"

namespace vantor {

namespace {

// The layer kinds without a library symbol: the ID the project file stores
// in place of a symbol's, the colour of their rows, the type and the name
// the layer table shows.
struct PseudoKind {
    qint32 type;
    qint32 id;
    qint32 backColor;
    const char *typeText;
    const char *value;
};
constexpr PseudoKind kBackGroundKind = {SymbolTypeCode::BackGround, -1, 0xFFFFFF, "―", "背景"};
// Colours are packed as red + green * 256 + blue * 65536: the label's 230, 240, 255 gives
// 0xFFF0E6.
constexpr PseudoKind kPseudoKinds[] = {
    kBackGroundKind,
    {SymbolTypeCode::FrameLabel, -2, 230 + 240 * 256 + 255 * 65536, "ﾗﾍﾞﾙ", "フレームラベル"},
    {SymbolTypeCode::FrameAction, -3, 255 + 238 * 256 + 255 * 65536, "ｱｸｼｮﾝ", "フレームアクション"},
    {SymbolTypeCode::LayerFolder, -4, 255 + 255 * 256 + 220 * 65536, "ﾌｫﾙﾀﾞ", "フォルダ"},
};

// The kind of that type; none for a type with a library symbol.
const PseudoKind *pseudoKindOfType(qint32 type)
{
    for (const PseudoKind &k : kPseudoKinds)
        if (k.type == type)
            return &k;
    return nullptr;
}

const PseudoKind &pseudoKindOrBackGround(qint32 type)
{
    const PseudoKind *kind = pseudoKindOfType(type);
    return kind ? *kind : kBackGroundKind;
}

} // namespace

qint32 TimelineSymbol::PseudoSymbolID(qint32 type) { return pseudoKindOrBackGround(type).id; }

// An ID that is not in the table, 0 included, gives the background.
qint32 TimelineSymbol::PseudoSymbolType(qint32 id)
{
    for (const PseudoKind &k : kPseudoKinds)
        if (k.id == id)
            return k.type;
    return kBackGroundKind.type;
}

qint32 TimelineSymbol::PseudoSymbolBackColor(qint32 type) { return pseudoKindOrBackGround(type).backColor; }

// Unlike the ID and the colour, the texts do not fall back to the background's, so an unknown type
// does not pass for one.
QString TimelineSymbol::PseudoSymbolTypeText(qint32 type)
{
    const PseudoKind *kind = pseudoKindOfType(type);
    return kind ? QString::fromUtf8(kind->typeText) : QStringLiteral("不明");
}

QString TimelineSymbol::PseudoSymbolValue(qint32 type)
{
    const PseudoKind *kind = pseudoKindOfType(type);
    return kind ? QString::fromUtf8(kind->value) : QString();
}

// The type is normalised here, so that eType, ID and Value agree: a type outside the table gives a
// full background with ID -1.
PseudoSymbol::PseudoSymbol(qint32 type) : m_type(pseudoKindOrBackGround(type).type) {}

qint32 PseudoSymbol::ID() const { return PseudoSymbolID(m_type); }

QString PseudoSymbol::Value() const { return PseudoSymbolValue(m_type); }

namespace {

SymbolServices defaults()
{
    SymbolServices s;
    s.newSymbol = [](qint32 type) { return std::make_shared<PseudoSymbol>(type); };
    // The return type is spelled out because the body only raises and has no return to deduce it
    // from.
    s.loadSymbol = [](clsCSV &, const QString &) -> std::shared_ptr<TimelineSymbol> {
        raiseError(ErrNo::InvalidCall, QStringLiteral("SymbolServices"),
                   QStringLiteral("シンボルを読み込めません。"));
    };
    return s;
}

// Built at the first call, so it is ready even when another file's static initialiser asks for it.
SymbolServices &current()
{
    static SymbolServices services = defaults();
    return services;
}

} // namespace

SymbolServices &symbolServices()
{
    return current();
}

SymbolServices setSymbolServices(SymbolServices services)
{
    // Copied before the assignment below, so that a caller can hand it back later to restore the
    // earlier services.
    SymbolServices previous = current();
    SymbolServices base = defaults();
    if (!services.newSymbol)
        services.newSymbol = base.newSymbol;
    if (!services.loadSymbol)
        services.loadSymbol = base.loadSymbol;
    current() = std::move(services);
    return previous;
}

std::shared_ptr<TimelineSymbol> NewSymbol(qint32 type)
{
    return current().newSymbol(type);
}

std::shared_ptr<TimelineSymbol> GetSymbolByID(const SymbolCollection &symbols, qint32 id)
{
    if (id > 0) {
        // A linear search that skips null entries; with duplicate IDs the earliest in the
        // collection wins.
        for (const auto &s : symbols)
            if (s && s->ID() == id)
                return s;
        return nullptr;
    }
    return NewSymbol(TimelineSymbol::PseudoSymbolType(id));
}

} // namespace vantor
