#pragma once
// The QApplication the widget benchmarks of bench_ui need, made once on the
// offscreen platform unless another is asked for; null when another
// benchmark of the program made a plain QGuiApplication first.
#include <QApplication>
#include <QByteArray>

namespace vantor::bench {

inline QApplication *widgetsApp()
{
    static int argc = 1;
    static char name[] = "bench_ui";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    return qobject_cast<QApplication *>(QCoreApplication::instance());
}

} // namespace vantor::bench
