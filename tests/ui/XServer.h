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

// The X server's test extension (XTEST) with the calls the window tests
// make, opened from the libraries the desktop has; false off X or where the
// extension is missing.
struct FakeInput {
    void *display = nullptr;
    int (*motion)(void *, int, int, int, unsigned long) = nullptr;
    int (*button)(void *, unsigned int, int, unsigned long) = nullptr;
    int (*key)(void *, unsigned int, int, unsigned long) = nullptr;
    unsigned char (*keyCode)(void *, unsigned long) = nullptr;
    int (*flush)(void *) = nullptr;
    explicit operator bool() const { return display && motion && button && key && keyCode && flush; }
};

inline FakeInput fakeInput()
{
    FakeInput in;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    static void *xtst = dlopen("libXtst.so.6", RTLD_NOW);
    static void *xlib = dlopen("libX11.so.6", RTLD_NOW);
    if (!x11 || !xtst || !xlib)
        return in;
    in.display = static_cast<void *>(x11->display());
    in.motion = reinterpret_cast<decltype(in.motion)>(dlsym(xtst, "XTestFakeMotionEvent"));
    in.button = reinterpret_cast<decltype(in.button)>(dlsym(xtst, "XTestFakeButtonEvent"));
    in.key = reinterpret_cast<decltype(in.key)>(dlsym(xtst, "XTestFakeKeyEvent"));
    in.keyCode = reinterpret_cast<decltype(in.keyCode)>(dlsym(xlib, "XKeysymToKeycode"));
    in.flush = reinterpret_cast<decltype(in.flush)>(dlsym(xlib, "XFlush"));
    return in;
}

// A left click at a global position, made by the X server as if the mouse
// did it; false where XTEST cannot be reached.
inline bool click(const QPoint &global)
{
    const FakeInput in = fakeInput();
    if (!in)
        return false;
    const qreal scale = qGuiApp->devicePixelRatio();
    in.motion(in.display, -1, int(global.x() * scale), int(global.y() * scale), 0);
    in.button(in.display, 1, 1, 0);
    in.button(in.display, 1, 0, 0);
    in.flush(in.display);
    return true;
}

// A left-button drag from one global position to another in small steps,
// made by the X server as the mouse would (a window manager moves a window
// dragged by its title bar); false where XTEST cannot be reached.
inline bool drag(const QPoint &from, const QPoint &to)
{
    const FakeInput in = fakeInput();
    if (!in)
        return false;
    constexpr int Steps = 10;
    constexpr unsigned long StepDelayMs = 20;
    const qreal scale = qGuiApp->devicePixelRatio();
    const auto moveTo = [&](const QPoint &p, unsigned long delay) {
        in.motion(in.display, -1, int(p.x() * scale), int(p.y() * scale), delay);
    };
    moveTo(from, 0);
    in.button(in.display, 1, 1, StepDelayMs);
    for (int i = 1; i <= Steps; ++i)
        moveTo(from + (to - from) * i / Steps, StepDelayMs);
    in.button(in.display, 1, 0, StepDelayMs);
    in.flush(in.display);
    return true;
}

} // namespace vantor::testing::x11
