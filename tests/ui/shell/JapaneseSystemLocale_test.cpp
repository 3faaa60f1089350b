// The programs Vantor starts get the user's own locale back once Qt has taken
// the Japanese one.
#include "ui/ensureApplication.h"
#include "ui/shell/JapaneseSystemLocale.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace vantor {

TEST(JapaneseSystemLocale, QtWritesJapaneseAndTheEnvironmentComesBack)
{
    ensureApplication();
    // The window tests' application was made under it: Qt writes sizes in Japanese.
    EXPECT_EQ(QLocale::system().language(), QLocale::Japanese);
    const bool wasSet = qEnvironmentVariableIsSet("LC_ALL");
    const QByteArray was = qgetenv("LC_ALL");
    struct Case {
        const char *name;
        std::optional<QByteArray> before;
    } const cases[] = {{"unset", std::nullopt}, {"the user's", QByteArray("de_DE.UTF-8")}};
    for (const Case &c : cases) {
        if (c.before)
            qputenv("LC_ALL", *c.before);
        else
            qunsetenv("LC_ALL");
        {
            JapaneseSystemLocale japanese;
            EXPECT_EQ(qgetenv("LC_ALL"), QByteArray("ja_JP.UTF-8")) << c.name;
            japanese.settle();
            EXPECT_EQ(qEnvironmentVariableIsSet("LC_ALL"), c.before.has_value()) << c.name;
            if (c.before)
                EXPECT_EQ(qgetenv("LC_ALL"), *c.before) << c.name;
        }
        // Settled once: leaving the scope changes nothing more.
        EXPECT_EQ(qEnvironmentVariableIsSet("LC_ALL"), c.before.has_value()) << c.name;
    }
    if (wasSet)
        qputenv("LC_ALL", was);
    else
        qunsetenv("LC_ALL");
}

} // namespace vantor
