#pragma once
// Choosing a menu item as a person does: a click on the menu's title in the
// window's menu bar, then a click on each item of the path in the menu that
// pops up (an item with a submenu opens it). Captions are matched as the
// person reads them: without the & marks of their access keys and without
// the shortcut key shown beside them, so {"ファイル(F)", "上書き保存(S)"}
// finds "ファイル(&F)" and "上書き保存(&S)\tCtrl+S".
//
// An item that opens a modal window runs it inside the click, as it does for
// the person: answer it from a timer or the program's modal hook set up
// before the choice.
#include "WaitFor.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace vantor::testing {

// The caption as shown: "&&" shows one '&', any other '&' only underlines
// the letter after it; the shortcut after the tab is not part of it.
inline QString readCaption(const QString &text)
{
    const QString shown = text.section(QLatin1Char('\t'), 0, 0);
    QString read;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i] == QLatin1Char('&') && i + 1 < shown.size())
            ++i;
        read += shown[i];
    }
    return read;
}

// The visible item of that caption, or null.
inline QAction *itemOfCaption(const QList<QAction *> &items, const QString &caption)
{
    const QString wanted = readCaption(caption);
    for (QAction *item : items)
        if (!item->isSeparator() && item->isVisible() && readCaption(item->text()) == wanted)
            return item;
    return nullptr;
}

// For a failure message: what the person sees in the menu.
inline QString captionsOf(const QList<QAction *> &items)
{
    QStringList read;
    for (QAction *item : items)
        if (!item->isSeparator() && item->isVisible())
            read << QLatin1Char('"') + readCaption(item->text()) + QLatin1Char('"');
    return read.join(QStringLiteral(", "));
}

// Clicks the path's items in a menu that is popping up (one the menu bar or
// a right click opened): each must be there and enabled once its menu shows.
inline ::testing::AssertionResult chooseInMenu(QMenu *menu, const QStringList &path)
{
    if (!menu)
        return ::testing::AssertionFailure() << "no menu to choose " << qPrintable(path.join(QStringLiteral(" > ")))
                                             << " from";
    QPointer<QMenu> shown = menu;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!test::waitFor([&] { return shown && shown->isVisible(); }))
            return ::testing::AssertionFailure() << "the menu holding \"" << qPrintable(path[i]) << "\" did not pop up";
        QAction *item = itemOfCaption(shown->actions(), path[i]);
        if (!item)
            return ::testing::AssertionFailure() << "no item \"" << qPrintable(path[i]) << "\" in the menu; it shows "
                                                 << qPrintable(captionsOf(shown->actions()));
        if (!item->isEnabled())
            return ::testing::AssertionFailure() << "the item \"" << qPrintable(path[i]) << "\" is disabled";
        const QPoint at = shown->actionGeometry(item).center();
        const bool last = i + 1 == path.size();
        if (!last && !item->menu())
            return ::testing::AssertionFailure() << "the item \"" << qPrintable(path[i]) << "\" opens no submenu";
        QMenu *next = last ? nullptr : item->menu();
        QTest::mouseMove(shown, at);
        QTest::mouseClick(shown, Qt::LeftButton, {}, at);
        if (last && !test::waitFor([&] { return !shown || !shown->isVisible(); }))
            return ::testing::AssertionFailure() << "the menu stayed open after \"" << qPrintable(path[i])
                                                 << "\" was clicked";
        shown = next;
    }
    return ::testing::AssertionSuccess();
}

// The window's menu bar: its menu of the first caption, then the items.
inline ::testing::AssertionResult chooseMenu(QWidget &window, const QStringList &path)
{
    QMenuBar *bar = window.findChild<QMenuBar *>();
    if (!bar || path.isEmpty())
        return ::testing::AssertionFailure() << "the window has no menu bar to choose from";
    QAction *title = itemOfCaption(bar->actions(), path.first());
    if (!title || !title->menu())
        return ::testing::AssertionFailure() << "no menu \"" << qPrintable(path.first()) << "\" in the menu bar; it shows "
                                             << qPrintable(captionsOf(bar->actions()));
    if (!title->isEnabled())
        return ::testing::AssertionFailure() << "the menu \"" << qPrintable(path.first()) << "\" is disabled";
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    return chooseInMenu(title->menu(), path.mid(1));
}

} // namespace vantor::testing
