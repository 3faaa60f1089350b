#pragma once
// What the X server itself says about windows, for window tests under Xvfb:
// the window manager's stacking order, a window's properties as xprop reads
// them, and a real pointer click delivered by the server (XTEST) to
// whichever window is on top at that point. Each answers empty or false off
// X or where the tool or extension is missing.
#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <dlfcn.h>

namespace vantor::testing::x11 {

// Client windows bottom to top, as the window manager stacks them.
inline QList<quint64> stacking()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    if (!xprop.waitForFinished(10000))
        return {};
    QList<quint64> ids;
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(out.section(QLatin1Char('#'), 1)); it.hasNext();)
        ids << it.next().captured().toULongLong(nullptr, 16);
    return ids;
}

// The X window of widget's top-level window now (the widget's own id can be
// that of a native window made anew since).
inline quint64 windowId(const QWidget *widget)
{
    const QWindow *handle = widget->window()->windowHandle();
    return handle ? quint64(handle->winId()) : 0;
}

// Where the top-level window of widget lies in the stacking order; -1 when
// the window manager does not list it.
inline qsizetype stackingIndex(const QWidget *widget)
{
    return stacking().indexOf(windowId(widget));
}

// xprop's output for the properties of widget's top-level window, in UTF-8.
inline QString properties(const QWidget *widget, const QStringList &names)
{
    QProcess xprop;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    xprop.setProcessEnvironment(env);
    xprop.start(QStringLiteral("xprop"), QStringList{QStringLiteral("-id"),
                                                     QString::number(windowId(widget))} + names);
    if (!xprop.waitForFinished(10000))
        return QString();
    return QString::fromUtf8(xprop.readAllStandardOutput() + xprop.readAllStandardError());
}

// A left click at a global position, made by the X server as if the mouse
// did it; false where XTEST cannot be reached.
inline bool click(const QPoint &global)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    void *display = x11 ? static_cast<void *>(x11->display()) : nullptr;
    static void *xtst = dlopen("libXtst.so.6", RTLD_NOW);
    static void *xlib = dlopen("libX11.so.6", RTLD_NOW);
    if (!display || !xtst || !xlib)
        return false;
    using Motion = int (*)(void *, int, int, int, unsigned long);
    using Button = int (*)(void *, unsigned int, int, unsigned long);
    using Flush = int (*)(void *);
    auto motion = reinterpret_cast<Motion>(dlsym(xtst, "XTestFakeMotionEvent"));
    auto button = reinterpret_cast<Button>(dlsym(xtst, "XTestFakeButtonEvent"));
    auto flush = reinterpret_cast<Flush>(dlsym(xlib, "XFlush"));
    if (!motion || !button || !flush)
        return false;
    const qreal scale = qGuiApp->devicePixelRatio();
    motion(display, -1, int(global.x() * scale), int(global.y() * scale), 0);
    button(display, 1, 1, 0);
    button(display, 1, 0, 0);
    flush(display);
    return true;
}

// A left-button drag from one global position to another in small steps,
// made by the X server as the mouse would (a window manager moves a window
// dragged by its title bar); false where XTEST cannot be reached.
inline bool drag(const QPoint &from, const QPoint &to)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    void *display = x11 ? static_cast<void *>(x11->display()) : nullptr;
    static void *xtst = dlopen("libXtst.so.6", RTLD_NOW);
    static void *xlib = dlopen("libX11.so.6", RTLD_NOW);
    if (!display || !xtst || !xlib)
        return false;
    using Motion = int (*)(void *, int, int, int, unsigned long);
    using Button = int (*)(void *, unsigned int, int, unsigned long);
    using Flush = int (*)(void *);
    auto motion = reinterpret_cast<Motion>(dlsym(xtst, "XTestFakeMotionEvent"));
    auto button = reinterpret_cast<Button>(dlsym(xtst, "XTestFakeButtonEvent"));
    auto flush = reinterpret_cast<Flush>(dlsym(xlib, "XFlush"));
    if (!motion || !button || !flush)
        return false;
    constexpr int Steps = 10;
    constexpr unsigned long StepDelayMs = 20;
    const qreal scale = qGuiApp->devicePixelRatio();
    const auto moveTo = [&](const QPoint &p, unsigned long delay) {
        motion(display, -1, int(p.x() * scale), int(p.y() * scale), delay);
    };
    moveTo(from, 0);
    button(display, 1, 1, StepDelayMs);
    for (int i = 1; i <= Steps; ++i)
        moveTo(from + (to - from) * i / Steps, StepDelayMs);
    button(display, 1, 0, StepDelayMs);
    flush(display);
    return true;
}

} // namespace vantor::testing::x11
