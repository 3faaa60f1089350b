#pragma once
// A stored script: the script of a frame action, of a layer (its placed
// instance) or of a class symbol. Either free text (mode -1) or one of six
// simple actions (0 play, 1 stop, 2 jump, 3 previous frame, 4 next frame,
// 5 get URL) with its parameters and an optional target path, from which
// the script text and a short Japanese description are made.
#include "model/timeline/ModelRevision.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace vantor {

class clsCSV;

class clsScriptData {
public:
    // Mode -1: the stored text. Otherwise the simple action's text, behind
    // the target path and its separator when there is one.
    QString Script() const;
    // Stores the free text, whatever the mode.
    void setScript(const QString &text) { ModelRevision::Step(); m_text = text; }
    // The script cut to length characters ("..." appended when cut), tabs as
    // four spaces and "&" doubled, for labels.
    QString PrevScript(qint32 length) const;

    qint32 eScriptMode() const { return m_mode; }
    // Switching into the jump mode keeps only 0 or 1 in the two numbers.
    void setEScriptMode(qint32 mode);
    QString TargetPath() const { return m_target; }
    void setTargetPath(const QString &v) { ModelRevision::Step(); m_target = v; }
    // Jump: 1 when the target is a frame label, 0 a frame number.
    qint32 nPrm1() const { return m_nPrm1; }
    void setNPrm1(qint32 v) { ModelRevision::Step(); m_nPrm1 = v; }
    // Jump: 1 to stop after jumping, 0 to play on.
    qint32 nPrm2() const { return m_nPrm2; }
    void setNPrm2(qint32 v) { ModelRevision::Step(); m_nPrm2 = v; }
    // The jump target or the URL.
    QString strPrm1() const { return m_strPrm1; }
    void setStrPrm1(const QString &v) { ModelRevision::Step(); m_strPrm1 = v; }
    // The window of the URL; may be empty.
    QString strPrm2() const { return m_strPrm2; }
    void setStrPrm2(const QString &v) { ModelRevision::Step(); m_strPrm2 = v; }

    // The description of a simple action; empty for free text.
    QString Comment() const;

    // Mode, numbers, texts and stored text; the target path is not compared.
    bool Compare(const clsScriptData &other) const;
    std::shared_ptr<clsScriptData> Copy() const;
    // Into dest, made when empty.
    void CopyTo(std::shared_ptr<clsScriptData> &dest) const;
    void CopyTo(clsScriptData &dest) const;

    // Seven cells, each followed by a step right (six in files before 0.5.6).
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;

private:
    QString m_text;
    qint32 m_mode = 0;
    qint32 m_nPrm1 = 0;
    qint32 m_nPrm2 = 0;
    QString m_strPrm1;
    QString m_strPrm2;
    QString m_target;
};

} // namespace vantor
