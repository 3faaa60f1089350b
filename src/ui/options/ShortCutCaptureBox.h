#pragma once
// The key capture box of the shortcut editor: takes the focus, takes the
// combination of the next key pressed (a lone modifier is no key; keys that
// move around or confirm are taken only with a modifier) and draws it. All
// key events stay in the box.
#include <QWidget>
#include <QtGlobal>

namespace vantor {

class ShortCutCaptureBox : public QWidget {
    Q_OBJECT
public:
    explicit ShortCutCaptureBox(QWidget *parent = nullptr);

    bool Shift() const { return m_shift; }
    bool Ctrl() const { return m_ctrl; }
    bool Alt() const { return m_alt; }
    // The captured Windows virtual-key code; 0 while none is captured.
    qint32 KeyCode() const { return m_key; }
    // The text drawn in the box ("Ctrl+↑"; "" when blank).
    QString Text() const;
    void clear();

    // Whether a key (virtual-key code) with the key-event mask (1 Shift,
    // 2 Ctrl, 4 Alt) is captured.
    static bool Captures(qint32 keyCode, int shift);

    static QColor FocusColor() { return QColor(192, 192, 255); }

Q_SIGNALS:
    void captureChanged();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    QSize sizeHint() const override;

private:
    bool m_shift = false, m_ctrl = false, m_alt = false;
    qint32 m_key = 0;
};

} // namespace vantor
