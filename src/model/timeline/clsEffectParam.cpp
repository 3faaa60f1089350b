/*
 * Keeps a parameter's value beside its default, with a flag for whether that default is known,
 * which DiffersFromDefault consults.
 */
#include "model/timeline/clsEffectParam.h"

#include "model/timeline/ModelRevision.h"

namespace vantor {

void clsEffectParam::setDefValue(const QString &v)
{
    ModelRevision::Step();
    m_defValue = v;
    m_defKnown = true;
}

void clsEffectParam::setParamElement(const QString &v)
{
    ModelRevision::Step();
    QString s = v;
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    m_element = s;
}

std::shared_ptr<clsEffectParam> clsEffectParam::Copy() const
{
    const ModelRevision::Hold madeAnew;
    auto r = std::make_shared<clsEffectParam>();
    r->setName(m_name);
    r->setName2(m_name2);
    r->setValue(m_value);
    r->setDefValue(m_defValue);
    r->setComment(m_comment);
    r->setParamType(m_type);
    r->setParamElement(m_element);
    // Restored last, because setDefValue above switched the flag on; otherwise a copied value with
    // an unknown default could be left out on saving.
    r->m_defKnown = m_defKnown;
    return r;
}

bool clsEffectParam::Compare(const clsEffectParam &other) const
{
    return other.m_name == m_name && other.m_value == m_value;
}

} // namespace vantor
