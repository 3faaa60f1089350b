#include "ui/controls/clsNumTextBox.h"

#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "platform/MessageSink.h"
#include "ui/controls/InputState.h"
#include "ui/controls/UpDownControl.h"
#include "ui/controls/clsUpDown.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace vantor {

namespace {
bool g_focusSelect = true;

// The number a key press types, as the forms runtime's KeyAscii: control
// characters for Ctrl+letter, 0 for keys that type nothing.
int keyAsciiOf(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    default: break;
    }
    if (e->modifiers() & Qt::ControlModifier) {
        if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
            return e->key() - Qt::Key_A + 1;
        return 0;
    }
    const QString t = e->text();
    return t.isEmpty() ? 0 : t.front().unicode();
}

// Tab or Shift+Tab without Ctrl or Alt, the keys that move the focus.
bool isFocusKey(const QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    return e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
}

enum class DialogButton { Default, Cancel };

// The button of the dialog the box sits in that Enter (its OK, else its
// default button) or Escape (its Cancel) stands for; none outside a dialog,
// or when that button is hidden or disabled.
QPushButton *dialogButton(const QWidget *box, DialogButton which)
{
    auto *dialog = box ? qobject_cast<QDialog *>(box->window()) : nullptr;
    if (!dialog)
        return nullptr;
    const auto usable = [](const QPushButton *b) { return b->isVisible() && b->isEnabled(); };
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    const QString name = which == DialogButton::Default ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel");
    for (QPushButton *b : buttons)
        if (b->objectName() == name && b->window() == dialog)
            return usable(b) ? b : nullptr;
    if (which == DialogButton::Default)
        for (QPushButton *b : buttons)
            if (b->isDefault() && b->window() == dialog)
                return usable(b) ? b : nullptr;
    return nullptr;
}
} // namespace

void clsNumTextBox::setFocusSelect(bool on) { g_focusSelect = on; }
bool clsNumTextBox::focusSelect() { return g_focusSelect; }

clsNumTextBox::clsNumTextBox(QObject *parent) : QObject(parent) {}

clsNumTextBox::~clsNumTextBox()
{
    if (clsUpDown *u = inUpDown(); u && u->Buddy() == this)
        u->setBuddy(nullptr);
    setTextObject(nullptr);
}

void clsNumTextBox::setTextObject(QLineEdit *box)
{
    if (m_box) {
        m_box->removeEventFilter(this);
        disconnect(m_box, nullptr, this, nullptr);
    }
    m_box = box;
    if (!box)
        return;
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, &clsNumTextBox::onTextChanged);
}

QString clsNumTextBox::ObjectName() const
{
    return m_box ? m_box->objectName() : m_objectName;
}

void clsNumTextBox::setRangeEnable(bool on)
{
    if (on)
        raiseError(ErrNo::ObjectError, QStringLiteral("clsNumTextBox[RangeEnable]"),
                   QStringLiteral("プロパティの使い方が不正です"));
    m_min = {};
    m_max = {};
}

void clsNumTextBox::setBoxText(const QString &text)
{
    if (m_box && m_box->text() != text)
        m_box->setText(text);
}

void clsNumTextBox::KeyPress(int &keyAscii)
{
    const int k = keyAscii;
    if ((k >= '0' && k <= '9') || k == 8 || k == 13 || k == 3 || k == 22 || k == 24 || k == 26)
        return;
    QString extra;
    switch (m_mode) {
    case 1: extra = QStringLiteral("-"); break;
    case 2: extra = QStringLiteral("."); break;
    case 3: extra = QStringLiteral(".-"); break;
    case 4: extra = QStringLiteral("@-W,!;"); break;
    default: break;
    }
    if (k > 0 && k < 0x10000 && extra.contains(QChar(k)))
        return;
    keyAscii = 0;
    QApplication::beep();
}

void clsNumTextBox::RaiseGotFocus()
{
    if (!m_box)
        return;
    m_default = m_box->text();
    if (clsUpDown *u = inUpDown())
        u->setBuddy(this);
    if (g_focusSelect) {
        // After pending events, so that the click that brought the focus
        // does not undo the selection.
        QPointer<QLineEdit> box = m_box;
        const int length = int(m_default.size());
        QTimer::singleShot(0, box, [box, length] {
            if (box)
                box->setSelection(0, length);
        });
    }
}

bool clsNumTextBox::CheckNumber(const QString &text) const
{
    if (text.isEmpty() || m_mode > 4)
        return true;
    try {
        switch (m_mode) {
        case 0: return vb::CLng(text) >= 0;
        case 1:
            if (text != QLatin1String("-"))
                (void)vb::CLng(text);
            return true;
        case 2: return vb::CSng(text) >= 0;
        case 3:
            if (text != QLatin1String("-"))
                (void)vb::CSng(text);
            return true;
        case 4: {
            QString t = text;
            for (QChar c : {QChar('@'), QChar('W'), QChar('!'), QChar(';')})
                t.replace(c, QChar('0'));
            if (t.contains(QChar('+')) || t.contains(QChar('.')))
                return false;
            // Grouping commas belong to the number syntax, and so does a
            // sign in front or behind.
            t.remove(QChar(','));
            if (t.startsWith(QChar('-')))
                t.remove(0, 1);
            else if (t.endsWith(QChar('-')))
                t.chop(1);
            if (t.isEmpty())
                return false;
            return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= QChar('0') && c <= QChar('9'); });
        }
        default: return true;
        }
    } catch (const VantorError &) {
        return false;
    }
}

