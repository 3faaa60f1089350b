#pragma once
// A push button made of a picture box: a caption on a flat face with an
// optional border that lights up under the pointer, or three pictures
// (normal, hover, disabled) drawn with their masks. It shows the keyboard
// focus, moves it with the arrow keys, clicks on Enter and tells left from
// right clicks.
#include "foundation/GdiPainter.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace vantor {

class PictureBox;
class clsPicture;

class clsCmdPictureBox : public QObject {
    Q_OBJECT
public:
    explicit clsCmdPictureBox(QObject *parent = nullptr);
    ~clsCmdPictureBox() override;

    PictureBox *pictureBox() const { return m_box; }
    void setPictureBox(PictureBox *box);
    // The owner keeps the pictures alive.
    void setEnabledPic(clsPicture *pic);
    void setHoverPic(clsPicture *pic);
    void setDisabledPic(clsPicture *pic);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &text) { m_caption = text; Disp(); }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);

    int Left() const;
    void setLeft(int v);
    int Top() const;
    void setTop(int v);
    int Width() const;
    void setWidth(int v);
    int height() const;
    void setHeight(int v);

    VbColor BackColor() const { return m_backColor; }
    void setBackColor(VbColor c) { m_backColor = c; Disp(); }
    VbColor SelColor() const { return m_selColor; }
    void setSelColor(VbColor c) { m_selColor = c; Disp(); }
    VbColor FontColor() const { return m_fontColor; }
    void setFontColor(VbColor c) { m_fontColor = c; Disp(); }
    VbColor BoderColor() const { return m_borderColor; }
    void setBoderColor(VbColor c) { m_borderColor = c; Disp(); }
    int BoderWidth() const { return m_borderWidth; }
    void setBoderWidth(int w) { m_borderWidth = w; Disp(); }
    int BoderRoundSize() const { return m_roundSize; }
    void setBoderRoundSize(int s) { m_roundSize = s; Disp(); }
    VbColor DisableFontColor() const { return m_disableFontColor; }
    void setDisableFontColor(VbColor c) { m_disableFontColor = c; Disp(); }
    int FocusOffset() const { return m_focusOffset; }
    void setFocusOffset(int v);
    int DispHoseiX() const { return m_hoseiX; }
    void setDispHoseiX(int v) { m_hoseiX = v; Disp(); }
    int DispHoseiY() const { return m_hoseiY; }
    void setDispHoseiY(int v) { m_hoseiY = v; Disp(); }
    bool blSetCapture() const { return m_setCapture; }
    void setBlSetCapture(bool on) { m_setCapture = on; Disp(); }

    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }

    void Disp();
    void Refresh();
    // Ends a hover as a pointer move outside would.
    void CanvelHover();

    // The hover border colour, which has no property.
    static constexpr VbColor HoverBorderColor = vbRGB(0, 0, 255);

Q_SIGNALS:
    void Click();
    void Hover();
    void Leave();
    void RightClick();
    void KeyPress(int &keyAscii);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DrawCmdButton();
    void DrawCmdPicture();
    void mouseDown(int button);
    void mouseMove(int button, int x, int y);
    void mouseUp(int button, int x, int y);
    void click();

    QPointer<PictureBox> m_box;
    clsPicture *m_enabledPic = nullptr;
    clsPicture *m_hoverPic = nullptr;
    clsPicture *m_disabledPic = nullptr;
    QString m_caption;
    bool m_enabled = true;
    VbColor m_backColor = SysColor(15);
    VbColor m_selColor = vbRGB(192, 192, 255);
    VbColor m_fontColor = SysColor(18);
    VbColor m_borderColor = 0;
    int m_borderWidth = 1;
    int m_roundSize = 0;
    VbColor m_disableFontColor = SysColor(17);
    int m_focusOffset = 1;
    int m_hoseiX = 0, m_hoseiY = 0;
    bool m_setCapture = true;

    bool m_hovered = false, m_focused = false, m_pressed = false;
    int m_pending = 0;
    bool m_dblPress = false;
    bool m_afterDouble = false; // the release that follows a double click raises no click
};

} // namespace vantor
