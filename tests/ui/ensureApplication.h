#pragma once
// The one QApplication of the window tests, made on first use.
#include <QApplication>

inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "test_ui";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

// As the first member of a fixture that holds widgets.
struct ApplicationFirst {
    ApplicationFirst() { ensureApplication(); }
};
