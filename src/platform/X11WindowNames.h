#pragma once
// The window title under X as every reader sees it. Qt writes _NET_WM_NAME
// in UTF-8 but hands WM_NAME to Xlib in the C library's locale; where that
// locale is not a UTF-8 one Xlib stores the UTF-8 bytes as Latin-1 text, and
// the window managers, pagers and tools that read WM_NAME show a Japanese
// caption as mojibake. Installed on the application, this rewrites WM_NAME
// of every window from the title Qt wrote, whenever a window gets its native
// window, is shown or changes its title: STRING where the title is Latin-1,
// UTF8_STRING otherwise. Off the X platform it does nothing.
#include <QObject>
#include <QSet>

class QWindow;

namespace vantor {

class X11WindowNames : public QObject {
    Q_OBJECT
public:
    // Installs the one instance on the running application (again: nothing).
    static void install();

    // Rewrites the window's WM_NAME now; false off X or without a native window.
    static bool rename(QWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    void follow(QWindow *window);

    QSet<QObject *> m_followed;
};

} // namespace vantor
