#pragma once
// The main window's hot keys: every bound shortcut record becomes an
// application shortcut that exists only while one of the program's own
// windows is active: the main window, the symbol library window or a tool
// window the main window owns (the floating script editor, the preview, the
// trace window...); never system-wide, and not while a modal dialog or
// another program is in front. From a tool window the layer and key-frame
// keys stay the window's own keys, as they do for keys a window forwards.
// A shortcut carries its record's command id to the main window's
// dispatcher. While a text box or a combo box has the focus, the keys such
// a box keeps for itself (Shift with any key; Ctrl with C, V, X or Z) go to
// the box through Qt's shortcut-override event instead of running a
// command; only a number box that has taken its value has nothing of its
// own to undo, and there Ctrl+Z undoes the project's step. The same watcher
// routes the wheel over the boxes whose scroll bars it moves.
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QKeyEvent;
class QLineEdit;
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

    // Whether window is one of the program's own the hot keys live in: the
    // main window, the library window, or a window the main window owns
    // (never while a modal dialog is open).
    bool IsProgramWindow(const QWidget *window) const;
    // Tells whether a box is a number box holding the value it last took
    // (nothing typed since): Ctrl+Z there is the project's.
    void setTakenValueTest(std::function<bool(const QLineEdit *)> test) { m_tookValue = std::move(test); }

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
        bool fromToolWindows = true; // not a layer or key-frame command
    };
    const BoundKey *boundTo(const QKeySequence &keys) const;
    bool overrideShortcut(QWidget *focus, QKeyEvent *key);
    std::vector<BoundKey> m_bound;
    bool m_clashPending = false;

    QWidget *m_main;
    std::function<void(qint32)> m_run;
    std::function<bool(const QLineEdit *)> m_tookValue;
    QPointer<QLineEdit> m_undoFrom; // the number box whose Ctrl+Z is running
    std::vector<QPointer<QShortcut>> m_shortcuts;
    bool m_registered = false;
    std::vector<WheelRoute> m_wheelRoutes;
    QHash<QWidget *, int> m_wheelRest;
};

} // namespace vantor