QString clsNumTextBox::Change(const QString &text)
{
    if (!CheckNumber(text)) {
        MsgBox(QStringLiteral("半角数字以外の文字が入力されたか、\r\n異常な値が入力されました。"),
               Msg::OKOnly | Msg::Exclamation, QStringLiteral("値が不正です"));
        return m_default;
    }
    return text;
}

void clsNumTextBox::onTextChanged(const QString &text)
{
    if (m_inChange)
        return;
    m_inChange = true;
    const QString result = Change(text);
    setBoxText(result);
    m_inChange = false;
}

QString clsNumTextBox::boundText(const Bound &b)
{
    return b.single ? vb::CStr(float(b.value)) : QString::number(qint64(b.value));
}

void clsNumTextBox::CheckRange(bool &cancel, const QString &text)
{
    if (text.isEmpty()) {
        setBoxText(m_default);
        return;
    }
    if (text == m_default)
        return;
    if (m_mode < 0 || m_mode > 3)
        return;
    const bool whole = m_mode == 0 || m_mode == 1;
    double value = 0;
    bool fits = true;
    try {
        value = whole ? double(vb::CLng(text)) : double(vb::CSng(text));
    } catch (const VantorError &) {
        // A digit string too long for the box's type is out of every range:
        // letting it through would hand the owner a text it cannot convert.
        fits = false;
    }
    if (fits && !(RangeEnable() && (value < m_min.value || value > m_max.value)))
        return;
    Bound low = m_min, high = m_max;
    if (!RangeEnable()) {
        // Without a range of its own the box names the range of its type.
        if (whole) {
            low = {double(std::numeric_limits<qint32>::min()), false};
            high = {double(std::numeric_limits<qint32>::max()), false};
        } else {
            low = {-double(std::numeric_limits<float>::max()), true};
            high = {double(std::numeric_limits<float>::max()), true};
        }
    }
    setBoxText(m_default);
    MsgBox(QStringLiteral("設定値は有効範囲を超えています。\r\n[%1～%2]の数値を入力してください。")
               .arg(boundText(low), boundText(high)),
           Msg::OKOnly | Msg::Information, QStringLiteral("数値が異常です"));
    cancel = true;
}

bool clsNumTextBox::validate()
{
    if (!m_box)
        return false;
    bool cancel = false;
    if (m_box->text() == QLatin1String("-"))
        setBoxText(QStringLiteral("0"));
    CheckRange(cancel, m_box->text());
    if (!cancel) {
        Q_EMIT Validate(cancel);
        m_default = m_box->text();
    }
    return cancel;
}

void clsNumTextBox::UpDown(int keyCode, int shift)
{
    if (!m_box || (keyCode != 38 && keyCode != 40))
        return;
    const float step = shift == 2 ? 10.0f : shift == 4 ? 100.0f : 1.0f;
    float value;
    try {
        value = vb::CSng(m_box->text());
    } catch (const VantorError &) {
        return;
    }
    value = keyCode == 38 ? value + step : value - step;
    if (RangeEnable()) {
        if (keyCode == 38 && value > m_max.value)
            value = float(m_max.value);
        if (keyCode == 40 && value < m_min.value)
            value = float(m_min.value);
    }
    m_box->setText(vb::CStr(value));
}

bool clsNumTextBox::eventFilter(QObject *watched, QEvent *event)
{
    // The box sends its last events from ~QWidget, when it is no longer a
    // QLineEdit: test its type first, so the guarded pointer never casts it.
    if (!qobject_cast<QLineEdit *>(watched) || watched != m_box)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        RaiseGotFocus();
        return false;
    case QEvent::FocusOut: {
        if (clsUpDown *u = inUpDown(); u && u->objUpDown())
            u->objUpDown()->hide();
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving for another control validates; a window switch or a
        // menu does not.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        if (validate()) {
            QPointer<QLineEdit> box = m_box;
            QTimer::singleShot(0, box, [box] {
                if (box)
                    box->setFocus(Qt::OtherFocusReason);
            });
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto *e = static_cast<QKeyEvent *>(event);
        // Tab and Shift+Tab move the focus in tab order: they belong to the
        // window, never to the key filter. Leaving the box this way runs the
        // leave check like a click into another control.
        if (isFocusKey(e))
            return false;
        if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
            UpDown(e->key() == Qt::Key_Up ? 38 : 40, shiftOf(e->modifiers()));
            return true;
        }
        int k = keyAsciiOf(e);
        if (k == 0)
            return false;
        if (k == 13) {
            // An owner that handles Enter decides what follows it, and one
            // that takes each value as it is checked (a live preview) has
            // Enter put the value in; in any other dialog Enter, once the
            // box took its value, is the dialog's OK, as a person expects.
            const bool ownerTakesEnter = isSignalConnected(QMetaMethod::fromSignal(&clsNumTextBox::PressEnter))
                || isSignalConnected(QMetaMethod::fromSignal(&clsNumTextBox::Validate));
            QPointer<QLineEdit> box = m_box;
            const bool cancel = validate();
            Q_EMIT PressEnter(cancel);
            if (!cancel && !ownerTakesEnter && box)
                if (QPushButton *ok = dialogButton(box, DialogButton::Default))
                    ok->click();
            return true;
        }
        if (k == 27) {
            // The box gets its last accepted text back; in a dialog Escape
            // then cancels it.
            setBoxText(m_default);
            if (QPushButton *cancel = dialogButton(m_box, DialogButton::Cancel))
                cancel->click();
            return true;
        }
        KeyPress(k);
        return k == 0;
    }
    default:
        return false;
    }
}

} // namespace vantor
