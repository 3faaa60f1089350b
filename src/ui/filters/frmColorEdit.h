#pragma once
// The program's one colour chooser, "カラー選択": a caller writes EditColor,
// shows the dialog modally and reads EditColor back unless blCancel is set.
// The colour is picked from a map, from the three channel bars or boxes, by
// a typed code, or by clicking the colour the dialog opened with.
#include "ui/shell/ModalDialog.h"

#include <QtGlobal>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace vantor {

class PictureBox;
class clsFrame;
class clsNumTextBox;

class frmColorEdit : public ModalDialog {
    Q_OBJECT
public:
    explicit frmColorEdit(QWidget *owner = nullptr);
    ~frmColorEdit() override;

    // RGB with red in the low byte.
    int EditColor() const;
    void setEditColor(int rgb);

    // What a colour code box holds: "#", "0x", "&H" hexadecimal or a decimal
    // number, read as 0xRRGGBB; false for anything else (empty, stray
    // characters, a bare prefix, more than 32 bits).
    static bool ParseColorCode(const QString &text, int &red, int &green, int &blue);
    // "#RRGGBB" in upper-case hex.
    static QString ColorCodeText(int red, int green, int blue);
    // Makes this dialog the picker the property dialogs' colour swatches open.
    static void RegisterAsColorPicker();

    PictureBox *picColorMap() const { return m_map; }
    PictureBox *picColor() const { return m_color; }
    PictureBox *picColor0() const { return m_color0; }
    QScrollBar *hscR() const { return m_bar[0]; }
    QScrollBar *hscG() const { return m_bar[1]; }
    QScrollBar *hscB() const { return m_bar[2]; }
    QLineEdit *txtR() const { return m_text[0]; }
    QLineEdit *txtG() const { return m_text[1]; }
    QLineEdit *txtB() const { return m_text[2]; }
    QLineEdit *txtCode() const { return m_code; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancelButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DrawColorMap();
    void pickFromMap(int x, int y);
    void onBarChanged(int channel);
    void SetBars(int red, int green, int blue);
    void PaintCurrent();
    void DispColorCode();
    // The code box's check; false (after the message) when it refused.
    bool ValidateCode();
    void onOK();

    std::unique_ptr<clsFrame> m_frame;
    PictureBox *m_group;
    PictureBox *m_map;
    PictureBox *m_color;
    PictureBox *m_color0;
    QScrollBar *m_bar[3];
    QLineEdit *m_text[3];
    clsNumTextBox *m_ntxt[3];
    QLineEdit *m_code;
    QPushButton *m_ok;
    QPushButton *m_cancelButton;
    quint8 m_rgb[3] = {0, 0, 0};
    bool m_repaint = true;
    bool m_inCode = false;
    bool m_codeRefused = false;
};

} // namespace vantor
