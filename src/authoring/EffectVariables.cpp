#include "authoring/EffectVariables.h"

#include "authoring/ActionScriptScan.h"
#include "foundation/StringBuffer.h"

#include <array>

namespace vantor {

namespace {

// The built-in value of a word, or false when the word is no built-in.
bool builtIn(const QString &word, const std::array<qint32, 5> &values, qint32 &value)
{
    static const char *const kNames[] = {"__lettercount", "__lettertotal", "__frametotal", "__mcwidth", "__mcheight"};
    QString bare = word;
    if (bare.startsWith(QLatin1String("_parent.")))
        bare = bare.mid(8);
    else if (bare.startsWith(QLatin1String("_root.")))
        bare = bare.mid(6);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (bare == QLatin1String(kNames[i])) {
            value = values[i];
            return true;
        }
    }
    return false;
}

const clsEffectParam *parameterOf(const QString &word, const EffectParamCollection *parameters)
{
    if (!parameters)
        return nullptr;
    QString name = word;
    const qsizetype dot = word.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        const QString head = word.left(dot);
        if (head == QLatin1String("_parent") || head == QLatin1String("_root"))
            name = word.mid(dot + 1);
    }
    if (!name.startsWith(QLatin1String("__")))
        return nullptr;
    name = name.mid(2);
    for (const auto &p : *parameters)
        if (p && p->Name() == name)
            return p.get();
    return nullptr;
}

} // namespace

QString ReplaceEffectVariables(const QString &script, qint32 letter, qint32 letterTotal, qint32 frameTotal,
                               qint32 width, qint32 height, const EffectParamCollection *parameters)
{
    const std::array<qint32, 5> values{letter, letterTotal, frameTotal, width, height};
    StringBuffer out;
    int copied = 1;
    int pos = 1;
    const int length = int(script.size());
    auto replace = [&](int p, int e, const QString &text) {
        out.Append(script.mid(copied - 1, p - copied));
        out.Append(text);
        copied = e;
    };
    while (pos <= length) {
        const int p = SkipToWord(script, pos);
        if (p >= length)
            break;
        const int e = GetNameEnd(script, p, QLatin1Char('.'));
        if (e <= p)
            break;
        const QString word = script.mid(p - 1, e - p);
        qint32 value = 0;
        if (builtIn(word, values, value))
            replace(p, e, QString::number(value));
        else if (const clsEffectParam *param = parameterOf(word, parameters))
            replace(p, e, param->Value());
        pos = e;
    }
    if (copied == 1)
        return script;
    if (copied <= length)
        out.Append(script.mid(copied - 1));
    return out.Text();
}

} // namespace vantor
