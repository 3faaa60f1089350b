#pragma once
// The effect settings of a placed text or sprite object: whether an effect
// is on, its kind (0 in, 1 out, 2 loop) and template name, how its parts are
// timed and ordered, and the object's own values of the template's parameters.
#include "model/timeline/ModelRevision.h"
#include "model/timeline/clsEffectData.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace vantor {

class clsCSV;

class clsEffectElement {
public:
    bool blEffect() const { return m_effect; }
    void setBlEffect(bool v) { ModelRevision::Step(); m_effect = v; }
    qint32 EffectType() const { return m_type; }
    void setEffectType(qint32 v) { ModelRevision::Step(); m_type = v; }
    QString EffectName() const { return m_name; }
    void setEffectName(const QString &v) { ModelRevision::Step(); m_name = v; }
    qint32 EffectInterval() const { return m_interval; }
    void setEffectInterval(qint32 v) { ModelRevision::Step(); m_interval = v; }
    qint32 EffectFrames() const { return m_frames; }
    void setEffectFrames(qint32 v) { ModelRevision::Step(); m_frames = v; }
    bool blAllStop() const { return m_allStop; }
    void setBlAllStop(bool v) { ModelRevision::Step(); m_allStop = v; }
    // True: the effect runs letter by letter (each letter a part); false: the
    // object moves as a whole. Available only while ApplyOneEnable is on:
    // reads false and ignores sets otherwise.
    bool blApplyOne() const { return m_applyOneEnable && m_applyOne; }
    void setBlApplyOne(bool v)
    {
        ModelRevision::Step();
        if (m_applyOneEnable)
            m_applyOne = v;
    }
    bool ApplyOneEnable() const { return m_applyOneEnable; }
    void setApplyOneEnable(bool v) { ModelRevision::Step(); m_applyOneEnable = v; }
    // 0 "Left", 1 "Right", 2 "Center", 3 "Edge", 4 "Random".
    qint32 EfIntervalType() const { return m_intervalType; }
    void setEfIntervalType(qint32 v) { ModelRevision::Step(); m_intervalType = v; }

    // The parameters keyed by Name, or none (never an empty collection).
    const std::shared_ptr<EffectParamCollection> &colEffectPrm() const { return m_params; }
    // Takes the given items themselves, in order.
    void setColEffectPrm(const std::shared_ptr<EffectParamCollection> &items);
    // Merge with a template's parameters: its items themselves, each taking
    // the value this element held under its name, else its default.
    void setColEffectPrm2(const EffectParamCollection &templateParams);
    // The same merge on copies; the template is left as it was.
    void setColEffectPrm3(const EffectParamCollection &templateParams);
    // Copies of the given items.
    void SetNewColEffectPrm(const std::shared_ptr<EffectParamCollection> &items);
    // Drops the parameters whose value equals their name.
    void ReflashParam();

    bool Compare(const clsEffectElement &other) const;
    std::shared_ptr<clsEffectElement> Copy() const;
    void CopyTo(clsEffectElement &dest) const;

    // The effect record; Load reads nothing when the cell at the cursor is empty.
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;

private:
    void merge(const EffectParamCollection &templateParams, bool onCopies);

    bool m_effect = false;
    qint32 m_type = 0;
    QString m_name;
    qint32 m_interval = 0;
    qint32 m_frames = 20;
    bool m_allStop = false;
    bool m_applyOne = false;
    bool m_applyOneEnable = false;
    qint32 m_intervalType = 0;
    std::shared_ptr<EffectParamCollection> m_params;
};

} // namespace vantor
