#pragma once
// What a person does to a window through the window manager, made on the X
// server itself (XTEST): keys pressed on the keyboard, which reach whichever
// window has the focus and the window manager's own keys (Alt+F4), and the
// buttons of a window's title bar clicked. False or empty off X or where the
// extension is missing.
#include "ui/XServer.h"

#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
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
    const FakeInput in = fakeInput();
    if (!in)
        return false;
    std::vector<unsigned int> codes;
    for (unsigned long symbol : keySymbols) {
        const unsigned int code = in.keyCode(in.display, symbol);
        if (code == 0)
            return false;
        codes.push_back(code);
    }
    for (unsigned int code : codes)
        in.key(in.display, code, 1, 0);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        in.key(in.display, *it, 0, 0);
    in.flush(in.display);
    return true;
}

// The middles of the buttons of window's title bar, rightmost first (with
// the window manager's usual layout: close, maximise, iconify), in global
// pixels, as the screen shows them: each button is a box whose outline is
// darker than the bar. Empty where the bar shows none.
inline QList<QPoint> titleBarButtons(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const int barHeight = window->geometry().top() - frame.top();
    QScreen *screen = window->screen();
    if (!screen || barHeight <= 2)
        return {};
    const QImage bar = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), barHeight).toImage();
    const int y = bar.height() / 2;
    // The bar's own shade: the most common along the row.
    std::vector<int> shades;
    for (int x = 0; x < bar.width(); ++x)
        shades.push_back(qGray(bar.pixel(x, y)));
    std::vector<int> sorted = shades;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const int background = sorted[sorted.size() / 2];
    constexpr int OutlineDarker = 40;
    // The outlines' columns, right to left, without the frame's own edge.
    const int border = frame.right() - window->geometry().right();
    std::vector<int> outlines;
    for (int x = bar.width() - 1 - std::max(1, border); x >= bar.width() / 2; --x)
        if (shades[x] < background - OutlineDarker && (outlines.empty() || outlines.back() != x + 1))
            outlines.push_back(x);
    QList<QPoint> buttons;
    for (size_t i = 0; i + 1 < outlines.size(); i += 2)
        buttons << QPoint(frame.x() + (outlines[i] + outlines[i + 1]) / 2, frame.y() + y);
    return buttons;
}

// A click on the title bar's button `fromRight` (0: the rightmost).
inline bool clickTitleBarButton(const QWidget *window, int fromRight)
{
    const QList<QPoint> buttons = titleBarButtons(window);
    return fromRight < buttons.size() && click(buttons[fromRight]);
}

// The iconify button of the usual layout (iconify, maximise, close).
constexpr int IconifyButton = 2;

} // namespace vantor::testing::x11
