/*
 * Holds one object's effect settings and carries them between elements, templates and the table
 * record. The parameter setters build a fresh collection first, then clear the old one and swap
 * the new one in, so a caller still holding the old collection finds it emptied. Copying goes
 * through the setters, while Load writes the fields directly. Save and Load must keep the same
 * cell order, since the leading cells are told apart by position alone.
 */
#include "model/timeline/clsEffectElement.h"

#include "model/timeline/ModelRevision.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/RecordCells.h"

#include <array>

namespace vantor {

using namespace record;

namespace {

// A word's position is the number held in m_intervalType. Save turns the number into the word and
// Load turns it back, so reordering the words changes what the numbers mean.
const std::array<QString, 5> kIntervalWords = {QStringLiteral("Left"), QStringLiteral("Right"),
                                               QStringLiteral("Center"), QStringLiteral("Edge"),
                                               QStringLiteral("Random")};

std::shared_ptr<EffectParamCollection> noneWhenEmpty(std::shared_ptr<EffectParamCollection> c)
{
    return (c && c->Count() > 0) ? std::move(c) : nullptr;
}

} // namespace

void clsEffectElement::setColEffectPrm(const std::shared_ptr<EffectParamCollection> &items)
{
    ModelRevision::Step();
    auto old = m_params;
    auto fresh = std::make_shared<EffectParamCollection>();
    // Filled before the old collection is cleared, so that passing this element's own collection
    // does not lose its items.
    if (items)
        for (const auto &p : *items)
            fresh->Add(p, p->Name());
    if (old)
        old->Clear();
    m_params = noneWhenEmpty(std::move(fresh));
}

void clsEffectElement::SetNewColEffectPrm(const std::shared_ptr<EffectParamCollection> &items)
{
    ModelRevision::Step();
    auto fresh = std::make_shared<EffectParamCollection>();
    if (items)
        for (const auto &p : *items)
            fresh->Add(p->Copy(), p->Name());
    if (m_params)
        m_params->Clear();
    m_params = noneWhenEmpty(std::move(fresh));
}

void clsEffectElement::setColEffectPrm2(const EffectParamCollection &templateParams)
{
    ModelRevision::Step();
    merge(templateParams, false);
}

void clsEffectElement::setColEffectPrm3(const EffectParamCollection &templateParams)
{
    ModelRevision::Step();
    merge(templateParams, true);
}

void clsEffectElement::merge(const EffectParamCollection &templateParams, bool onCopies)
{
    ModelRevision::Step();
    auto fresh = std::make_shared<EffectParamCollection>();
    const auto old = m_params;
    for (const auto &t : templateParams) {
        auto item = onCopies ? t->Copy() : t;
        // Without held parameters the items keep the Value they came with. Otherwise, if the
        // element holds speed = 5 and the template declares speed with default 3 and size with
        // default 10, the result is speed 5 and size 10. A held name the template lacks is
        // dropped.
        if (old) {
            const int at = old->indexOfKey(item->Name());
            item->setValue(at > 0 ? old->Item(at)->Value() : item->DefValue());
        }
        fresh->Add(item, item->Name());
    }
    if (old)
        old->Clear();
    m_params = noneWhenEmpty(std::move(fresh));
}

void clsEffectElement::ReflashParam()
{
    ModelRevision::Step();
    if (!m_params)
        raiseError(ErrNo::ObjectNotSet, QStringLiteral("clsEffectElement"),
                   QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
    // Runs backwards because removing an item shifts only those after it, which have already been
    // checked.
    for (int i = m_params->Count(); i >= 1; --i)
        if (m_params->Item(i)->Value() == m_params->Item(i)->Name())
            m_params->Remove(i);
}

bool clsEffectElement::Compare(const clsEffectElement &o) const
{
    if (o.m_effect != m_effect || o.m_type != m_type || o.m_allStop != m_allStop
        || o.blApplyOne() != m_applyOne || o.m_name != m_name || o.m_interval != m_interval
        || o.m_intervalType != m_intervalType)
        return false;
    if (!m_params || !o.m_params)
        return !m_params && !o.m_params;
    if (m_params->Count() != o.m_params->Count())
        return false;
    // Items are paired by position, counted from 1, so the same parameters in another order count
    // as different.
    for (int i = 1; i <= m_params->Count(); ++i)
        if (!o.m_params->Item(i)->Compare(*m_params->Item(i)))
            return false;
    return true;
}

std::shared_ptr<clsEffectElement> clsEffectElement::Copy() const
{
    const ModelRevision::Hold madeAnew;
    auto r = std::make_shared<clsEffectElement>();
    CopyTo(*r);
    return r;
}

void clsEffectElement::CopyTo(clsEffectElement &dest) const
{
    ModelRevision::Step();
    dest.setBlEffect(m_effect);
    dest.setEffectType(m_type);
    dest.setBlAllStop(m_allStop);
    // Must come before setBlApplyOne, which ignores its argument while dest has this switch off.
    dest.setApplyOneEnable(m_applyOneEnable);
    dest.setBlApplyOne(m_applyOne);
    dest.setEffectName(m_name);
    dest.setEffectInterval(m_interval);
    dest.setEfIntervalType(m_intervalType);
    dest.setEffectFrames(m_frames);
    dest.SetNewColEffectPrm(m_params);
}

void clsEffectElement::Save(clsCSV &csv) const
{
    putBool(csv, m_effect);
    put(csv, m_type == 0 ? QStringLiteral("in") : m_type == 1 ? QStringLiteral("out") : QStringLiteral("loop"));
    putBool(csv, m_applyOne);
    putInt(csv, m_interval);
    // A number outside the word list writes no word but still moves on one cell, so that the
    // following cells keep their columns.
    if (m_intervalType >= 0 && m_intervalType < int(kIntervalWords.size()))
        put(csv, kIntervalWords[std::size_t(m_intervalType)]);
    else
        stepRight(csv);
    putBool(csv, m_allStop);
    putInt(csv, m_frames);
    put(csv, m_name);
    if (m_params)
        for (const auto &p : *m_params)
            if (p->DiffersFromDefault()) {
                put(csv, p->Name());
                put(csv, p->Value());
            }
}

void clsEffectElement::Load(clsCSV &csv)
{
    ModelRevision::Step();
    if (atEmptyCell(csv))
        return;
    m_effect = takeBool(csv);
    const QString kind = take(csv);
    m_type = kind == QLatin1String("in") ? 0 : kind == QLatin1String("out") ? 1 : 2;
    m_applyOne = takeBool(csv); // stored as read, whatever ApplyOneEnable says
    m_interval = takeInt(csv);
    const QString order = take(csv);
    // An unknown word matches nothing and leaves m_intervalType as it was.
    for (std::size_t i = 0; i < kIntervalWords.size(); ++i)
        if (order == kIntervalWords[i])
            m_intervalType = qint32(i);
    m_allStop = takeBool(csv);
    // Older records have no frames cell; reading one there would take the name cell as the number
    // and shift all that follows.
    if (ProjectFileVersion() >= FileVersionGate::V0_5_6)
        m_frames = takeInt(csv);
    m_name = take(csv);

    auto fresh = std::make_shared<EffectParamCollection>();
    // Only the name cell is tested, so an empty value does not end the list.
    while (!atEmptyCell(csv)) {
        auto p = std::make_shared<clsEffectParam>();
        p->setName(take(csv));
        p->setValue(take(csv));
        p->setDefValueUnknown();
        fresh->Add(p, p->Name());
    }
    m_params = noneWhenEmpty(std::move(fresh));
}

} // namespace vantor
