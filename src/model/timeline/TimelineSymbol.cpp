#include "model/timeline/TimelineSymbol.h"

#include "foundation/VantorError.h"
#include "model/timeline/SymbolTypeCode.h"

namespace vantor {

PseudoSymbol::PseudoSymbol(qint32 type)
    : m_type(type == SymbolTypeCode::FrameLabel || type == SymbolTypeCode::FrameAction
                     || type == SymbolTypeCode::LayerFolder
                 ? type
                 : SymbolTypeCode::BackGround)
{
}

qint32 PseudoSymbol::ID() const
{
    switch (m_type) {
    case SymbolTypeCode::FrameLabel:
        return -2;
    case SymbolTypeCode::FrameAction:
        return -3;
    case SymbolTypeCode::LayerFolder:
        return -4;
    default:
        return -1;
    }
}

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
    switch (id) {
    case -4:
        return NewSymbol(16);
    case -3:
        return NewSymbol(10);
    case -2:
        return NewSymbol(2);
    default:
        return NewSymbol(1);
    }
}

} // namespace vantor
