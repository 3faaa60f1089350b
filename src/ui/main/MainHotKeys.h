#pragma once
// The main window's hot keys: every bound shortcut record becomes an
// application shortcut that exists only while the main window or the
// symbol library window is the active window (never system-wide, and not
// while a dialog or another program is in front). A shortcut carries its
// record's command id to the main window's dispatcher. While a text box or
// a combo box has the focus, the keys such a box keeps for itself (Shift
// with any key; Ctrl with C, V, X or Z) go to the box through Qt's
// shortcut-override event instead of running a command. The same watcher
// routes the wheel over the boxes whose scroll bars it moves.
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QScrollBar;
class QShortcut;
class QWidget;

namespace vantor {

class ShortCutTables;

class MainHotKeys : public QObject {
    Q_OBJECT
public:
    // run receives the command id of a shortcut that was pressed.
    MainHotKeys(QWidget *mainWindow, std::function<void(qint32 commandId)> run);
    ~MainHotKeys() override;

    // One shortcut per record with a key, in table order; the previous ones go.
    void RegisterAllHotKeys(const ShortCutTables &tables);
    void UnregisterAllHotKeys();
    bool registered() const { return m_registered; }
    // The key sequences now registered (tests, and the captions' check).
    QStringList registeredKeys() const;

    // Whether a focused control keeps this key for itself.
    static bool HandsKeyToControl(const QWidget *focus, int qtKey, Qt::KeyboardModifiers modifiers);

    // What the user is told when a hot key's combination is also held by
    // another control of the window (a button's or a menu's access key,
    // another shortcut): Qt then runs none of them.
    static QString ClashMessage(const QString &keyText, const QStringList &holders);

    // A wheel notch over box moves bar by -notches when it stays in range;
    // enabledOnly: only while the bar is enabled.
    void routeWheel(QWidget *box, QScrollBar *bar, bool enabledOnly = false);
    // Moves bar by -notches when the new value lies within its range
    // (dropped, not clamped, otherwise); true when it moved.
    static bool WheelMove(QScrollBar *bar, int notches);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct WheelRoute {
        QPointer<QWidget> box;
        QPointer<QScrollBar> bar;
        bool enabledOnly = false;
    };
    bool wheel(QWidget *target, int angle);
    // The commands and controls of the active window that hold keys.
    QStringList holdersOf(const QKeySequence &keys, const QString &command) const;
    void tellClash(int bound);

    struct BoundKey {
        QKeySequence keys;
        QString keyText; // as the menu captions show it
        QString caption; // the command's caption
    };
    std::vector<BoundKey> m_bound;
    bool m_clashPending = false;

    QWidget *m_main;
    std::function<void(qint32)> m_run;
    std::vector<QPointer<QShortcut>> m_shortcuts;
    bool m_registered = false;
    std::vector<WheelRoute> m_wheelRoutes;
    QHash<QWidget *, int> m_wheelRest;
};

} // namespace vantor
