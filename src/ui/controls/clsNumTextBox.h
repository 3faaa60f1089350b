#pragma once
// The controller bound to every text box where a number is typed: it
// filters keys by its mode, checks the text after every change, checks the
// range when the box is left or Enter pressed, steps with Up and Down and
// restores the last accepted text on Esc or a bad entry.
#include <QObject>
#include <QPointer>
#include <QString>

#include <QLineEdit>

namespace vantor {

class clsNumTextBox : public QObject {
    Q_OBJECT
public:
    // A bound, whole or single precision as the owner gave it.
    struct Bound {
        double value = -1;
        bool single = false;
    };

    explicit clsNumTextBox(QObject *parent = nullptr);
    ~clsNumTextBox() override;

    QLineEdit *TextObject() const { return m_box; }
    void setTextObject(QLineEdit *box);
    QString ObjectName() const;
    void setObjectName(const QString &name) { m_objectName = name; }
    QString DefaultString() const { return m_default; }
    void setDefaultString(const QString &text) { m_default = text; }

    double Max() const { return m_max.value; }
    void setMax(int v) { m_max = {double(v), false}; }
    void setMax(float v) { m_max = {double(v), true}; }
    double Min() const { return m_min.value; }
    void setMin(int v) { m_min = {double(v), false}; }
    void setMin(float v) { m_min = {double(v), true}; }
    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    // False removes the range; True is a programming error and raises.
    bool RangeEnable() const { return m_min.value != -1 || m_max.value != -1; }
    void setRangeEnable(bool on);

    // The key filter alone; a refused key becomes 0.
    void KeyPress(int &keyAscii);
    void RaiseGotFocus();
    // Up (38) or Down (40) stepping; shift 1 Shift, 2 Ctrl, 4 Alt.
    void UpDown(int keyCode, int shift);
    // The change check: the text when it passes, else DefaultString.
    QString Change(const QString &text);
    // The leave check, as leaving the box runs it (also what OK buttons and
    // commands call before they read the value); True when it refused.
    bool validate();

    // Whether a box selects its whole text on focus (read at start).
    static void setFocusSelect(bool on);
    static bool focusSelect();

Q_SIGNALS:
    void Validate(bool &cancel);
    void PressEnter(bool cancel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CheckRange(bool &cancel, const QString &text);
    bool CheckNumber(const QString &text) const;
    void setBoxText(const QString &text);
    void onTextChanged(const QString &text);
    static QString boundText(const Bound &b);

    QPointer<QLineEdit> m_box;
    QString m_objectName;
    QString m_default;
    Bound m_max, m_min;
    int m_mode = 0;
    bool m_inChange = false;
};

} // namespace vantor
