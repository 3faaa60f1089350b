/*
 * Keeps a link's own facts (name, address, size, linked type) next to an inner definition of the
 * linked type, and passes the type-specific part of copying, saving and loading on to that inner
 * definition. setESymbolType creates it, so CopyTo and Load set the type before they use it. Reads
 * through inner() raise an error while there is none.
 */
#include "model/library/clsPropertyLinkSymbol.h"

#include "model/timeline/ModelRevision.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/RecordCells.h"

namespace vantor {

QString clsPropertyLinkSymbol::TypeText() const { return QStringLiteral("ﾘﾝｸ"); }

const SymbolDefinition &clsPropertyLinkSymbol::inner() const
{
    if (!m_inner)
        raiseError(ErrNo::ObjectNotSet, QStringLiteral("clsPropertyLinkSymbol"),
                   QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
    return *m_inner;
}

QString clsPropertyLinkSymbol::TypeTextEx() const { return inner().TypeText(); }

namespace {
bool isLinkableType(qint32 type)
{
    switch (type) {
    case SymbolTypeCode::Bitmap:
    case SymbolTypeCode::Text:
    case SymbolTypeCode::Sound:
    case SymbolTypeCode::Vector:
    case SymbolTypeCode::Sprite:
    case SymbolTypeCode::Class:
        return true;
    default:
        return false;
    }
}
} // namespace

void clsPropertyLinkSymbol::setESymbolType(qint32 type)
{
    ModelRevision::Step();
    m_symbolType = type;
    if (isLinkableType(type))
        m_inner = NewSymbolDefinition(type);
}

void clsPropertyLinkSymbol::CopyTo(std::shared_ptr<SymbolDefinition> &target) const
{
    ModelRevision::Step();
    auto t = CopyTarget<clsPropertyLinkSymbol>(target);
    t->m_symbolName = m_symbolName;
    t->m_url = m_url;
    t->m_width = m_width;
    t->m_height = m_height;
    // For a linkable type this gives the target a fresh inner definition, which the inner CopyTo
    // on the next line then receives.
    t->setESymbolType(m_symbolType);
    inner().CopyTo(t->m_inner);
}

void clsPropertyLinkSymbol::Save(clsCSV &csv) const
{
    record::put(csv, m_symbolName);
    record::put(csv, m_url);
    record::putInt(csv, m_width);
    record::putInt(csv, m_height);
    // The inner definition's text is stored, not m_symbolType. The check in inner() also covers
    // the direct use of m_inner below.
    record::put(csv, inner().TypeText());
    m_inner->Save(csv);
}

void clsPropertyLinkSymbol::Load(clsCSV &csv)
{
    ModelRevision::Step();
    m_symbolName = record::take(csv);
    m_url = record::take(csv);
    m_width = record::takeInt(csv);
    m_height = record::takeInt(csv);
    qint32 type = SymbolTypeFromText(record::take(csv));
    // An unlinkable type becomes 0, for which setESymbolType makes no inner definition, so on a
    // fresh link inner() raises before m_inner is used.
    if (!isLinkableType(type))
        type = 0;
    setESymbolType(type);
    // A record of another linked type has no inner definition to read into.
    inner();
    m_inner->Load(csv);
}

} // namespace vantor
