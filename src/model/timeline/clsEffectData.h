#pragma once
// An effect template in memory: its effect layers, declared parameters,
// author, comment and length. The reader that fills it from a template
// file lives with the project reader.
#include "foundation/Collection.h"
#include "model/timeline/ModelCollection.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/TimelineSymbol.h"
#include "model/timeline/clsEffectParam.h"

#include <QString>
#include <memory>

namespace vantor {

using EffectParamCollection = Collection<std::shared_ptr<clsEffectParam>>;

class clsEffectData {
public:
    clsEffectData();
    ~clsEffectData();
    clsEffectData(const clsEffectData &) = delete;
    clsEffectData &operator=(const clsEffectData &) = delete;

    QString Title() const { return m_title; }
    void setTitle(const QString &v) { ModelRevision::Step(); m_title = v; }
    QString Author() const { return m_author; }
    void setAuthor(const QString &v) { ModelRevision::Step(); m_author = v; }
    QString Comment() const { return m_comment; }
    void setComment(const QString &v) { ModelRevision::Step(); m_comment = v; }
    // Setting either collection empties the one held before (also when the
    // caller still holds it) and keeps the given one, not a copy.
    const std::shared_ptr<LayerCollection> &colLayer() const { return m_layers; }
    void setColLayer(std::shared_ptr<LayerCollection> v);
    const std::shared_ptr<EffectParamCollection> &colPrm() const { return m_params; }
    void setColPrm(std::shared_ptr<EffectParamCollection> v);
    qint32 endFrame() const { return m_endFrame; }
    void setEndFrame(qint32 v) { ModelRevision::Step(); m_endFrame = v; }

    // Every parameter's Value back to its DefValue.
    void PrmInit();

private:
    QString m_title;
    QString m_author;
    QString m_comment;
    std::shared_ptr<LayerCollection> m_layers;
    std::shared_ptr<EffectParamCollection> m_params;
    qint32 m_endFrame = 0;
};

} // namespace vantor
