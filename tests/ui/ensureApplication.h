#pragma once
// The one QApplication of the window tests, made on first use, with Qt's
// own texts in Japanese as the program has them.
#include "ui/shell/JapaneseSystemLocale.h"
#include "ui/shell/QtTranslations.h"

#include <QApplication>

inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "test_ui";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        vantor::JapaneseSystemLocale japanese;
        auto *app = new QApplication(argc, argv);
        japanese.settle();
        vantor::InstallQtTranslations(*app);
    }
}

// As the first member of a fixture that holds widgets.
struct ApplicationFirst {
    ApplicationFirst() { ensureApplication(); }
};
