/*
 * Stores an ActionScript class as two names and a list of script layers. The constructor and Load
 * both get their layers from NewScriptLayer, which builds them with the frame action that
 * frameAction later looks up. Save and Load go through frameAction for each layer, so a layer
 * without an action stops either with an error.
 */
#include "model/library/clsPropertyClass.h"

#include "foundation/VBConvert.h"
#include "foundation/clsCSV.h"
#include "model/timeline/ModelRevision.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsUndoRedo.h"

namespace vantor {

namespace {

QString afterLastDot(const QString &name)
{
    // Without a dot lastIndexOf gives -1, so mid(0) returns the whole name; "a.b.Foo" gives "Foo".
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

std::shared_ptr<clsObjFrameAction> frameAction(const std::shared_ptr<clsLayer> &layer)
{
    // A null layer, a missing span and an object of another kind all end in the same error, so
    // callers can use the result without a null test.
    auto span = layer ? layer->Object(1) : nullptr;
    auto action = span ? span->ObjectAs<clsObjFrameAction>() : nullptr;
    if (!action)
        raiseError(ErrNo::ObjectNotSet, QStringLiteral("clsPropertyClass"),
                   QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
    return action;
}

} // namespace

clsPropertyClass::clsPropertyClass()
{
    colLayer()->Add(NewScriptLayer());
}

QString clsPropertyClass::TypeText() const { return QStringLiteral("ｸﾗｽ"); }

QString clsPropertyClass::classNameEx() const { return afterLastDot(m_className); }
QString clsPropertyClass::ExtendsEx() const { return afterLastDot(m_extends); }

std::shared_ptr<clsLayer> clsPropertyClass::NewScriptLayer()
{
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setEType(SymbolTypeCode::FrameAction);
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(symbol);
    layer->Add(0);
    return layer;
}

void clsPropertyClass::CopyTo(std::shared_ptr<SymbolDefinition> &target) const
{
    ModelRevision::Step();
    auto t = CopyTarget<clsPropertyClass>(target);
    // The suffix goes on the full name, so "a.Foo" becomes "a.Foo_copy" and its short name
    // "Foo_copy".
    t->m_className = m_className + QStringLiteral("_copy");
    t->m_extends = m_extends;
}

void clsPropertyClass::Save(clsCSV &csv) const
{
    csv.setValue(m_className);
    csv.Right();
    csv.setValue(m_extends);
    csv.Right();
    csv.setValue(QString::number(colLayer()->Count()));
    for (const auto &layer : *colLayer()) {
        auto action = frameAction(layer);
        // The row break comes before each layer, which leaves the cursor on the last script cell
        // instead of on a new row.
        csv.CrLf();
        csv.setValue(action->Comment());
        csv.Right();
        csv.setValue(action->inScript()->Script());
    }
}

void clsPropertyClass::Load(clsCSV &csv)
{
    ModelRevision::Step();
    m_className = csv.Value();
    csv.Right();
    m_extends = csv.Value();
    csv.Right();
    // The check that follows adds in 64 bits, so a huge count can't overflow. With Y at 10 and a
    // count of 3, 14 rows pass and 13 raise the error.
    const qint32 count = vb::CLng(csv.Value());
    // A negative count, or one beyond the rows that follow, is a damaged file.
    if (count < 0 || qint64(csv.Y()) + count >= qint64(csv.Rows()))
        raiseBadFile(QStringLiteral("clsPropertyClass"),
                     QStringLiteral("ファイルが壊れています。(個数 %1 がデータと合いません)").arg(count));
    for (qint32 i = 1; i <= count; ++i) {
        // Layers already there are reused, so the one made by the constructor takes the first row;
        // a count of 3 then adds two.
        if (i > colLayer()->Count())
            colLayer()->Add(NewScriptLayer());
        auto action = frameAction(colLayer()->Item(i));
        csv.CrLf();
        action->setComment(csv.Value());
        csv.Right();
        action->inScript()->setScript(csv.Value());
    }
}

} // namespace vantor
