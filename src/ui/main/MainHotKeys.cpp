/*
 * Turns the shortcut tables into application-wide shortcuts that run a command by its id, and
 * decides in one application-wide event filter who gets a key or a wheel turn. A key first arrives
 * as a ShortcutOverride, where it is either left to the focused control or passed on to the
 * shortcuts; a shortcut that then proves ambiguous is reported instead of run. The box in which a
 * project undo was pressed is remembered between those two steps, so the focus can return to it.
 * Wheel turns follow their own routes and work even while no keys are registered.
 */
#include "ui/main/MainHotKeys.h"

#include "platform/MessageSink.h"
#include "ui/options/ShortCutTables.h"
#include "ui/options/mdlHotKey.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/SymbolListLink.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QShortcut>
#include <QShortcutEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace vantor {

namespace {
constexpr int WheelNotch = 120;

// A caption as the user reads it: up to its TAB, without the access-key
// marks ("ファイル(&F)" is "ファイル(F)").
QString plainCaption(const QString &caption)
{
    // Without a TAB indexOf gives -1, and left(-1) returns the whole text.
    QString text = caption.left(caption.indexOf(QLatin1Char('\t')));
    // A doubled mark is a real ampersand, so it is parked as \x01 while the single ones go:
    // "A&&B(&C)" becomes "A&B(C)".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.trimmed();
}

Qt::KeyboardModifiers heldModifiers(Qt::KeyboardModifiers modifiers)
{
    // Drops flags such as the keypad's, which would spoil the exact comparisons with Ctrl or Shift
    // alone.
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}
} // namespace

MainHotKeys::MainHotKeys(QWidget *mainWindow, std::function<void(qint32)> run)
    : QObject(mainWindow), m_main(mainWindow), m_run(std::move(run))
{
    qApp->installEventFilter(this);
}

MainHotKeys::~MainHotKeys()
{
    // The application object may already be gone when this one is destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
    UnregisterAllHotKeys();
}

void MainHotKeys::RegisterAllHotKeys(const ShortCutTables &tables)
{
    UnregisterAllHotKeys();
    QList<QKeySequence> taken;
    // Groups are walked in index order, so of two commands with the same combination the one in
    // the lower group keeps it.
    for (int g = 0; g < ShortCutTables::GroupCount; ++g) {
        for (const ShortCutRecord &record : tables.table(g)) {
            if (record.VKey == 0 || record.CommandID == 0)
                continue;
            const QKeySequence keys = ShortCutKeySequence(record);
            // A combination taken by an earlier command stays with it, as a
            // second registration of the same hot key is refused.
            if (keys.isEmpty() || taken.contains(keys))
                continue;
            taken << keys;
            auto *shortcut = new QShortcut(keys, m_main);
            // Fires whichever of the program's windows is active, which is why overrideShortcut
            // has to hold some keys back in tool windows.
            shortcut->setContext(Qt::ApplicationShortcut);
            // Copied, because the record belongs to the caller's tables, which the shortcut may
            // outlive.
            const qint32 id = record.CommandID;
            connect(shortcut, &QShortcut::activated, this, [this, id] {
                guarded(QStringLiteral("Sub m_inSC_WndProc()"), [&] {
                    // Taken and cleared before the command runs, so no later hot key can bring the
                    // focus back to an old box. The pointer turns null if the command deletes the
                    // box.
                    const QPointer<QLineEdit> box = std::exchange(m_undoFrom, nullptr);
                    if (m_run)
                        m_run(id);
                    // The step undone shows anew in the panels: the box the
                    // person was typing in keeps the focus where it still shows.
                    if (box && box->isVisible() && !box->hasFocus())
                        box->setFocus(Qt::OtherFocusReason);
                });
            });
            m_shortcuts.push_back(shortcut);
            const bool anywhere = g != ShortCutTables::Layer && g != ShortCutTables::KeyFrame;
            m_bound.push_back({keys, MenuShortCutText(record), record.captionText(), anywhere});
        }
    }
    m_registered = true;
}

void MainHotKeys::UnregisterAllHotKeys()
{
    // The shortcuts are children of the main window, which may have deleted them already; their
    // pointers are then null and the delete does nothing.
    for (const QPointer<QShortcut> &shortcut : m_shortcuts)
        delete shortcut.data();
    m_shortcuts.clear();
    m_bound.clear();
    m_registered = false;
}

QStringList MainHotKeys::registeredKeys() const
{
    QStringList keys;
    for (const QPointer<QShortcut> &shortcut : m_shortcuts)
        if (shortcut)
            keys << shortcut->key().toString(QKeySequence::PortableText);
    return keys;
}

