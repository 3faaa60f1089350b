#pragma once
// The modal dialog that asks for an X and a Y value (a movement point's
// position), each typed in a numeric box of mode 3 within ±10000.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vantor {

class clsNumTextBox;

class frmInputXY : public QDialog {
    Q_OBJECT
public:
    explicit frmInputXY(QWidget *parent = nullptr);
    ~frmInputXY() override;

    bool blCancel() const { return m_cancel; }
    void setBlCancel(bool on) { m_cancel = on; }
    float X() const { return m_x; }
    void setX(float v);
    float Y() const { return m_y; }
    void setY(float v);

    QLineEdit *txtX() const { return m_txtX; }
    QLineEdit *txtY() const { return m_txtY; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancelButton; }

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onOK();
    void release();

    QLineEdit *m_txtX, *m_txtY;
    QPushButton *m_ok, *m_cancelButton;
    clsNumTextBox *m_ntxtX, *m_ntxtY;
    float m_x = 0, m_y = 0;
    bool m_cancel = false;
    bool m_released = false;
};

} // namespace vantor
