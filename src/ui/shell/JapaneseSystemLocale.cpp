#include "ui/shell/JapaneseSystemLocale.h"

#include <QLocale>
#include <QtGlobal>

namespace vantor {

namespace {
constexpr const char *kVariable = "LC_ALL";
constexpr const char *kJapanese = "ja_JP.UTF-8";
} // namespace

JapaneseSystemLocale::JapaneseSystemLocale()
{
    if (qEnvironmentVariableIsSet(kVariable))
        m_saved = qgetenv(kVariable);
    qputenv(kVariable, kJapanese);
}

JapaneseSystemLocale::~JapaneseSystemLocale() { settle(); }

void JapaneseSystemLocale::settle()
{
    if (m_settled)
        return;
    m_settled = true;
    // The first question makes Qt read and keep the environment's locale.
    (void)QLocale::system().name();
    if (m_saved)
        qputenv(kVariable, *m_saved);
    else
        qunsetenv(kVariable);
}

} // namespace vantor