bool MainHotKeys::HandsKeyToControl(const QWidget *focus, int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (!qobject_cast<const QLineEdit *>(focus) && !qobject_cast<const QComboBox *>(focus))
        return false;
    // The held keys must match exactly: Ctrl+Z is left to the box, Ctrl+Shift+Z is not.
    const Qt::KeyboardModifiers held = heldModifiers(modifiers);
    if (held == Qt::ShiftModifier)
        return true;
    if (held == Qt::ControlModifier)
        return qtKey == Qt::Key_C || qtKey == Qt::Key_V || qtKey == Qt::Key_X || qtKey == Qt::Key_Z;
    return false;
}

bool MainHotKeys::IsProgramWindow(const QWidget *window) const
{
    if (!window)
        return false;
    if (window == m_main)
        return true;
    // Both main windows are accepted before the modal test, so they count even while a dialog is
    // open.
    if (SymbolListLink *list = symbolListLink(); list && window == list->window())
        return true;
    // A modal dialog holds its keys for itself; a pop-up menu is no window
    // the keys work in.
    if (window->isModal() || QApplication::activeModalWidget() || window->windowType() == Qt::Popup)
        return false;
    // Follows the whole chain of owners, so a tool window opened from another tool window counts
    // too.
    for (const QWidget *owner = window->parentWidget(); owner; owner = owner->parentWidget())
        if (owner == m_main)
            return true;
    return false;
}

const MainHotKeys::BoundKey *MainHotKeys::boundTo(const QKeySequence &keys) const
{
    // Registration skips duplicates, so at most one entry matches. The pointer returned lasts only
    // until the keys are registered or unregistered again.
    for (const BoundKey &bound : m_bound)
        if (bound.keys == keys)
            return &bound;
    return nullptr;
}

bool MainHotKeys::overrideShortcut(QWidget *focus, QKeyEvent *key)
{
    const BoundKey *bound = boundTo(QKeySequence(key->keyCombination()));
    // In a tool window the layer and key-frame keys are the window's own.
    if (bound && !bound->fromToolWindows) {
        const QWidget *window = focus->window();
        SymbolListLink *list = symbolListLink();
        if (window != m_main && !(list && window == list->window())) {
            // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press
            // instead of looking for a shortcut.
            key->accept();
            return true;
        }
    }
    auto *line = qobject_cast<QLineEdit *>(focus);
    if (!line && !qobject_cast<QComboBox *>(focus))
        return false;
    // A number box that took its value has no undo of its own.
    const bool projectUndo = line && heldModifiers(key->modifiers()) == Qt::ControlModifier &&
                             key->key() == Qt::Key_Z && m_tookValue && m_tookValue(line);
    // Ctrl+Z gets past this only from a line edit whose value was taken; otherwise it stays with
    // the control as its own undo.
    if (!projectUndo && HandsKeyToControl(focus, key->key(), key->modifiers())) {
        key->accept();
        return true;
    }
    m_undoFrom = projectUndo && bound ? line : nullptr;
    // Any other key that is a hot key runs its command, even where the box
    // would have taken it.
    if (bound) {
        // Returning true keeps the event from the box, which might accept it; left ignored, the
        // key goes on to the shortcuts.
        key->ignore();
        return true;
    }
    return false;
}

QString MainHotKeys::ClashMessage(const QString &keyText, const QStringList &holders)
{
    QStringList quoted;
    for (const QString &h : holders)
        quoted << QStringLiteral("「%1」").arg(h);
    // Both texts go in through one arg call, so a "%2" inside the key text is not replaced in its
    // turn.
    return QStringLiteral("キー「%1」が複数の操作に割り当てられているため、どれも実行されませんでした。\r\n"
                          "割り当て：%2\r\n"
                          "「ショートカット編集」で別のキーを割り当てて下さい。")
        .arg(keyText, quoted.join(QStringLiteral("、")));
}

QStringList MainHotKeys::holdersOf(const QKeySequence &keys, const QString &command) const
{
    // The command's own caption comes first. Captions are compared in plain form, so a menu action
    // and a button reading the same are named once.
    QStringList holders{plainCaption(command)};
    const auto add = [&holders](const QString &text) {
        const QString plain = plainCaption(text);
        if (!plain.isEmpty() && !holders.contains(plain))
            holders << plain;
    };
    QWidget *active = QApplication::activeWindow();
    if (!active)
        return holders;
    for (QMenuBar *bar : active->findChildren<QMenuBar *>())
        for (QAction *a : bar->actions())
            if (a->isVisible() && QKeySequence::mnemonic(a->text()) == keys)
                add(a->text());
    for (QAction *a : active->findChildren<QAction *>())
        if (!a->shortcut().isEmpty() && a->shortcut() == keys)
            add(a->text());
    for (QAbstractButton *b : active->findChildren<QAbstractButton *>())
        if (b->isVisible() && QKeySequence::mnemonic(b->text()) == keys)
            add(b->text());
    for (QLabel *l : active->findChildren<QLabel *>())
        if (l->buddy() && l->isVisible() && QKeySequence::mnemonic(l->text()) == keys)
            add(l->text());
    for (QGroupBox *g : active->findChildren<QGroupBox *>())
        if (g->isVisible() && QKeySequence::mnemonic(g->title()) == keys)
            add(g->title());
    for (QShortcut *other : active->findChildren<QShortcut *>()) {
        // This object's own shortcuts are left out, as the command is already named. Others go by
        // their whatsThis text or else their object name, and one with neither is not listed.
        const bool ours = std::any_of(m_shortcuts.begin(), m_shortcuts.end(),
                                      [other](const QPointer<QShortcut> &s) { return s == other; });
        if (!ours && other->isEnabled() && other->key() == keys)
            add(other->whatsThis().isEmpty() ? other->objectName() : other->whatsThis());
    }
    return holders;
}

