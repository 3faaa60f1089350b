#pragma once
// The object of a frame-label span: a frame label, optionally a named anchor.
#include <QString>
#include <QtGlobal>
#include <memory>

namespace vantor {

class clsCSV;

class clsObjFrameLabel {
public:
    qint32 eType() const { return 2; }

    QString LabelName() const { return m_name; }
    void setLabelName(const QString &v) { m_name = v; }
    bool blAnchor() const { return m_anchor; }
    void setBlAnchor(bool v) { m_anchor = v; }
    // "▼" in front of an anchor's name.
    QString TimeLineText() const;

    // The names only, case-sensitive; the anchor flag is not compared.
    bool Compare(const clsObjFrameLabel &other) const { return m_name == other.m_name; }
    std::shared_ptr<clsObjFrameLabel> Copy() const;
    // Name and anchor flag; a record without the flag keeps the flag as it is.
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;

private:
    QString m_name;
    bool m_anchor = false;
};

} // namespace vantor
