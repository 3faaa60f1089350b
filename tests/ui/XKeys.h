#pragma once
// Keys pressed on the X server itself (XTEST), as a person presses them on
// the keyboard: they reach whichever window has the focus, and the window
// manager's own keys (Alt+F4, Alt+Space) reach the window manager. False
// off X or where the extension is missing.
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <dlfcn.h>
#include <initializer_list>
#include <vector>

namespace vantor::testing::x11 {

// X key symbols the window tests press.
constexpr unsigned long KeyAltL = 0xffe9, KeyF4 = 0xffc1, KeySpace = 0x20, KeyReturn = 0xff0d, KeyDown = 0xff54,
                        KeyEscape = 0xff1b;

// Presses the keys in order and lets them go in the opposite order (a
// chord such as Alt+F4); a single key is a plain press.
inline bool pressKeys(std::initializer_list<unsigned long> keySymbols)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    void *display = x11 ? static_cast<void *>(x11->display()) : nullptr;
    static void *xtst = dlopen("libXtst.so.6", RTLD_NOW);
    static void *xlib = dlopen("libX11.so.6", RTLD_NOW);
    if (!display || !xtst || !xlib)
        return false;
    using Key = int (*)(void *, unsigned int, int, unsigned long);
    using ToCode = unsigned char (*)(void *, unsigned long);
    using Flush = int (*)(void *);
    auto key = reinterpret_cast<Key>(dlsym(xtst, "XTestFakeKeyEvent"));
    auto toCode = reinterpret_cast<ToCode>(dlsym(xlib, "XKeysymToKeycode"));
    auto flush = reinterpret_cast<Flush>(dlsym(xlib, "XFlush"));
    if (!key || !toCode || !flush)
        return false;
    std::vector<unsigned int> codes;
    for (unsigned long symbol : keySymbols) {
        const unsigned int code = toCode(display, symbol);
        if (code == 0)
            return false;
        codes.push_back(code);
    }
    for (unsigned int code : codes)
        key(display, code, 1, 0);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        key(display, *it, 0, 0);
    flush(display);
    return true;
}

} // namespace vantor::testing::x11