void MainHotKeys::tellClash(int bound)
{
    // Told once the key's own dispatch is over, and once per press.
    if (m_clashPending || bound < 0 || bound >= int(m_bound.size()))
        return;
    // The text is put together now, while the window with the clash is still active and before the
    // keys can be registered anew; the timer only shows it.
    const BoundKey key = m_bound[size_t(bound)];
    const QString text = ClashMessage(key.keyText, holdersOf(key.keys, key.caption));
    m_clashPending = true;
    QTimer::singleShot(0, this, [this, text] {
        m_clashPending = false;
        guarded(QStringLiteral("Sub m_inSC_WndProc()"), [&] { MsgBox(text, Msg::OKOnly | Msg::Exclamation); });
    });
}

void MainHotKeys::routeWheel(QWidget *box, QScrollBar *bar, bool enabledOnly)
{
    m_wheelRoutes.push_back({box, bar, enabledOnly});
}

bool MainHotKeys::WheelMove(QScrollBar *bar, int notches)
{
    if (!bar || notches == 0)
        return false;
    // Turning up gives positive notches and lowers the value. A step that would leave the range is
    // refused whole, not cut short: at 2 with a minimum of 1, 3 notches up leave the bar at 2.
    const qint64 value = qint64(bar->value()) - notches;
    if (value < bar->minimum() || value > bar->maximum())
        return false;
    bar->setValue(int(value));
    return true;
}

bool MainHotKeys::wheel(QWidget *target, int angle)
{
    QScrollBar *bar = nullptr;
    QWidget *box = nullptr;
    // Goes outward from the widget under the pointer, so the innermost box with a usable bar wins.
    // A route that needs an enabled bar is passed over while its bar is disabled, and an outer box
    // may still match.
    for (QWidget *w = target; w && !bar; w = w->parentWidget()) {
        for (const WheelRoute &route : m_wheelRoutes) {
            if (route.box == w && route.bar && (!route.enabledOnly || route.bar->isEnabled())) {
                bar = route.bar;
                box = w;
                break;
            }
        }
        if (SymbolListLink *list = symbolListLink(); !bar && list && list->gridPicture() == w) {
            if (QScrollBar *grid = list->gridScrollBar(); grid && grid->isEnabled()) {
                bar = grid;
                box = w;
            } else {
                // Over the grid picture the turn is swallowed when its bar is missing or disabled,
                // so nothing around it scrolls instead.
                return true;
            }
        }
    }
    if (!bar)
        return false;
    // Fine-grained wheels add up to whole notches.
    int &rest = m_wheelRest[box];
    // The rest is kept for each box: three turns of 50 add up to 150, which gives one notch and
    // leaves 30. Division rounds toward zero, so turning down works alike.
    rest += angle;
    const int notches = rest / WheelNotch;
    rest -= notches * WheelNotch;
    // The event counts as taken even when the bar is at its end and does not move.
    WheelMove(bar, notches);
    return true;
}

bool MainHotKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Shortcut && m_registered) {
        // A hot key that another control of the window holds as well
        // reaches one of them as ambiguous, in turn: none runs, and the user
        // learns which key and which commands clash.
        auto *shortcut = static_cast<QShortcutEvent *>(event);
        if (shortcut->isAmbiguous()) {
            for (size_t i = 0; i < m_bound.size(); ++i)
                if (m_bound[i].keys == shortcut->key()) {
                    tellClash(int(i));
                    return true;
                }
        }
        // Unambiguous shortcuts go on to their QShortcut, and so do clashes over keys that are not
        // in m_bound.
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride && m_registered) {
        // The filter sees the events of every object in the application, also of those that are no
        // widgets.
        auto *focus = qobject_cast<QWidget *>(watched);
        return focus && overrideShortcut(focus, static_cast<QKeyEvent *>(event));
    }
    if (event->type() == QEvent::Wheel) {
        // The widget under the pointer decides; a route's box or one of its
        // children takes the event, anything else lets it go on.
        if (auto *target = qobject_cast<QWidget *>(watched))
            return wheel(target, static_cast<QWheelEvent *>(event)->angleDelta().y());
    }
    return false;
}

} // namespace vantor
