#include "platform/X11WindowNames.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace vantor {

namespace {

// The longest title read back, in 32-bit units of the property request.
constexpr quint32 MaxTitleWords = 4096;

xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, quint16(qstrlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                         &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

struct Atoms {
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t netWmName = XCB_ATOM_NONE;
};

const Atoms &atoms(xcb_connection_t *c)
{
    static xcb_connection_t *known = nullptr;
    static Atoms a;
    if (known != c) {
        a.utf8String = atom(c, "UTF8_STRING");
        a.netWmName = atom(c, "_NET_WM_NAME");
        known = c;
    }
    return a;
}

// The title Qt wrote as _NET_WM_NAME (with whatever Qt adds to it); null
// when there is none.
QByteArray writtenTitle(xcb_connection_t *c, xcb_window_t id, const Atoms &a)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, id, a.netWmName, a.utf8String, 0, MaxTitleWords);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                          &std::free);
    if (!reply || reply->type != a.utf8String || reply->format != 8)
        return QByteArray();
    const auto *bytes = static_cast<const char *>(xcb_get_property_value(reply.get()));
    return QByteArray(bytes, xcb_get_property_value_length(reply.get()));
}

bool isLatin1(const QString &text)
{
    for (const QChar ch : text)
        if (ch.unicode() > 0xFF)
            return false;
    return true;
}

} // namespace

void X11WindowNames::install()
{
    static QPointer<X11WindowNames> installed;
    if (installed || !QCoreApplication::instance())
        return;
    installed = new X11WindowNames(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
    // Windows made before the filter came.
    for (QWindow *window : QGuiApplication::allWindows()) {
        installed->follow(window);
        rename(window);
    }
}

bool X11WindowNames::rename(QWindow *window)
{
    xcb_connection_t *c = x11Connection();
    if (!c || !window || !window->handle())
        return false;
    const Atoms &a = atoms(c);
    if (a.utf8String == XCB_ATOM_NONE || a.netWmName == XCB_ATOM_NONE)
        return false;
    const auto id = xcb_window_t(window->winId());
    QByteArray utf8 = writtenTitle(c, id, a);
    if (utf8.isNull())
        utf8 = window->title().toUtf8();
    const QString title = QString::fromUtf8(utf8);
    // ICCCM's own type where it can hold the title, so that every reader
    // gets it; UTF8_STRING, which Xlib's readers convert, for the rest.
    const bool latin1 = isLatin1(title);
    const QByteArray bytes = latin1 ? title.toLatin1() : utf8;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, latin1 ? xcb_atom_t(XCB_ATOM_STRING) : a.utf8String,
                        8, quint32(bytes.size()), bytes.constData());
    xcb_flush(c);
    return true;
}

void X11WindowNames::follow(QWindow *window)
{
    if (m_followed.contains(window))
        return;
    m_followed.insert(window);
    // Qt writes WM_NAME again on each change of the title, before it tells.
    connect(window, &QWindow::windowTitleChanged, this, [window] { rename(window); });
    connect(window, &QObject::destroyed, this, [this](QObject *gone) { m_followed.remove(gone); });
}

bool X11WindowNames::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::PlatformSurface)
        return false;
    if (!watched->isWindowType())
        return false;
    if (type == QEvent::PlatformSurface
        && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() != QPlatformSurfaceEvent::SurfaceCreated)
        return false;
    auto *window = static_cast<QWindow *>(watched);
    follow(window);
    rename(window);
    // A widget whose native window is made anew hands its unchanged title
    // to it after this, without telling: once more when that is done.
    QTimer::singleShot(0, window, [window] { rename(window); });
    return false;
}

} // namespace vantor
