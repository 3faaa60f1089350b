#include "model/timeline/TimelineSymbol.h"

#include "foundation/VantorError.h"
#include "model/timeline/SymbolTypeCode.h"

namespace vantor {

namespace {

struct PseudoKind {
    qint32 type;
    qint32 id;
};
constexpr PseudoKind kPseudoKinds[] = {
    {SymbolTypeCode::FrameLabel, -2},
    {SymbolTypeCode::FrameAction, -3},
    {SymbolTypeCode::LayerFolder, -4},
};
constexpr PseudoKind kBackGroundKind = {SymbolTypeCode::BackGround, -1};

PseudoKind pseudoKindOfType(qint32 type)
{
    for (const PseudoKind &k : kPseudoKinds)
        if (k.type == type)
            return k;
    return kBackGroundKind;
}

} // namespace

qint32 TimelineSymbol::PseudoSymbolID(qint32 type) { return pseudoKindOfType(type).id; }

qint32 TimelineSymbol::PseudoSymbolType(qint32 id)
{
    for (const PseudoKind &k : kPseudoKinds)
        if (k.id == id)
            return k.type;
    return kBackGroundKind.type;
}

PseudoSymbol::PseudoSymbol(qint32 type) : m_type(pseudoKindOfType(type).type) {}

qint32 PseudoSymbol::ID() const { return PseudoSymbolID(m_type); }

qint32 TimelineSymbol::PseudoSymbolBackColor(qint32 type)
{
    switch (type) {
    case SymbolTypeCode::FrameLabel: return 230 + 240 * 256 + 255 * 65536;
    case SymbolTypeCode::FrameAction: return 255 + 238 * 256 + 255 * 65536;
    case SymbolTypeCode::LayerFolder: return 255 + 255 * 256 + 220 * 65536;
    default: return 0xFFFFFF;
    }
}

QString TimelineSymbol::PseudoSymbolTypeText(qint32 type)
{
    switch (type) {
    case SymbolTypeCode::BackGround: return QStringLiteral("―");
    case SymbolTypeCode::FrameLabel: return QStringLiteral("ﾗﾍﾞﾙ");
    case SymbolTypeCode::FrameAction: return QStringLiteral("ｱｸｼｮﾝ");
    case SymbolTypeCode::LayerFolder: return QStringLiteral("ﾌｫﾙﾀﾞ");
    default: return QStringLiteral("不明");
    }
}

QString PseudoSymbol::Value() const
{
    switch (m_type) {
    case SymbolTypeCode::FrameLabel:
        return QStringLiteral("フレームラベル");
    case SymbolTypeCode::FrameAction:
        return QStringLiteral("フレームアクション");
    case SymbolTypeCode::LayerFolder:
        return QStringLiteral("フォルダ");
    default:
        return QStringLiteral("背景");
    }
}

namespace {

SymbolServices defaults()
{
    SymbolServices s;
    s.newSymbol = [](qint32 type) { return std::make_shared<PseudoSymbol>(type); };
    s.loadSymbol = [](clsCSV &, const QString &) -> std::shared_ptr<TimelineSymbol> {
        raiseError(ErrNo::InvalidCall, QStringLiteral("SymbolServices"),
                   QStringLiteral("シンボルを読み込めません。"));
    };
    return s;
}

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
        for (const auto &s : symbols)
            if (s && s->ID() == id)
                return s;
        return nullptr;
    }
    return NewSymbol(TimelineSymbol::PseudoSymbolType(id));
}

} // namespace vantor
