#pragma once
// One declared parameter of an effect template, or one parameter value of a
// placed text or sprite object (keyed there by its Name).
#include "model/timeline/ModelRevision.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace vantor {

class clsEffectParam {
public:
    // The script variable's name without its leading "__".
    QString Name() const { return m_name; }
    void setName(const QString &v) { ModelRevision::Step(); m_name = v; }
    // The label shown: Name while no label of its own is set.
    QString Name2() const { return m_name2.isEmpty() ? m_name : m_name2; }
    void setName2(const QString &v) { ModelRevision::Step(); m_name2 = v; }
    QString Comment() const { return m_comment; }
    void setComment(const QString &v) { ModelRevision::Step(); m_comment = v; }
    QString DefValue() const { return m_defValue; }
    void setDefValue(const QString &v);
    QString Value() const { return m_value; }
    void setValue(const QString &v) { ModelRevision::Step(); m_value = v; }
    // 0 text, 1 number, 2 choice from a list.
    qint32 ParamType() const { return m_type; }
    void setParamType(qint32 v) { ModelRevision::Step(); m_type = v; }
    // The items of a choice; carriage returns and line feeds are dropped.
    QString ParamElement() const { return m_element; }
    void setParamElement(const QString &v);

    std::shared_ptr<clsEffectParam> Copy() const;
    // Same Name and same Value, case-sensitive.
    bool Compare(const clsEffectParam &other) const;

    // A value read from a project file has no known default until a merge
    // with its template brings one; until then it is always written, so that
    // an explicit value equal to the empty default is not dropped.
    bool DefValueKnown() const { return m_defKnown; }
    void setDefValueUnknown() { ModelRevision::Step(); m_defKnown = false; }
    // The value is stored in the effect record only when it differs from its default.
    bool DiffersFromDefault() const { return !m_defKnown || m_value != m_defValue; }

private:
    QString m_name;
    QString m_name2;
    QString m_comment;
    QString m_defValue;
    QString m_value;
    qint32 m_type = 0;
    QString m_element;
    bool m_defKnown = true;
};

} // namespace vantor
