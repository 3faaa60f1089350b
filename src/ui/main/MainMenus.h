#pragma once
// The main window's menus: the menu bar (File, Edit, Symbol, Tools, Window,
// Help) and the pop-up menus of the layer table, the timeline and the
// canvas. Every item is named as its command ("mnuNew", "mnuUndoRedo0" ...).
// An item runs the command the main window gave it, else the window command
// registered under its name; an item with neither is disabled, so the
// windows not built yet show as unavailable and light up once they register.
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace vantor {

class MainMenus : public QObject {
    Q_OBJECT
public:
    MainMenus(QMenuBar *bar, QObject *parent = nullptr);

    // The item or menu of that name; null when there is none.
    QAction *action(const QString &name) const;
    QMenu *menu(const QString &name) const;
    // Gives an item its command (an empty function takes it away).
    void setCommand(const QString &name, std::function<void()> command);
    bool hasCommand(const QString &name) const;
    // Runs an item's command as a click would; false when it has none.
    bool run(const QString &name);
    // An item that has its command is enabled only while the test holds
    // (undo and redo follow their history).
    void setEnabledWhen(const QString &name, std::function<bool()> test);
    bool isEnabled(const QString &name) const;
    // Every item enabled exactly when it has a command (and its test holds).
    void refreshEnabled();
    // The names of every item, in menu order.
    QStringList itemNames() const;
    // The menu bar's Symbol menu shows the library window's object menu:
    // the same items, run and enabled by that window; beforeShow brings
    // their enabled states up to date each time the menu opens.
    void attachSymbolMenu(QMenu *objectMenu, std::function<void()> beforeShow);

private:
    QMenu *addMenu(QMenuBar *bar, const QString &name, const QString &caption);
    QMenu *addPopup(const QString &name);
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption, bool checkable = false);

    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, std::function<void()>> m_commands;
    QHash<QString, std::function<bool()>> m_enabledWhen;
    QStringList m_order;
};

} // namespace vantor
