#pragma once
// A stand-in for the ActionScript services: "stop" and "play" compile to
// their actions, "empty" to nothing, anything else fails; handlers are
// "on(<flags hex>){<body>}" one after another.
#include "swf/SWFScriptServices.h"

#include <QRegularExpression>

namespace vantor::swftest {

class FakeScripts : public SWFScriptServices {
public:
    bool CompileActionScript(QByteArray &bytes, const QString &source, int, bool) override
    {
        bytes.clear();
        for (const QString &word : source.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (word == QLatin1String("stop"))
                bytes.append('\x07');
            else if (word == QLatin1String("play"))
                bytes.append('\x06');
            else if (word != QLatin1String("empty"))
                return false;
        }
        return true;
    }
    bool ParseEventHandler(const QString &script, int &position, SWFEventHandler &h, int) override
    {
        const int from = position - 1;
        if (from >= script.size()) {
            position = 0;
            return true;
        }
        static const QRegularExpression re(QStringLiteral("\\Gon\\(([0-9a-f]+)(?:,(\\d+))?\\)\\{([^}]*)\\}"));
        const auto m = re.match(script, from);
        if (!m.hasMatch())
            return false;
        h.flags = m.captured(1).toUInt(nullptr, 16);
        h.keyCode = uint8_t(m.captured(2).toInt());
        h.body = m.captured(3);
        position = int(m.capturedEnd(0));
        return true;
    }
};

} // namespace vantor::swftest
